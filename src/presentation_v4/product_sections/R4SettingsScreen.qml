import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// "Настройки": the way to the notification preferences, the display switches with "Сохранить",
// the way back to the sign-in screen and the account deletion request.
R4DetailScaffold {
    id: page
    objectName: "settingsScreen"
    property ProductClients clients: null
    // The profile answer's "settings" map.
    property var settings: ({})
    readonly property SettingsScreenState screenState: screen
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Настройки" }

    SettingsScreenState {
        id: screen
        objectName: "settingsState"
        clients: page.clients
        settings: page.settings || ({})
        onSnack: function(text) { snack.show(text) }
    }

    Component { id: notificationPreferences; NotificationPreferences {} }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 10

            R4Section { title: "Уведомления"; Layout.fillWidth: true }
            R4LinkCard {
                objectName: "settingsNotifications"
                Layout.fillWidth: true
                icon: "notifications_none"
                title: "Настроить уведомления"
                subtitle: "Турниры, результаты, безопасность и новости"
                tappable: true
                onTapped: Navigator.push(notificationPreferences, {"clients": page.clients})
            }

            R4Section { title: "Отображение"; Layout.fillWidth: true }
            R4Card {
                Layout.fillWidth: true
                insets: 12
                implicitHeight: switches.implicitHeight + 2 * insets
                Column {
                    id: switches
                    width: parent.width
                    ArenaSwitch {
                        objectName: "settingsReducedMotion"
                        width: parent.width
                        text: "Уменьшить анимацию"
                        checked: screen.reducedMotion
                        onToggled: screen.reducedMotion = checked
                    }
                    ArenaDivider { width: parent.width }
                    ArenaSwitch {
                        objectName: "settingsHighContrast"
                        width: parent.width
                        text: "Повышенный контраст"
                        checked: screen.highContrast
                        onToggled: screen.highContrast = checked
                    }
                    ArenaDivider { width: parent.width }
                    RowLayout {
                        width: parent.width
                        height: 48
                        Text {
                            Layout.leftMargin: 6
                            Layout.fillWidth: true
                            text: "Язык"
                            font: ArenaTheme.bodyLarge
                            color: ArenaTheme.text
                        }
                        Text {
                            Layout.rightMargin: 6
                            text: "Русский"
                            font: ArenaTheme.font(15, 600)
                            color: ArenaTheme.muted
                        }
                    }
                }
            }

            R4Action {
                objectName: "settingsSave"
                Layout.fillWidth: true
                Layout.topMargin: 6
                label: screen.saveText
                icon: "arrow_forward"
                active: !screen.saving
                onTriggered: screen.startSave()
            }

            R4Section { title: "Учётная запись"; Layout.fillWidth: true }
            R4LinkCard {
                objectName: "settingsSignOut"
                Layout.fillWidth: true
                icon: "logout"
                title: "Выйти на экран входа"
                subtitle: "Регистрация, гостевой режим или вход родителя и ребёнка"
                trailing: ""
                tappable: true
                onTapped: screen.signOut()
            }

            R4Section { title: "Аккаунт"; Layout.fillWidth: true }
            R4LinkCard {
                objectName: "settingsDelete"
                Layout.fillWidth: true
                danger: true
                icon: "delete_outline"
                title: "Запросить удаление аккаунта"
                subtitle: "Необратимое удаление выполняется после проверки"
                tappable: !screen.deleting
                onTapped: {
                    if (screen.mayAskDeletion())
                        deleteDialog.open()
                }
            }
        }
    }

    ArenaDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: T.Overlay.overlay
        title: "Удалить аккаунт?"
        message: "Запрос передаётся оператору и обрабатывается по политике хранения данных."
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        footer: Row {
            spacing: 10
            layoutDirection: Qt.RightToLeft
            padding: 24
            topPadding: 4
            ArenaButton {
                objectName: "deleteConfirm"
                text: "Отправить запрос"
                danger: true
                onClicked: { deleteDialog.close(); screen.confirmDeletion() }
            }
            ArenaButton {
                objectName: "deleteCancel"
                text: "Отмена"
                outlined: true
                onClicked: deleteDialog.close()
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "settingsSnack" }
}
