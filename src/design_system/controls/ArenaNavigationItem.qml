import QtQuick
import QtQuick.Templates as T
import Velmora

// One destination of the navigation bar: an icon over a short label; the selected one has the
// mint indicator behind its icon.
T.TabButton {
    id: control
    property string iconName
    // Return and Enter choose a focused one, as Space does (the chosen one stays chosen).
    Keys.onReturnPressed: { if (!checked) toggle(); clicked() }
    Keys.onEnterPressed: { if (!checked) toggle(); clicked() }

    implicitWidth: Math.max(72, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: ArenaTheme.navigationBarHeight
    padding: 6
    font: checked ? ArenaTheme.navigationSelectedLabel : ArenaTheme.navigationLabel
    Accessible.name: text

    contentItem: Column {
        spacing: 4
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 30
            Rectangle {
                objectName: "navigationIndicator"
                anchors.centerIn: parent
                width: control.checked ? parent.width : 0
                height: parent.height
                radius: height / 2
                color: ArenaTheme.navigationIndicator
                Behavior on width { enabled: !ArenaWindowMedia.disableAnimations; NumberAnimation { duration: 160 } }
            }
            ArenaIcon {
                anchors.centerIn: parent
                name: control.iconName
                size: 22
                color: control.checked ? ArenaTheme.primary : ArenaTheme.muted
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: control.text
            font: control.font
            color: control.checked ? ArenaTheme.text : ArenaTheme.muted
        }
    }
    background: Item {
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
    }
}
