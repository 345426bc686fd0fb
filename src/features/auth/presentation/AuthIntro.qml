import QtQuick
import Velmora

// The fly-through shown once before the first sign-in card: the bird flies in, the wordmark
// fades in beneath it, then the bird leaves to the right. It takes no input.
Item {
    id: intro
    objectName: "authIntro"

    // Bound by the flow to the window data's "disable animations".
    property bool reducedMotion: false
    signal done()

    R4Background { objectName: "introBackdrop"; anchors.fill: parent }

    AuthIntroTimeline {
        id: timeline
        objectName: "introTimeline"
        view: intro
        availableWidth: intro.width
        reducedMotion: intro.reducedMotion
        onDone: intro.done()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width

        AuthFlitbird {
            id: bird
            objectName: "introBird"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 280
            flying: true
            reducedMotion: intro.reducedMotion
            Accessible.role: Accessible.Graphic
            Accessible.name: accessibleLabel
            transform: [
                Rotation { origin.x: bird.width / 2; origin.y: bird.height / 2; angle: timeline.birdRotation },
                Translate { x: timeline.birdX; y: timeline.birdY }
            ]
            onReady: timeline.birdReady()
        }

        Item { width: 1; height: 24 }

        Column {
            objectName: "introWordmark"
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: timeline.wordmarkOpacity
            spacing: 12

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "ВЕЛЬМОРА"
                color: ArenaTheme.text
                font: ArenaTheme.font(28, 900, 4)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ваш следующий полёт — к победе"
                color: ArenaTheme.text
                font: ArenaTheme.font(16)
            }
        }
    }
}
