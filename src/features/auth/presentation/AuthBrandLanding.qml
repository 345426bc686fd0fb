import QtQuick
import Velmora

// The bird landing into the sign-in card's brand mark: in from one window width to the left and
// 75 higher, a quarter larger and tilted, settling over 1100 ms; then its wings stop.
Item {
    id: landing
    objectName: "authBrandLanding"
    width: 190
    height: 150

    property bool reducedMotion: false

    AuthLandingTimeline {
        id: timeline
        objectName: "landingTimeline"
        view: landing
        windowWidth: landing.Window.width
        reducedMotion: landing.reducedMotion
    }

    AuthFlitbird {
        id: bird
        objectName: "landingBird"
        anchors.centerIn: parent
        size: 150
        flying: !timeline.completed
        reducedMotion: landing.reducedMotion
        Accessible.role: Accessible.Graphic
        Accessible.name: accessibleLabel
        transform: [
            Scale {
                origin.x: bird.width / 2; origin.y: bird.height / 2
                xScale: timeline.birdScale; yScale: timeline.birdScale
            },
            Rotation { origin.x: bird.width / 2; origin.y: bird.height / 2; angle: timeline.birdRotation },
            Translate { x: timeline.birdX; y: timeline.birdY }
        ]
        onReady: timeline.birdReady()
    }
}
