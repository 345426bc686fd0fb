import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page on which a player takes part in one running game. Its openers give it:
//   tokenProvider  the AuthController (or the guest session): an access-token provider
//   api            a GameplayApi
//   launch         the active-game answer: "sessionId", "tournamentId", "streams", "moduleId"
//   finishedAction optional function run by "Завершить просмотр"; without it the page closes
//   leftAction     optional function run after the player confirms leaving; without it the page closes
//   resultLoader   optional GameResultLoader object used instead of the player's result endpoint
Item {
    id: root
    objectName: "liveGameScreen"
    required property QtObject tokenProvider
    required property GameplayApi api
    required property var launch
    property var finishedAction: null
    property var leftAction: null
    property QtObject resultLoader: null
    readonly property alias game: liveState

    LiveGameScreenState {
        id: liveState
        objectName: "liveGameState"
        tokenProvider: root.tokenProvider
        api: root.api
        launch: root.launch
        resultLoader: root.resultLoader
        finishedAction: root.finishedAction
        leftAction: root.leftAction
        windowWidth: root.width
        windowHeight: root.height
        onLeaveRequested: (leaveDialogComponent.createObject(root) as T.Popup).open()
        onCloseRequested: root.closePage()
        onNoticeChanged: if (notice !== "") snackBar.show(notice)
    }

    function closePage() {
        const view = T.StackView.view
        if (!view || view.currentItem !== root)
            return
        if (view === Navigator.stack)
            Navigator.pop()
        else
            view.pop()
    }

    Loader {
        id: pageLoader
        anchors.fill: parent
        sourceComponent: game.finished ? resultPage : gamePage
    }

    Component {
        id: resultPage
        LiveResultView { game: root.game }
    }

    Component {
        id: gamePage
        R4DetailScaffold {
            id: page
            maxWidth: R4Layout.liveGameWidth
            readonly property real gap: game.compact ? 10 : 16
            readonly property var presentation: GamePresentationRegistry.resolve(game.moduleId)

            Item {
                anchors.fill: parent
                anchors.leftMargin: game.compact ? 12 : 24
                anchors.rightMargin: game.compact ? 12 : 24

                Column {
                    id: top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: game.compact ? 6 : 12
                    spacing: page.gap / 2

                    // Header
                    Item {
                        width: parent.width
                        height: 48
                        ArenaIconButton {
                            id: back
                            objectName: "liveBack"
                            anchors.verticalCenter: parent.verticalCenter
                            iconName: "arrow_back"
                            toolTip: "Выйти из экрана игры"
                            onClicked: game.leave()
                        }
                        Text {
                            objectName: "liveModeTitle"
                            anchors.left: back.right
                            anchors.leftMargin: 8
                            anchors.right: scores.left
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            text: page.presentation.title
                            font: ArenaTheme.font(game.compact ? 16 : 19, 800)
                            color: ArenaTheme.headlineColor
                        }
                        Row {
                            id: scores
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 14
                            Text {
                                objectName: "liveScore"
                                visible: text !== ""
                                text: game.scoreText
                                font: ArenaTheme.font(15, 800)
                                color: "#E8B873"
                            }
                            Text {
                                objectName: "livePlace"
                                visible: text !== ""
                                text: game.placeText
                                font: ArenaTheme.font(15, 800)
                                color: ArenaTheme.text
                            }
                        }
                    }

                    // Progress row
                    Item {
                        width: parent.width
                        height: 32
                        visible: game.progressText !== "" || game.answerSeconds >= 0
                        Text {
                            objectName: "liveProgressText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: game.progressText
                            font: ArenaTheme.font(14, 700)
                            color: ArenaTheme.kitSecondaryText
                        }
                        LiveTimerBadge {
                            objectName: "liveTimer"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: game.answerSeconds >= 0
                            seconds: Math.max(0, game.answerSeconds)
                        }
                    }
                    ArenaProgressBar {
                        width: parent.width
                        visible: game.progressText !== ""
                        value: game.progressFraction
                    }
                    GamePackageProgress {
                        objectName: "liveProgressGrid"
                        width: parent.width
                        state: game.stateDocument
                        compact: game.compact
                    }
                }

                Item {
                    id: middle
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: top.bottom
                    anchors.topMargin: page.gap
                    anchors.bottom: action.top
                    anchors.bottomMargin: page.gap

                    Flickable {
                        id: main
                        objectName: "liveMain"
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        width: game.wide ? parent.width - game.sidePanelWidth - page.gap : parent.width
                        contentWidth: width
                        contentHeight: mainColumn.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        Column {
                            id: mainColumn
                            width: main.width
                            spacing: page.gap

                            LiveRevealCard {
                                objectName: "liveReveal"
                                visible: game.hasReveal
                                game: root.game
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(parent.width, 560)
                            }

                            Column {
                                objectName: "liveQuestion"
                                visible: !game.hasReveal
                                width: parent.width
                                spacing: page.gap

                                LiveConnectionBanner {
                                    objectName: "liveBanner"
                                    width: parent.width
                                    game: root.game
                                }
                                Column {
                                    width: parent.width
                                    visible: game.topicText !== "" || game.valueText !== ""
                                    spacing: 4
                                    Row {
                                        spacing: 12
                                        Text { text: game.topicText; font: ArenaTheme.font(14, 800); color: "#9BF5D0" }
                                        Text { text: game.valueText; font: ArenaTheme.font(14, 800); color: "#E8B873" }
                                    }
                                    Text {
                                        visible: text !== ""
                                        text: game.bonusText
                                        font: ArenaTheme.font(13, 500)
                                        color: ArenaTheme.kitSecondaryText
                                    }
                                }
                                Text {
                                    objectName: "liveReadError"
                                    visible: text !== ""
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: game.readErrorText
                                    font: ArenaTheme.font(14, 700)
                                    color: "#FF4F78"
                                }
                                Row {
                                    id: messageRow
                                    objectName: "liveMessage"
                                    visible: game.message !== ""
                                    spacing: 8
                                    width: parent.width
                                    ArenaIcon { name: "info"; size: 20; color: "#E8B873" }
                                    Text {
                                        width: parent.width - 28
                                        wrapMode: Text.WordWrap
                                        text: game.message
                                        font: ArenaTheme.font(14, 600)
                                        color: "#E8B873"
                                    }
                                    Announcer { target: messageRow.visible ? messageRow : null; text: game.message }
                                }
                                Loader {
                                    objectName: "liveModeBanner"
                                    width: parent.width
                                    active: page.presentation.hasBanner
                                    visible: active
                                    source: page.presentation.banner
                                }
                                Item {
                                    objectName: "livePictureBox"
                                    visible: game.pictureUrl !== ""
                                    width: parent.width
                                    height: visible ? width / 1.8823529411764706 : 0
                                    AuthorizedPicture {
                                        id: picture
                                        objectName: "livePicture"
                                        anchors.fill: parent
                                        source: game.pictureUrl
                                        apiBaseUrl: game.apiBaseUrl
                                        accessToken: game.accessToken
                                        radius: 18
                                    }
                                    R4State {
                                        anchors.fill: parent
                                        visible: picture.status === AuthorizedPicture.Error
                                        icon: "broken_image"
                                        title: "Иллюстрация недоступна"
                                    }
                                }
                                Flow {
                                    width: parent.width
                                    spacing: 8
                                    visible: game.materials.length > 0
                                    Repeater {
                                        model: game.materials
                                        Rectangle {
                                            required property var modelData
                                            height: 34
                                            width: chipRow.implicitWidth + 24
                                            radius: 17
                                            color: "transparent"
                                            border.color: ArenaTheme.line
                                            Row {
                                                id: chipRow
                                                anchors.centerIn: parent
                                                spacing: 6
                                                ArenaIcon { name: modelData.icon; size: 18; anchors.verticalCenter: parent.verticalCenter }
                                                Text {
                                                    text: modelData.label
                                                    font: ArenaTheme.font(13, 700)
                                                    color: ArenaTheme.text
                                                    anchors.verticalCenter: parent.verticalCenter
                                                }
                                            }
                                        }
                                    }
                                }
                                Text {
                                    objectName: "liveQuestionText"
                                    width: parent.width
                                    wrapMode: Text.WordWrap
                                    text: game.questionText
                                    font: ArenaTheme.font(game.compact ? 18 : 22, 800)
                                    color: ArenaTheme.headlineColor
                                    lineHeight: 1.2
                                }
                                Column {
                                    width: parent.width
                                    spacing: game.compact ? 6 : 10
                                    Repeater {
                                        model: game.options
                                        LiveAnswerButton {
                                            required property var modelData
                                            required property int index
                                            objectName: "liveOption" + index
                                            width: parent.width
                                            letter: modelData.letter
                                            optionText: modelData.text
                                            selected: modelData.selected
                                            locked: modelData.locked
                                            accessibleName: modelData.accessibleName
                                            compact: game.compact
                                            enabled: modelData.enabled
                                            onClicked: game.select(modelData.key)
                                        }
                                    }
                                }
                                Text {
                                    objectName: "liveTimeUp"
                                    visible: game.timeUp
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: "Время вышло"
                                    font: ArenaTheme.font(15, 800)
                                    color: "#FF4F78"
                                }
                            }

                            GameLiveStandings {
                                objectName: "liveStandingsBelow"
                                visible: !game.wide
                                width: parent.width
                                standings: game.standings
                                ownPlace: game.ownPlace
                                compact: game.compact
                                leagueStandings: game.leagueStandings
                                participantCount: game.participantCount
                                wide: false
                            }
                        }
                    }

                    GameLiveStandings {
                        objectName: "liveStandingsSide"
                        visible: game.wide
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        width: game.sidePanelWidth
                        standings: game.standings
                        ownPlace: game.ownPlace
                        compact: game.compact
                        leagueStandings: game.leagueStandings
                        participantCount: game.participantCount
                        wide: true
                    }
                }

                R4Action {
                    id: action
                    objectName: "liveAction"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: game.compact ? 8 : 16
                    label: game.actionLabel
                    icon: game.actionLocked ? "lock" : "bolt"
                    active: game.actionEnabled
                    onTriggered: game.submit()
                }
            }
        }
    }

    // Made when asked for: a closed dialog leaves nothing behind.
    Component {
        id: leaveDialogComponent
        ArenaDialog {
            id: leaveDialog
            onClosed: destroy()
            objectName: "liveLeaveDialog"
            parent: T.Overlay.overlay
            title: game.leaveTitle
            message: game.leaveText
            footer: Row {
                spacing: 10
                layoutDirection: Qt.RightToLeft
                padding: 24
                topPadding: 8
                ArenaButton {
                    objectName: "liveLeaveConfirm"
                    text: "Выйти"
                    onClicked: { leaveDialog.close(); game.confirmLeave() }
                }
                ArenaButton {
                    objectName: "liveLeaveStay"
                    text: "Остаться"
                    outlined: true
                    onClicked: leaveDialog.close()
                }
            }
        }
    }

    ArenaSnackBar { id: snackBar; objectName: "liveSnackBar" }
}
