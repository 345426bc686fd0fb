import QtQuick
import QtQuick.Templates as T
import Velmora

// The question before the family link ends: "Отключить" answers true, "Отмена" false; a press
// outside or escape closes it without an answer.
ArenaDialog {
    id: dialog
    objectName: "unlinkChildDialog"
    signal answered(var value)

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    width: Math.max(320, Math.min(460, parent ? parent.width - 48 : 460))

    footer: Row {
        spacing: 10
        layoutDirection: Qt.RightToLeft
        padding: 24
        topPadding: 8
        ArenaButton {
            objectName: "unlinkConfirm"
            text: "Отключить"
            danger: true
            onClicked: dialog.answered(true)
        }
        ArenaButton {
            objectName: "unlinkCancel"
            text: "Отмена"
            outlined: true
            onClicked: dialog.answered(false)
        }
    }
}
