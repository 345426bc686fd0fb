import QtQuick
import Velmora

// A card: the surface with radius 22 and a border (white 70 % and 1.5 px in high contrast),
// the content padded by insets and clipped to the rounded shape. A tappable card shows the
// ink ripple on a press and emits tapped().
Rectangle {
    id: root
    property color borderColor: ArenaTheme.line
    property real insets: 18
    property bool tappable: false
    signal tapped()
    default property alias content: holder.data
    // Content this close to the edge can reach the rounded corners: it is drawn through the
    // rounded clip. Further in, the padded rectangle lies inside the shape and a plain clip is exact.
    readonly property bool roundClip: R4Layout.cardNeedsRoundClip(insets, radius)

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
    Behavior on border.color { enabled: !ArenaWindowMedia.disableAnimations; ColorAnimation { duration: 200 } }
    Behavior on border.width { enabled: !ArenaWindowMedia.disableAnimations; NumberAnimation { duration: 200 } }

    Item {
        id: contentLayer
        anchors.fill: parent
        clip: !root.roundClip
        // The surface is drawn again inside the layer: the software renderer fills a layer's
        // uncovered pixels with black, not with transparency.
        Rectangle {
            anchors.fill: parent
            visible: root.roundClip
            color: root.color
        }
        R4InkRipple {
            id: ripple
            objectName: "cardRipple"
            anchors.fill: parent
            cornerRadius: root.radius
            color: ArenaTheme.splash
            visible: root.tappable
            reducedMotion: ArenaWindowMedia.disableAnimations
        }
        Item {
            id: holder
            anchors.fill: parent
            anchors.margins: root.insets
        }
    }
    ShaderEffectSource {
        id: contentSource
        anchors.fill: parent
        sourceItem: root.roundClip ? contentLayer : null
        hideSource: root.roundClip
        textureMirroring: ShaderEffectSource.NoMirroring
        visible: false
    }
    R4RoundClip {
        objectName: "cardClip"
        anchors.fill: parent
        visible: root.roundClip
        source: root.roundClip ? contentSource : null
        radius: root.radius
    }

    // The outline over the content, so that full-bleed content does not hide it.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.color: root.border.color
        border.width: root.border.width
    }

    // A tappable card is reached with Tab, and Return, Enter or Space runs it.
    activeFocusOnTab: tappable
    function pressFromKeyboard() {
        ripple.press(Qt.point(width / 2, height / 2))
        ripple.release()
        tapped()
    }
    Keys.onReturnPressed: pressFromKeyboard()
    Keys.onEnterPressed: pressFromKeyboard()
    Keys.onSpacePressed: pressFromKeyboard()
    Accessible.role: tappable ? Accessible.Button : Accessible.Pane
    ArenaFocusRing {
        controlRadius: root.radius
        shown: root.activeFocus && root.tappable
    }

    TapHandler {
        id: tap
        enabled: root.tappable
        onPressedChanged: pressed ? ripple.press(point.position) : ripple.release()
        onTapped: root.tapped()
    }
    HoverHandler { id: hover; enabled: root.tappable; cursorShape: Qt.PointingHandCursor }
}
