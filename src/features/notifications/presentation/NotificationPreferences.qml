import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Настройки уведомлений": one switch per (category, channel) pair, each change written at once.
R4DetailScaffold {
    id: page
    objectName: "notificationPreferences"
    property ProductClients clients: null
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Настройки уведомлений" }

    NotificationPreferencesState {
        id: prefs
        objectName: "preferencesState"
        clients: page.clients
    }

    R4State {
        objectName: "preferencesPanel"
        anchors.fill: parent
        visible: prefs.load.shown !== LoadState.Ready
        load: prefs.load
        icon: prefs.load.shown === LoadState.Failed ? "cloud_off" : "radar"
        title: prefs.load.shown === LoadState.Failed ? "Настройки недоступны" : "Загружаем настройки"
        message: prefs.load.shown === LoadState.Failed ? "Не удалось загрузить каналы уведомлений." : ""
    }

    Flickable {
        objectName: "preferencesList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: prefs.load.shown === LoadState.Ready
        contentHeight: column.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            y: 20
            width: parent.width
            spacing: 6

            Text {
                width: parent.width
                text: "Только важное"
                font: ArenaTheme.font(24, 800, -0.3)
                color: ArenaTheme.headlineColor
            }
            Text {
                width: parent.width
                text: "Выберите, какие события и каналы оставить включёнными. Обязательные уведомления нельзя отключить."
                font: ArenaTheme.font(14, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "preferencesError"
                visible: prefs.errorText !== ""
                width: parent.width
                text: prefs.errorText
                font: ArenaTheme.font(14, 600)
                color: ArenaTheme.amber
                wrapMode: Text.WordWrap
                topPadding: 6
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
            R4Section { width: parent.width; title: "Каналы и события" }
            R4Card {
                objectName: "preferencesCard"
                width: parent.width
                height: rows.height + 2 * insets
                insets: 0
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: prefs.model
                        delegate: Item {
                            id: row
                            required property int index
                            required property string title
                            required property string icon
                            required property string channel
                            required property bool switchedOn
                            required property bool mandatory
                            required property bool last
                            width: rows.width
                            height: 72 + (last ? 0 : 1)

                            RowLayout {
                                x: 20
                                width: parent.width - 40
                                height: 72
                                spacing: 16
                                ArenaIcon { name: row.icon; size: 24; color: ArenaTheme.primary }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: row.title
                                        font: ArenaTheme.font(16, 700)
                                        color: ArenaTheme.headlineColor
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        objectName: "preferenceChannel_" + row.index
                                        Layout.fillWidth: true
                                        text: row.channel
                                        font: ArenaTheme.font(13, 400)
                                        color: ArenaTheme.kitSecondaryText
                                        elide: Text.ElideRight
                                    }
                                }
                                // Moves only when the server's answer says so.
                                ArenaSwitch {
                                    objectName: "preferenceSwitch_" + row.index
                                    implicitWidth: 64
                                    checkable: false
                                    checked: row.switchedOn
                                    enabled: !row.mandatory && !prefs.busy
                                    Accessible.name: row.title + ", " + row.channel
                                    onClicked: prefs.toggle(row.index, !row.switchedOn)
                                }
                            }
                            ArenaDivider {
                                visible: !row.last
                                anchors.bottom: parent.bottom
                                x: 20
                                width: parent.width - 40
                            }
                        }
                    }
                }
            }
        }
    }
}
