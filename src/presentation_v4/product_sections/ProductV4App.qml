import QtQuick
import QtQuick.Layouts
import Velmora

// The delegates and components below reach this file's ids, which the lint cannot tell (Qt 6.4 has
// no bound components).
// qmllint disable unqualified

// The signed-in product: the four sections behind the documents gate and the unfinished-game
// gate. Layer 1, the application, is built at once and takes no input at all, keyboard included,
// until the documents count as accepted; layer 2 is the gate, layer 3 the catalogue's retry panel.
Item {
    id: shell
    objectName: "productShell"
    property AuthController controller: null
    readonly property ProductV4AppState shellState: app

    ProductV4AppState {
        id: app
        objectName: "productShellState"
        controller: shell.controller
        tournamentPage: tournamentPage
        notificationsPage: notificationsPage
        onSnackMessage: function(text) { snack.show(text) }
    }

    Component { id: tournamentPage; R4TournamentDetail {} }
    Component { id: notificationsPage; NotificationInbox {} }

    Item {
        id: application
        objectName: "shellApplication"
        anchors.fill: parent
        enabled: app.accepted

        Loader {
            id: content
            anchors.fill: parent
            sourceComponent: {
                switch (app.application) {
                case ProductV4AppState.Failed: return activeGameFailed
                case ProductV4AppState.LiveGame: return liveGame
                case ProductV4AppState.Sections: return sections
                default: return activeGameWaiting
                }
            }
        }
    }

    // The documents gate over the drawn shell.
    Loader {
        objectName: "legalGate"
        anchors.fill: parent
        active: app.gateOpen
        sourceComponent: RequiredLegalGate {
            controller: shell.controller
            initialCatalog: app.legalCatalog.value
            // The shell stays drawn beneath the sheet.
            background: Component { Item {} }
            onAccepted: app.legalAccepted()
            onExit: app.signOut()
        }
    }

    Loader {
        objectName: "legalFailedLayer"
        anchors.fill: parent
        active: app.legalFailed
        sourceComponent: R4DetailScaffold {
            maxWidth: R4Layout.pageWidth
            R4State {
                objectName: "legalFailedPanel"
                anchors.fill: parent
                icon: "cloud_off"
                title: "Не удалось проверить документы"
                message: "Проверьте соединение и повторите попытку."
                hasAction: true
                onActionTriggered: app.retryLegalCatalog()
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "shellSnack" }

    Component {
        id: activeGameWaiting
        R4DetailScaffold {
            maxWidth: R4Layout.pageWidth
            R4State {
                objectName: "activeGameWaiting"
                anchors.fill: parent
                icon: "sync"
                title: "Восстанавливаем игру"
                message: "Проверяем, есть ли незавершённый турнир."
            }
        }
    }

    Component {
        id: activeGameFailed
        R4DetailScaffold {
            maxWidth: R4Layout.pageWidth
            R4State {
                objectName: "activeGameFailed"
                anchors.fill: parent
                icon: "cloud_off"
                title: "Не удалось проверить активную игру"
                message: "Повторите подключение, чтобы безопасно продолжить."
                hasAction: true
                onActionTriggered: app.retryActiveGame()
            }
        }
    }

    Component {
        id: liveGame
        LiveGameScreen {
            tokenProvider: app.clients.controller
            api: app.clients.gameplay
            launch: app.activeGame
            finishedAction: function() { app.gameFinished() }
            leftAction: function() { app.gameLeft() }
        }
    }

    Component {
        id: sections
        R4Background {
            id: sectionsPage
            objectName: "shellSections"
            readonly property bool wide: width >= R4Layout.desktopBreakpoint

            Item {
                id: frame
                width: sectionsPage.wide ? Math.min(sectionsPage.width, R4Layout.shellMaxWidth) : sectionsPage.width
                height: sectionsPage.height - (sectionsPage.wide ? 0 : bar.height)
                anchors.horizontalCenter: parent.horizontalCenter

                R4DesktopNavigation {
                    id: rail
                    objectName: "desktopNavigation"
                    visible: sectionsPage.wide
                    width: R4Layout.railWidth
                    height: parent.height
                    selected: app.selected
                    onSelect: function(index) { app.select(index) }
                }

                // All four sections live side by side; only the selected one shows.
                StackLayout {
                    objectName: "sectionStack"
                    x: sectionsPage.wide ? rail.width : 0
                    width: parent.width - x
                    height: parent.height
                    currentIndex: app.selected

                    R4Home {
                        clients: app.clients
                        sectionVisible: app.selected === 0
                        canResume: app.canResume
                        onResumeRequested: app.resumeGame()
                        onAllTournamentsRequested: app.select(1)
                        onNotificationsRequested: app.showNotifications()
                    }
                    R4Tournaments {
                        clients: app.clients
                        sectionVisible: app.selected === 1
                    }
                    R4Rating {
                        objectName: "ratingSection"
                        controller: app.clients.controller
                        ratingClient: app.clients.ratings
                    }
                    R4Profile {
                        clients: app.clients
                        sectionVisible: app.selected === 3
                        onNotificationsRequested: app.showNotifications()
                    }
                }
            }

            R4Navigation {
                id: bar
                objectName: "bottomNavigation"
                visible: !sectionsPage.wide
                height: visible ? R4Layout.bottomBarHeight : 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                selected: app.selected
                onSelect: function(index) { app.select(index) }
            }
        }
    }
}
