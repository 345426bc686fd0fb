import QtQuick
import Velmora

// The sign-in card's brand mark: the landing bird over the wordmark.
Column {
    id: mark
    objectName: "brandMark"
    property bool reducedMotion: false
    spacing: 6
    Accessible.role: Accessible.Graphic
    Accessible.name: "Вельмора"

    AuthBrandLanding {
        anchors.horizontalCenter: parent.horizontalCenter
        reducedMotion: mark.reducedMotion
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "ВЕЛЬМОРА"
        color: ArenaTheme.text
        font: ArenaTheme.font(12, 900, 3.2)
        Accessible.ignored: true
    }
}
