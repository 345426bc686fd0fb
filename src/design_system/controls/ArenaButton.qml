import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's button: filled mint on ink, or outlined (mint text, a blue 40 % border); a danger
// button is filled in the error red.
T.Button {
    id: control
    // Return and Enter press a focused button, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    property bool outlined: false
    property bool danger: false
    property string iconName

    implicitWidth: Math.max(48, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topPadding: 13
    bottomPadding: 13
    spacing: 8
    font: ArenaTheme.font(14, outlined ? 800 : 900, 0.2)

    readonly property color foreground: !enabled ? ArenaTheme.muted
                                       : outlined ? ArenaTheme.primary : danger ? "white" : ArenaTheme.onPrimary

    // The row is centred in whatever width the button is given.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: control.spacing
            ArenaIcon {
                visible: control.iconName !== ""
                name: control.iconName
                size: 18
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                font: control.font
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        ArenaFocusRing { control: control; controlRadius: ArenaTheme.radiusSmall }
        color: control.outlined ? "transparent"
                                : !control.enabled ? ArenaTheme.raisedSurface
                                : control.danger ? ArenaTheme.error : ArenaTheme.primary
        border.width: control.outlined ? 1 : 0
        border.color: ArenaTheme.outlinedBorder
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: ArenaTheme.primary
            opacity: control.down ? 0.12 : (control.visualFocus ? 0.22 : (control.hovered ? 0.06 : 0))
            visible: control.enabled
        }
    }
}
