import QtQuick
import Velmora

// The popup controls opened over a page: a dialog, a tooltip and a snack bar, or a bottom sheet.
R4Background {
    id: root
    width: 1280
    height: 820
    property bool sheet: false

    R4DesktopContent {
        anchors.fill: parent
        R4Page {
            anchors.fill: parent
            title: "Настройки"
            actions: [ R4RoundIcon { id: help; icon: "help_outline" } ]
            Column {
                width: parent.width
                spacing: 4
                R4Section { width: parent.width; title: "Оформление" }
                ArenaSwitch { width: parent.width; text: "Меньше движения"; checked: true }
                ArenaSwitch { width: parent.width; text: "Высокий контраст" }
            }
        }
    }

    ArenaToolTip {
        parent: help
        visible: !root.sheet
        text: "Справка по настройкам"
        delay: 0
    }

    ArenaDialog {
        objectName: "dialog"
        visible: !root.sheet
        title: "Выйти из аккаунта?"
        message: "На этом устройстве придётся войти заново. Ваши результаты сохранятся."
        footer: Row {
            spacing: 10
            layoutDirection: Qt.RightToLeft
            padding: 24
            topPadding: 4
            ArenaButton { text: "Выйти" }
            ArenaButton { text: "Отмена"; outlined: true; Component.onCompleted: forceActiveFocus(Qt.TabFocusReason) }
        }
    }

    ArenaSnackBar {
        id: snack
        objectName: "snack"
    }
    Timer {
        running: !root.sheet
        interval: 1
        onTriggered: snack.show("Настройки сохранены")
    }

    ArenaSheet {
        objectName: "sheet"
        visible: root.sheet
        height: 300
        Column {
            width: parent.width
            spacing: 6
            Text { text: "Сортировка"; font: ArenaTheme.font(21, 800); color: ArenaTheme.headlineColor }
            ArenaRadioRow { width: parent.width; text: "Сначала ближайшие"; checked: true }
            ArenaRadioRow { width: parent.width; text: "Сначала новые"; subtitle: "По дате публикации" }
            ArenaCheckBox { text: "Только бесплатные" }
        }
    }
}
