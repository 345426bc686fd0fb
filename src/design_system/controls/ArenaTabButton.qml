import QtQuick
import QtQuick.Templates as T
import Velmora

// One tab of ArenaTabBar: its label, and the mint indicator under the selected one.
T.TabButton {
    id: control
    // Return and Enter choose a focused one, as Space does (the chosen one stays chosen).
    Keys.onReturnPressed: { if (!checked) toggle(); clicked() }
    Keys.onEnterPressed: { if (!checked) toggle(); clicked() }

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 46
    leftPadding: 16
    rightPadding: 16
    font: ArenaTheme.tabLabel
    Accessible.name: text

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.checked ? ArenaTheme.text : ArenaTheme.muted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {
        Rectangle {
            objectName: "tabIndicator"
            visible: control.checked
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            radius: 1.5
            color: ArenaTheme.primary
        }
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
    }
}
