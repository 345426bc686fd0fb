import QtQuick
import QtQuick.Templates as T
import Velmora

// A yes-or-no question of the legal screens. answered(true) only on the yes button; any other
// way of closing counts as no and answers nothing.
ArenaDialog {
    id: dialog
    property string noLabel
    property string yesLabel
    signal answered(bool yes)

    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    // Never narrower than its buttons, also while the page is still being laid out.
    width: Math.max(320, Math.min(460, parent ? parent.width - 48 : 460))

    footer: Row {
        spacing: 10
        layoutDirection: Qt.RightToLeft
        padding: 24
        topPadding: 8
        ArenaButton {
            objectName: "questionYes"
            text: dialog.yesLabel
            onClicked: { dialog.close(); dialog.answered(true) }
        }
        ArenaButton {
            objectName: "questionNo"
            text: dialog.noLabel
            outlined: true
            onClicked: dialog.close()
        }
    }
}
