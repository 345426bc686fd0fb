import QtQuick
import QtQuick.Templates as T
import Velmora

// A text button of the family pages: an optional icon and mint text without a frame.
T.Button {
    id: control
    property string iconName
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, row.implicitHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    readonly property color foreground: enabled ? ArenaTheme.primary : ArenaTheme.muted

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ArenaIcon {
                visible: control.iconName !== ""
                name: control.iconName
                size: 20
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                font: ArenaTheme.font(15, 800)
                color: control.foreground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: 12
        color: control.hovered ? ArenaTheme.raisedSurface : "transparent"
    }
    ArenaFocusRing { control: control }
}
