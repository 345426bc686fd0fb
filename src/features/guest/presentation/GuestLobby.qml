import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The guest's waiting room: it waits for the game and then gives its place to the live game.
R4DetailScaffold {
    id: page
    objectName: "guestLobby"
    required property string tournamentId
    required property GuestJourneyState journey
    readonly property alias lobby: lobby
    // The page stack shows this page (or is bringing it in).
    readonly property bool onTop: T.StackView.status === T.StackView.Active || T.StackView.status === T.StackView.Activating
    maxWidth: 920

    GuestLobbyState {
        id: lobby
        objectName: "guestLobbyState"
        tournamentId: page.tournamentId
        journey: page.journey
        shown: page.onTop
    }

    appBar: Component {
        R4TitleBar { title: "Турнир" }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: lobby.answered ? body : connecting
    }

    Component {
        id: connecting
        R4State {
            objectName: "guestLobbyConnecting"
            icon: "radar"
            title: "Подключаемся к турнирам"
        }
    }

    Component {
        id: body
        ArenaScrollArea {
            objectName: "guestLobbyBody"
            contentHeight: column.implicitHeight

            Column {
                id: column
                x: 16
                width: parent.width - 32
                topPadding: 6
                bottomPadding: 24
                spacing: 12

                Text {
                    objectName: "guestLobbyTitle"
                    width: parent.width
                    text: lobby.title
                    font: ArenaTheme.font(24, 800)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                }
                ArenaLabel {
                    width: parent.width
                    text: "Вы в игре. Дождитесь начала — вопрос откроется автоматически."
                    font: ArenaTheme.font(14, 400)
                    color: ArenaTheme.kitSecondaryText
                    lineHeightFactor: 1.4
                }
                R4Card {
                    width: parent.width
                    borderColor: ArenaTheme.sky
                    insets: 20
                    Column {
                        width: parent.width
                        spacing: 12
                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 160
                            width: 140
                            fillMode: Image.PreserveAspectFit
                            source: R4Layout.assetUrl("assets/production_visuals/trophy_orange.png")
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: "Ожидаем начала"
                            font: ArenaTheme.font(19, 800)
                            color: ArenaTheme.headlineColor
                        }
                        Text {
                            objectName: "guestLobbyParticipants"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: lobby.participantsText
                            font: ArenaTheme.font(15, 600)
                            color: ArenaTheme.primary
                        }
                        ArenaDivider { width: parent.width }
                        Row {
                            spacing: 10
                            ArenaIcon { name: "info"; size: 20; color: ArenaTheme.primary }
                            ArenaLabel {
                                width: column.width - 40 - 30
                                text: "Не закрывайте приложение. Началом игры управляет организатор."
                                color: ArenaTheme.kitSecondaryText
                                lineHeightFactor: 1.35
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
