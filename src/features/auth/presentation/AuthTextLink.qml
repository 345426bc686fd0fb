import QtQuick
import QtQuick.Templates as T
import Velmora

// A text link of the sign-in cards.
T.AbstractButton {
    id: control
    implicitWidth: implicitContentWidth + 16
    implicitHeight: 36
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.role: Accessible.Link
    Accessible.name: text

    contentItem: Text {
        text: control.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: ArenaTheme.primary
        font: ArenaTheme.font(14, 700)
        opacity: control.down ? 0.7 : 1
    }
    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: ArenaTheme.primary
            opacity: control.visualFocus ? 0.14 : (control.hovered ? 0.06 : 0)
        }
        ArenaFocusRing { control: control; controlRadius: 10 }
    }
}
