import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Уведомления": the player's notifications in the server's order. A tapped one is marked read
// and handed to the shell's destination router.
R4DetailScaffold {
    id: page
    objectName: "notificationInbox"
    property ProductClients clients: null
    // The shell whose router opens a tapped notification's destination.
    property ProductV4AppState router: null
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar {
        title: "Уведомления"
        actions: [
            R4RoundIcon {
                objectName: "inboxSettings"
                icon: "tune"
                Accessible.name: "Настройки"
                onTriggered: Navigator.push(preferencesPage, { clients: page.clients })
            },
            R4RoundIcon {
                objectName: "inboxReadAll"
                icon: "done_all"
                Accessible.name: "Отметить все прочитанными"
                active: !inbox.busy
                onTriggered: inbox.readAll()
            }
        ]
    }

    Component { id: preferencesPage; NotificationPreferences {} }

    NotificationInboxState {
        id: inbox
        objectName: "inboxState"
        clients: page.clients
        router: page.router
        onShowError: function(text) { snack.show(text) }
    }

    R4State {
        objectName: "inboxPanel"
        anchors.fill: parent
        visible: inbox.load.shown !== LoadState.Ready || inbox.empty
        load: inbox.load
        icon: inbox.load.shown === LoadState.Failed ? "cloud_off" : "radar"
        image: inbox.load.shown === LoadState.Ready ? R4Layout.emptyArenaPicture : ""
        title: inbox.load.shown === LoadState.Failed ? "Уведомления временно недоступны"
             : inbox.load.shown === LoadState.Ready ? "Новых уведомлений нет" : "Загружаем уведомления"
        message: inbox.load.shown === LoadState.Ready ? "Важные события турниров появятся здесь" : ""
    }

    Flickable {
        objectName: "inboxList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: inbox.load.shown === LoadState.Ready && !inbox.empty
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            y: 20
            width: parent.width
            spacing: 6

            Text {
                objectName: "inboxHeading"
                width: parent.width
                text: inbox.heading
                font: ArenaTheme.font(24, 800, -0.3)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                text: "Турниры, результаты и важное для вашего аккаунта."
                font: ArenaTheme.font(14, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
                bottomPadding: 14
            }
            R4Card {
                width: parent.width
                height: rows.height + 2 * insets
                insets: 0
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: inbox.model
                        delegate: NotificationRow {
                            width: rows.width
                            tappable: !inbox.busy
                            onTapped: inbox.open(index)
                        }
                    }
                }
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "inboxSnack" }
}
