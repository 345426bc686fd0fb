import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page once the game is finished: the place, the own result, the final standings, the author
// rating and the way out. Everything it says comes from the game's state.
R4DetailScaffold {
    id: root
    objectName: "liveResult"
    property LiveGameScreenState game
    maxWidth: R4Layout.pageWidth

    appBar: Component {
        Item {
            height: 60
            Text {
                anchors.centerIn: parent
                text: "Итоги турнира"
                font: ArenaTheme.font(18, 800)
                color: ArenaTheme.headlineColor
            }
            ArenaIconButton {
                objectName: "liveShare"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                iconName: "share"
                toolTip: "Поделиться"
                onClicked: root.game.share()
            }
        }
    }

    Flickable {
        id: scroll
        objectName: "resultScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 18
            topPadding: 12

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "ТУРНИР ЗАВЕРШЁН"
                font: ArenaTheme.font(13, 800, 1.6)
                color: ArenaTheme.kitSecondaryText
            }
            Text {
                objectName: "resultPlace"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.game.resultPlaceText
                font: ArenaTheme.font(34, 900)
                color: ArenaTheme.headlineColor
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 238
                height: 238
                radius: 119
                color: Qt.rgba(1, 1, 1, 0.04)
                border.color: "#E8B873"
                border.width: 2
                Image {
                    objectName: "resultPicture"
                    anchors.fill: parent
                    anchors.margins: 18
                    source: R4Layout.assetUrl(root.game.resultPicture)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }
            R4Card {
                objectName: "resultOwnCard"
                visible: root.game.hasOwnRow
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 420)
                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "ВАШ РЕЗУЛЬТАТ"
                        font: ArenaTheme.font(12, 800, 1.4)
                        color: ArenaTheme.kitSecondaryText
                    }
                    Text {
                        objectName: "resultScore"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.game.resultScoreText
                        font: ArenaTheme.font(44, 900)
                        color: "#E8B873"
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "ОЧКОВ"
                        font: ArenaTheme.font(12, 800, 1.4)
                        color: ArenaTheme.kitSecondaryText
                    }
                }
            }
            R4Section { title: "Итоговая таблица"; width: parent.width }
            TournamentStandings {
                objectName: "resultStandings"
                width: parent.width
                // The lint has no description of the JSON array type.
                standings: root.game.resultStandings // qmllint disable type
                viewport: scroll
            }
            R4Action {
                objectName: "resultStandingsAction"
                width: parent.width
                label: "Турнирная таблица"
                icon: "emoji_events"
                onTriggered: sheet.open()
            }
            Loader {
                objectName: "resultFeedback"
                width: parent.width
                active: root.game.feedback !== null
                sourceComponent: TournamentFeedback { feedbackState: root.game.feedback }
            }
            ArenaButton {
                objectName: "resultDone"
                anchors.horizontalCenter: parent.horizontalCenter
                outlined: true
                iconName: "home"
                text: "Завершить просмотр"
                onClicked: root.game.finishViewing()
            }
        }
    }

    ArenaSheet {
        id: sheet
        objectName: "resultSheet"
        height: parent ? parent.height : 600
        Column {
            anchors.fill: parent
            spacing: 12
            Item {
                width: parent.width
                height: 44
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Турнирная таблица"
                    font: ArenaTheme.font(20, 800)
                    color: ArenaTheme.headlineColor
                }
                ArenaIconButton {
                    objectName: "resultSheetClose"
                    anchors.right: parent.right
                    iconName: "close"
                    toolTip: "Закрыть"
                    onClicked: sheet.close()
                }
            }
            Flickable {
                id: sheetScroll
                width: parent.width
                height: parent.height - 56
                contentHeight: sheetRows.implicitHeight
                clip: true
                TournamentStandings {
                    id: sheetRows
                    objectName: "resultSheetStandings"
                    width: parent.width
                    // The lint has no description of the JSON array type.
                    standings: root.game.resultStandings // qmllint disable type
                    viewport: sheetScroll
                }
            }
        }
    }
}
