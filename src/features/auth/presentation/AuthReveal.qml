import QtQuick
import Velmora

// The entrance of a sign-in card's fields: they fade in while rising 24 into place, once, when
// first shown. New content does not restart it.
Item {
    id: reveal
    objectName: "authReveal"

    default property alias child: holder.data
    property bool reducedMotion: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    AuthRevealTimeline {
        id: entrance
        objectName: "revealTimeline"
        reducedMotion: reveal.reducedMotion
    }

    Item {
        id: holder
        objectName: "revealHolder"
        width: reveal.width
        height: reveal.height
        opacity: entrance.opacity
        transform: Translate { y: entrance.offsetY }
    }
}
