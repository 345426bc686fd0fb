import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The waiting room of one tournament for an enrolled player: the start, the countdown, the
// participants and a few facts. It hands over to the live game by itself once the game begins.
R4DetailScaffold {
    id: root
    objectName: "tournamentLobby"
    required property AuthController controller
    required property TournamentApi tournamentApi
    required property string tournamentId
    readonly property alias lobby: lobby
    readonly property bool tall: height >= 700
    maxWidth: 920

    LobbyState {
        id: lobby
        objectName: "lobbyState"
        controller: root.controller
        tournamentApi: root.tournamentApi
        tournamentId: root.tournamentId
        tall: root.tall
        onCloseRequested: root.close()
    }

    // Back to the page under the lobby, also when a page lies over it.
    function close() {
        const view = T.StackView.view
        const index = T.StackView.index
        if (!view || index < 1)
            return
        view.pop(view.get(index - 1))
    }

    appBar: Component {
        R4TitleBar {
            title: "Турнир"
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: lobby.load.shown === LoadState.Ready ? body : connecting
    }

    Component {
        id: connecting
        R4State {
            objectName: "lobbyConnecting"
            icon: "radar"
            title: "Подключаемся к турниру"
        }
    }

    Component {
        id: body
        Flickable {
            id: scroller
            objectName: "lobbyBody"
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 16
                width: scroller.width - 32
                topPadding: 6
                bottomPadding: 20
                spacing: 12

                Text {
                    objectName: "lobbyTitle"
                    width: parent.width
                    text: lobby.title
                    font: ArenaTheme.font(24, 700)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "lobbyStart"
                    text: lobby.startLine
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.kitSecondaryText
                }
                R4LobbyCountdown {
                    objectName: "lobbyCountdown"
                    anchors.horizontalCenter: parent.horizontalCenter
                    startAt: lobby.startAt
                    registered: lobby.registered
                    capacity: lobby.capacity
                    diameter: root.tall ? 224 : 152
                }
                R4Card {
                    objectName: "lobbyParticipants"
                    width: parent.width
                    borderColor: ArenaTheme.sky
                    insets: 12
                    Column {
                        width: parent.width
                        spacing: 8
                        Item {
                            width: parent.width
                            height: header.implicitHeight
                            Text {
                                id: header
                                text: "Участники на турнире"
                                font: ArenaTheme.font(13, 800)
                                color: ArenaTheme.text
                            }
                            Text {
                                anchors.right: parent.right
                                text: lobby.participants.length
                                font: ArenaTheme.font(13, 800)
                                color: ArenaTheme.primary
                            }
                        }
                        Text {
                            objectName: "lobbyWaiting"
                            visible: lobby.participants.length === 0
                            text: "Ожидаем подключения остальных игроков"
                            font: ArenaTheme.font(12, 500)
                            color: ArenaTheme.kitSecondaryText
                        }
                        ListView {
                            objectName: "lobbyParticipantList"
                            visible: lobby.participants.length > 0
                            width: parent.width
                            height: 32 * lobby.participantRows
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            model: lobby.participants
                            delegate: Item {
                                id: participant
                                required property var modelData
                                required property int index
                                width: ListView.view.width
                                height: 32
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    R4PlayerAvatar {
                                        seed: participant.index
                                        size: 26
                                        avatarKey: participant.modelData.avatarKey
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        width: Math.min(implicitWidth, column.width - 120)
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: participant.modelData.displayName
                                        font: ArenaTheme.font(12, 700)
                                        color: ArenaTheme.text
                                        elide: Text.ElideRight
                                    }
                                    Rectangle {
                                        width: 6; height: 6; radius: 3
                                        color: ArenaTheme.primary
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: "в сети"
                                        font: ArenaTheme.font(10, 500)
                                        color: ArenaTheme.kitSecondaryText
                                    }
                                }
                            }
                        }
                    }
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: [
                            { icon: "quiz", value: lobby.questionCount, label: "вопросов", color: ArenaTheme.sky },
                            { icon: "timer", value: lobby.duration, label: "минут", color: ArenaTheme.lilac },
                            { icon: "emoji_events", value: lobby.gameMode, label: "формат игры", color: ArenaTheme.amber }
                        ]
                        R4Card {
                            id: fact
                            required property var modelData
                            width: (column.width - 16) / 3
                            borderColor: fact.modelData.color
                            insets: 6
                            Column {
                                width: parent.width
                                spacing: 2
                                ArenaIcon {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    name: fact.modelData.icon
                                    size: 16
                                    color: fact.modelData.color
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: fact.modelData.value
                                    font: ArenaTheme.font(13, 900)
                                    color: ArenaTheme.text
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: fact.modelData.label
                                    font: ArenaTheme.font(9, 500)
                                    color: ArenaTheme.kitSecondaryText
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
                Row {
                    visible: root.tall
                    spacing: 10
                    ArenaIcon { name: "wifi"; size: 21; color: ArenaTheme.primary }
                    ArenaLabel {
                        width: column.width - 31
                        text: "Оставайтесь в сети — игра откроется автоматически"
                        color: ArenaTheme.kitSecondaryText
                        lineHeightFactor: 1.35
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                ArenaButton {
                    objectName: "lobbyRules"
                    width: parent.width
                    outlined: true
                    iconName: "description"
                    text: "Правила турнира"
                    onClicked: lobby.openRules()
                }
                ArenaButton {
                    objectName: "lobbyLeave"
                    width: parent.width
                    outlined: true
                    iconName: "logout"
                    text: "Покинуть турнир"
                    onClicked: lobby.leave()
                }
            }
        }
    }
}
