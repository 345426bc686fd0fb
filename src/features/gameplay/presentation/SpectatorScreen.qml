import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The read-only live view of one tournament for a player who does not play in it. Opened with the
// session controller, a TournamentApi and the tournament's id; everything it shows is decided by
// its state, which follows the tournament's spectator stream.
R4DetailScaffold {
    id: root
    objectName: "spectatorScreen"
    required property AuthController controller
    required property TournamentApi tournamentApi
    required property string tournamentId
    readonly property alias spectator: spectator
    maxWidth: R4Layout.pageWidth

    SpectatorScreenState {
        id: spectator
        objectName: "spectatorState"
        controller: root.controller
        tournamentApi: root.tournamentApi
        tournamentId: root.tournamentId
    }

    appBar: Component { R4TitleBar { title: "Смотреть турнир" } }

    Flickable {
        id: scroller
        objectName: "spectatorBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            objectName: "spectatorList"
            width: scroller.width - 48
            x: 24
            topPadding: 8
            bottomPadding: 24
            spacing: 14
            Accessible.role: Accessible.Pane
            Accessible.name: "Режим зрителя, только просмотр"

            Announcer { target: column; text: spectator.announcement }

            Row {
                spacing: 12
                Rectangle {
                    objectName: "spectatorLiveChip"
                    width: chipRow.implicitWidth + 22
                    height: chipRow.implicitHeight + 12
                    radius: height / 2
                    color: ArenaTheme.withAlpha(ArenaTheme.coral, 0.14)
                    border.width: 1
                    border.color: ArenaTheme.withAlpha(ArenaTheme.coral, 0.5)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 7
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 9
                            height: 9
                            radius: 4.5
                            color: ArenaTheme.coral
                        }
                        Text {
                            text: "ПРЯМОЙ ЭФИР"
                            font: ArenaTheme.font(12, 800, 0.6)
                            color: ArenaTheme.coral
                        }
                    }
                }
                Text {
                    objectName: "spectatorPhase"
                    anchors.verticalCenter: parent.verticalCenter
                    text: spectator.phaseText
                    font: ArenaTheme.font(13, 800, 0.6)
                    color: ArenaTheme.kitSecondaryText
                }
            }

            R4Card {
                objectName: "spectatorStatusCard"
                width: parent.width
                borderColor: R4Layout.mint
                Row {
                    width: parent.width
                    spacing: 16
                    ArenaIcon {
                        id: tvIcon
                        name: "live_tv"
                        size: 36
                        color: R4Layout.mint
                    }
                    Column {
                        width: parent.width - tvIcon.width - parent.spacing
                        spacing: 6
                        Text {
                            objectName: "spectatorStatusTitle"
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: spectator.statusTitle
                            font: ArenaTheme.font(19, 800, -0.2)
                            color: ArenaTheme.headlineColor
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.WordWrap
                            text: "Следите за ходом игры и результатами участников."
                            font: ArenaTheme.font(14, 500)
                            color: ArenaTheme.kitSecondaryText
                        }
                        Row {
                            spacing: 6
                            ArenaIcon {
                                objectName: "spectatorStatusIcon"
                                anchors.verticalCenter: parent.verticalCenter
                                name: spectator.statusIcon
                                size: 18
                                color: spectator.synchronized ? R4Layout.mint : ArenaTheme.amber
                            }
                            Text {
                                objectName: "spectatorStatusLine"
                                anchors.verticalCenter: parent.verticalCenter
                                text: spectator.statusText
                                font: ArenaTheme.font(13, 700)
                                color: spectator.synchronized ? R4Layout.mint : ArenaTheme.amber
                            }
                        }
                    }
                }
            }

            R4Section { width: parent.width; title: "Сейчас в игре" }

            R4Card {
                objectName: "spectatorNowCard"
                width: parent.width
                borderColor: ArenaTheme.violet
                // One of the two at a time, so that the card is as tall as what it shows.
                Loader {
                    width: parent.width
                    sourceComponent: spectator.hasQuestion ? questionBlock : waitingBlock
                }
            }

            Component {
                id: questionBlock
                Column {
                    spacing: 8
                    Text {
                        text: "ТЕКУЩИЙ ВОПРОС"
                        font: ArenaTheme.font(12, 800, 0.6)
                        color: ArenaTheme.violet
                    }
                    Text {
                        objectName: "spectatorQuestion"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: spectator.questionText
                        font: ArenaTheme.font(20, 800, -0.2)
                        color: ArenaTheme.text
                    }
                }
            }

            Component {
                id: waitingBlock
                Row {
                    spacing: 12
                    ArenaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "hourglass_empty"
                        size: 26
                        color: ArenaTheme.violet
                    }
                    Text {
                        objectName: "spectatorWaiting"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Ожидаем следующий игровой этап"
                        font: ArenaTheme.font(16, 700)
                        color: ArenaTheme.text
                    }
                }
            }

            R4Section {
                objectName: "spectatorLeadersTitle"
                visible: spectator.hasLeaders
                width: parent.width
                title: "Лидеры эфира"
            }

            Repeater {
                model: spectator.hasLeaders ? spectator.leaders : []
                delegate: R4Card {
                    id: leaderCard
                    required property var modelData
                    required property int index
                    objectName: "spectatorLeader" + leaderCard.index
                    width: column.width
                    insets: 14
                    Row {
                        width: parent.width
                        spacing: 14
                        Text {
                            id: place
                            width: 34
                            anchors.verticalCenter: parent.verticalCenter
                            text: leaderCard.modelData.place
                            font: ArenaTheme.font(16, 800)
                            color: ArenaTheme.amber
                        }
                        R4PlayerAvatar {
                            id: avatar
                            anchors.verticalCenter: parent.verticalCenter
                            size: 38
                            seed: leaderCard.modelData.seed
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - place.width - avatar.width - score.width - 3 * parent.spacing
                            elide: Text.ElideRight
                            text: leaderCard.modelData.name
                            font: ArenaTheme.font(16, 700)
                            color: ArenaTheme.text
                        }
                        Text {
                            id: score
                            objectName: "spectatorLeaderScore"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(implicitWidth, 64)
                            horizontalAlignment: Text.AlignRight
                            text: leaderCard.modelData.score
                            font: ArenaTheme.font(16, 800)
                            color: R4Layout.mint
                        }
                    }
                }
            }

            R4Card {
                objectName: "spectatorResult"
                visible: spectator.hasResult
                width: parent.width
                Row {
                    width: parent.width
                    spacing: 12
                    ArenaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "verified"
                        size: 26
                        color: R4Layout.mint
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Результаты турнира доступны"
                        font: ArenaTheme.font(16, 700)
                        color: ArenaTheme.text
                    }
                }
            }
        }
    }
}
