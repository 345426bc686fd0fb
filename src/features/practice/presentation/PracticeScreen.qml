import QtQuick
import QtQuick.Layouts
import Velmora

// A practice round: each question with its countdown, the reveal after it and the summary. What
// it shows and which control takes taps is decided by the state.
R4DetailScaffold {
    id: page
    objectName: "practiceScreen"
    property AppDependencies config: null
    readonly property PracticeScreenState screenState: practice
    maxWidth: 920

    appBar: R4TitleBar { title: "Тренировка" }

    PracticeScreenState {
        id: practice
        objectName: "practiceState"
        config: page.config
    }
    Component.onCompleted: practice.start()

    ArenaScrollArea {
        id: scroll
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)

        ColumnLayout {
            id: column
            x: 20
            y: 16
            width: scroll.width - 40
            spacing: 0

            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Бесплатно · без рейтинга и призов"
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }

            // A failed request.
            ColumnLayout {
                visible: practice.view === PracticeScreenState.Failed
                Layout.fillWidth: true
                Layout.topMargin: 64
                spacing: 16
                Text {
                    objectName: "practiceError"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: practice.errorText
                    font: ArenaTheme.font(16, 600)
                    color: ArenaTheme.text
                    wrapMode: Text.WordWrap
                }
                R4Action {
                    objectName: "practiceRetry"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 320
                    label: "Повторить"
                    icon: "refresh"
                    active: !practice.busy
                    onTriggered: practice.retry()
                }
                RatingTextButton {
                    objectName: "practiceNewRound"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Новая тренировка"
                    enabled: !practice.busy
                    onClicked: practice.restart()
                }
            }

            // Before the first answer.
            R4State {
                objectName: "practicePreparing"
                visible: practice.view === PracticeScreenState.Preparing
                Layout.fillWidth: true
                Layout.preferredHeight: 320
                icon: "radar"
                title: "Готовим тренировку"
            }

            // The summary.
            ColumnLayout {
                objectName: "practiceSummary"
                visible: practice.view === PracticeScreenState.Finished
                Layout.fillWidth: true
                Layout.topMargin: 32
                spacing: 10
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredHeight: 140
                    Layout.preferredWidth: 140
                    source: R4Layout.assetUrl("assets/production_visuals/v4/velmora_flitbird.png")
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    Accessible.ignored: true
                }
                Text {
                    objectName: "practiceScore"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: practice.scoreText
                    font: ArenaTheme.font(44, 900, -0.5)
                    color: ArenaTheme.headlineColor
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Верных ответов"
                    font: ArenaTheme.font(16, 600)
                    color: ArenaTheme.kitSecondaryText
                }
                Text {
                    objectName: "practiceAccuracy"
                    visible: text !== ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: practice.accuracyText
                    font: ArenaTheme.font(15, 700)
                    color: ArenaTheme.text
                }
                R4Action {
                    objectName: "practiceAgain"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 320
                    Layout.topMargin: 12
                    label: "Ещё раз"
                    icon: "replay"
                    active: !practice.busy
                    onTriggered: practice.restart()
                }
                RatingTextButton {
                    objectName: "practiceClose"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Завершить тренировку"
                    onClicked: Navigator.pop()
                }
            }

            // A question or its reveal.
            ColumnLayout {
                visible: practice.view === PracticeScreenState.Question || practice.view === PracticeScreenState.Reveal
                Layout.fillWidth: true
                Layout.topMargin: 20
                spacing: 14

                Text {
                    objectName: "practiceQuestionLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: practice.questionLine
                    font: ArenaTheme.font(14, 700)
                    color: ArenaTheme.kitSecondaryText
                }

                ColumnLayout {
                    visible: practice.view === PracticeScreenState.Question
                    Layout.fillWidth: true
                    spacing: 14
                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 76
                        implicitHeight: 76
                        PracticeRing {
                            objectName: "practiceRing"
                            anchors.centerIn: parent
                            width: 76 + 2 * padding
                            height: 76 + 2 * padding
                            padding: 16
                            progress: practice.ringProgress
                            urgent: practice.ringUrgent
                        }
                        Text {
                            objectName: "practiceSeconds"
                            anchors.centerIn: parent
                            text: practice.displayedSeconds
                            font: ArenaTheme.font(24, 900)
                            color: practice.ringUrgent ? ArenaTheme.coral : ArenaTheme.text
                            Accessible.name: "Осталось секунд: " + practice.displayedSeconds
                        }
                    }
                    Text {
                        objectName: "practiceQuestion"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        text: practice.questionText
                        font: ArenaTheme.font(22, 800, -0.2)
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                    Repeater {
                        model: practice.options
                        LiveAnswerButton {
                            required property var modelData
                            required property int index
                            objectName: "practiceOption" + index
                            Layout.fillWidth: true
                            letter: modelData.key
                            optionText: modelData.text
                            accessibleName: modelData.key + ". " + modelData.text
                            // Lint: the delegate's required properties hide the file's ids from it.
                            enabled: !practice.busy // qmllint disable unqualified
                            onClicked: practice.answer(modelData.key) // qmllint disable unqualified
                        }
                    }
                    RatingTextButton {
                        objectName: "practiceSkip"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Пропустить"
                        enabled: !practice.busy
                        onClicked: practice.skip()
                    }
                }

                R4Card {
                    id: revealCard
                    objectName: "practiceReveal"
                    visible: practice.view === PracticeScreenState.Reveal
                    Layout.fillWidth: true
                    borderColor: practice.revealColor
                    insets: 28
                    ColumnLayout {
                        width: parent.width
                        spacing: 10
                        ArenaIcon {
                            Layout.alignment: Qt.AlignHCenter
                            name: practice.revealIcon
                            size: 56
                            color: practice.revealColor
                        }
                        Text {
                            objectName: "practiceRevealTitle"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: practice.revealTitle
                            font: ArenaTheme.font(28, 900)
                            color: practice.revealColor
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            horizontalAlignment: Text.AlignHCenter
                            text: "Правильный ответ"
                            font: ArenaTheme.font(14, 600)
                            color: ArenaTheme.kitSecondaryText
                        }
                        Text {
                            objectName: "practiceCorrect"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: practice.correctText
                            font: ArenaTheme.font(24, 800)
                            color: ArenaTheme.headlineColor
                            wrapMode: Text.WordWrap
                        }
                        Text {
                            objectName: "practiceSelected"
                            visible: text !== ""
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: practice.selectedLine
                            font: ArenaTheme.font(15, 500)
                            color: ArenaTheme.text
                            wrapMode: Text.WordWrap
                        }
                        R4Action {
                            objectName: "practiceNext"
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            label: practice.nextLabel
                            icon: "arrow_forward"
                            active: !practice.busy
                            onTriggered: practice.next()
                        }
                    }
                    Announcer {
                        target: revealCard
                        text: practice.view === PracticeScreenState.Reveal ? practice.revealTitle : ""
                    }
                }
            }
        }
    }
}
