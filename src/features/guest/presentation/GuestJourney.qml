import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The way into play without an account: the practice card and the tournaments open to guests.
// The enrolment form and the guest lobby are made from this page's components and use its guest
// session while they lie over it.
R4DetailScaffold {
    id: page
    objectName: "guestJourney"
    // The sign-in flow's session controller: the guest clients take its API's configuration.
    property AuthController controller: null
    readonly property alias journey: journey
    maxWidth: 920

    GuestJourneyState {
        id: journey
        objectName: "guestJourneyState"
        controller: page.controller
        enrollmentPage: enrollmentComponent
        lobbyPage: lobbyComponent
    }

    Component { id: enrollmentComponent; GuestEnrollment {} }
    Component { id: lobbyComponent; GuestLobby {} }

    appBar: Component {
        R4TitleBar { title: "Игра без профиля" }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        PracticeEntry {
            Layout.fillWidth: true
            config: journey.config
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 6
        }

        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (journey.catalog.shown) {
                case LoadState.Ready: return catalogue
                case LoadState.Failed: return unavailable
                default: return loading
                }
            }
        }
    }

    Component {
        id: loading
        R4State {
            objectName: "guestCatalogLoading"
            icon: "radar"
            title: "Загружаем доступные турниры"
        }
    }

    Component {
        id: unavailable
        R4State {
            objectName: "guestCatalogFailed"
            icon: "cloud_off"
            title: "Каталог временно недоступен"
            load: journey.catalog
        }
    }

    Component {
        id: catalogue
        ListView {
            id: list
            objectName: "guestCatalog"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: 10
            model: journey.tournaments
            bottomMargin: 20

            header: Column {
                width: list.width
                topPadding: 10
                leftPadding: 16
                rightPadding: 16
                bottomPadding: 10
                spacing: 8
                readonly property real inner: width - leftPadding - rightPadding
                Text {
                    width: parent.inner
                    text: "Попробуйте свои силы"
                    font: ArenaTheme.font(24, 800)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                }
                ArenaLabel {
                    width: parent.inner
                    text: "Выберите турнир и представьтесь другим игрокам. Гостевая история и рейтинг не сохраняются."
                    font: ArenaTheme.font(14, 400)
                    color: ArenaTheme.kitSecondaryText
                    lineHeightFactor: 1.4
                }
                R4Section {
                    width: parent.inner
                    title: "Доступные игры"
                }
                R4State {
                    objectName: "guestCatalogEmpty"
                    visible: journey.empty
                    width: parent.inner
                    height: implicitHeight
                    icon: "calendar_month"
                    title: "Новые турниры скоро"
                    message: "Здесь появятся игры, доступные без регистрации."
                }
            }

            delegate: Item {
                id: row
                required property int index
                required property string title
                required property string start
                width: list.width
                height: card.height

                R4Card {
                    id: card
                    objectName: "guestTournament_" + row.index
                    x: 16
                    width: row.width - 32
                    insets: 12
                    tappable: true
                    Accessible.name: row.title + ", " + row.start
                    onTapped: journey.open(row.index)

                    RowLayout {
                        width: parent.width
                        spacing: 14
                        Image {
                            Layout.preferredWidth: 52
                            Layout.preferredHeight: 64
                            fillMode: Image.PreserveAspectFit
                            source: R4Layout.assetUrl("assets/production_visuals/trophy_orange.png")
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                objectName: "guestTournamentTitle"
                                Layout.fillWidth: true
                                text: row.title
                                font: ArenaTheme.font(16, 800)
                                color: ArenaTheme.headlineColor
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                objectName: "guestTournamentStart"
                                Layout.fillWidth: true
                                text: row.start
                                font: ArenaTheme.font(13, 500)
                                color: ArenaTheme.kitSecondaryText
                            }
                        }
                        ArenaIcon { name: "arrow_forward"; size: 22; color: ArenaTheme.muted }
                    }
                }
            }
        }
    }
}
