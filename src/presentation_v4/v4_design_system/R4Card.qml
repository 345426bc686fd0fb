import QtQuick
import Velmora

// A card: the surface with radius 22 and a border (white 70 % and 1.5 px in high contrast),
// the content padded by insets. A tappable card emits tapped().
Rectangle {
    id: root
    property color borderColor: ArenaTheme.line
    property real insets: 18
    property bool tappable: false
    signal tapped()
    default property alias content: holder.data

    // From the content's implicit size, so that content filling the card does not loop.
    implicitWidth: {
        let w = 0
        for (let i = 0; i < holder.children.length; ++i)
            w = Math.max(w, holder.children[i].implicitWidth)
        return w + 2 * insets
    }
    implicitHeight: {
        let h = 0
        for (let i = 0; i < holder.children.length; ++i)
            h = Math.max(h, holder.children[i].implicitHeight)
        return h + 2 * insets
    }
    radius: ArenaTheme.radiusCard
    color: ArenaTheme.surface
    border.color: R4Layout.cardBorderColor(borderColor, ArenaWindowMedia.highContrast)
    border.width: R4Layout.cardBorderWidth(ArenaWindowMedia.highContrast)
    clip: true
    Behavior on border.color { enabled: !ArenaWindowMedia.disableAnimations; ColorAnimation { duration: 200 } }
    Behavior on border.width { enabled: !ArenaWindowMedia.disableAnimations; NumberAnimation { duration: 200 } }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.insets
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: ArenaTheme.primary
        opacity: tap.pressed ? 0.12 : (hover.hovered && root.tappable ? 0.04 : 0)
        visible: root.tappable
    }
    TapHandler {
        id: tap
        enabled: root.tappable
        onTapped: root.tapped()
    }
    HoverHandler { id: hover; enabled: root.tappable; cursorShape: Qt.PointingHandCursor }
}
