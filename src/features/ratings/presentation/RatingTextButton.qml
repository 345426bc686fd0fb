import QtQuick
import QtQuick.Templates as T
import Velmora

// Lint: a control's content is made at once rather than deferred, its parts reached by id.
// qmllint disable deferred-property-id

// A text button of the rating pages: mint text without a frame.
T.Button {
    id: control
    property color textColor: ArenaTheme.primary
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(36, label.implicitHeight + topPadding + bottomPadding)
    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    bottomPadding: 8
    contentItem: Text {
        id: label
        text: control.text
        font: ArenaTheme.font(14, 800)
        color: control.enabled ? control.textColor : ArenaTheme.muted
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: ArenaTheme.primary
        opacity: control.down ? 0.12 : (control.hovered ? 0.06 : 0)
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
