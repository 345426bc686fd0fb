import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page "Правила" of one tournament: how a game runs, filled in from the opener's tournament
// map, and the tournament's own rules text when it has one.
R4DetailScaffold {
    id: root
    objectName: "tournamentRules"
    required property var tournament
    maxWidth: 920

    TournamentRulesContent {
        id: rules
        tournament: root.tournament
    }

    appBar: Component {
        R4TitleBar {
            title: "Правила"
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 20
            width: scroller.width - 40
            topPadding: 20
            bottomPadding: 20

            R4Card {
                width: parent.width
                borderColor: ArenaTheme.lilac
                insets: 18
                Row {
                    spacing: 14
                    Image {
                        width: 58
                        height: 58
                        fillMode: Image.PreserveAspectFit
                        source: rules.trophy !== "" ? R4Layout.assetUrl(rules.trophy) : ""
                        visible: rules.trophy !== ""
                    }
                    Text {
                        objectName: "rulesTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: rules.title
                        font: ArenaTheme.font(18, 800)
                        color: ArenaTheme.headlineColor
                    }
                }
            }
            Item { width: 1; height: 18 }
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.sky
                Column {
                    width: parent.width
                    spacing: 14
                    Repeater {
                        model: [
                            { title: rules.questionsTitle, text: "Отвечайте по одному вопросу за раз", color: ArenaTheme.sky },
                            { title: rules.answerTitle, text: "Таймер синхронизирован с сервером", color: ArenaTheme.lilac },
                            { title: "Скорость и точность", text: "Очки начисляются по правилам выбранного турнира", color: ArenaTheme.primary },
                            { title: "Ответ нельзя изменить", text: "После отправки дождитесь результата вопроса", color: R4Layout.favoritePink }
                        ]
                        Column {
                            id: step
                            required property var modelData
                            required property int index
                            width: parent.width
                            spacing: 14
                            Row {
                                width: parent.width
                                spacing: 14
                                Rectangle {
                                    width: 50; height: 50; radius: 25
                                    color: Qt.rgba(step.modelData.color.r, step.modelData.color.g, step.modelData.color.b, 0.12)
                                    border.width: 1
                                    border.color: step.modelData.color
                                    Text {
                                        anchors.centerIn: parent
                                        text: step.index + 1
                                        font: ArenaTheme.font(20, 900)
                                        color: step.modelData.color
                                    }
                                }
                                Column {
                                    width: parent.width - 64
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    Text {
                                        objectName: "ruleStep" + (step.index + 1)
                                        width: parent.width
                                        text: step.modelData.title
                                        font: ArenaTheme.font(16, 800)
                                        color: ArenaTheme.text
                                        wrapMode: Text.WordWrap
                                    }
                                    ArenaLabel {
                                        width: parent.width
                                        text: step.modelData.text
                                        color: ArenaTheme.kitSecondaryText
                                        lineHeightFactor: 1.35
                                    }
                                }
                            }
                            ArenaDivider { width: parent.width; visible: step.index < 3 }
                        }
                    }
                }
            }
            Item { width: 1; height: 14; visible: rules.hasRulesText }
            R4Card {
                objectName: "rulesText"
                visible: rules.hasRulesText
                width: parent.width
                borderColor: ArenaTheme.line
                ArenaLabel {
                    width: parent.width
                    text: rules.rulesText
                    color: ArenaTheme.kitSecondaryText
                    lineHeightFactor: 1.55
                }
            }
            Item { width: 1; height: 14 }
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.amber
                Row {
                    spacing: 12
                    ArenaIcon { name: "warning_amber"; size: 22; color: ArenaTheme.amber }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Не закрывайте приложение во время игры"
                        font: ArenaTheme.font(14, 600)
                        color: ArenaTheme.text
                    }
                }
            }
            Item { width: 1; height: 18 }
            R4Action {
                objectName: "rulesDone"
                width: parent.width
                label: "Понятно"
                icon: "check"
                onTriggered: Navigator.pop()
            }
        }
    }
}
