pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Velmora

// The lobby's countdown ring: a turning colour ring around the time left until the start (on the
// local clock) and the participant count.
Item {
    id: root
    property var startAt
    property int registered: 0
    property var capacity
    property real diameter: 224
    // The ring's own threshold for its text sizes.
    readonly property bool tall: (Window.height > 0 ? Window.height : height) >= 760
    readonly property alias countdown: countdown

    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.role: Accessible.StaticText
    Accessible.name: countdown.accessibleLabel

    LobbyCountdownState {
        id: countdown
        startAt: root.startAt
        registered: root.registered
        capacity: root.capacity
    }

    Shape {
        id: ring
        objectName: "countdownRing"
        anchors.centerIn: parent
        width: root.diameter
        height: root.diameter
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillGradient: ConicalGradient {
                centerX: root.diameter / 2
                centerY: root.diameter / 2
                angle: 90
                GradientStop { position: 0.0; color: ArenaTheme.amber }
                GradientStop { position: 0.2; color: R4Layout.favoritePink }
                GradientStop { position: 0.4; color: ArenaTheme.lilac }
                GradientStop { position: 0.6; color: ArenaTheme.sky }
                GradientStop { position: 0.8; color: ArenaTheme.primary }
                GradientStop { position: 1.0; color: ArenaTheme.amber }
            }
            PathAngleArc {
                centerX: root.diameter / 2
                centerY: root.diameter / 2
                radiusX: root.diameter / 2
                radiusY: root.diameter / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        RotationAnimator on rotation {
            objectName: "countdownMotion"
            from: 0
            to: 360
            duration: 12000
            loops: Animation.Infinite
            running: !ArenaWindowMedia.disableAnimations
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: root.diameter - 12
        height: width
        radius: width / 2
        color: R4Layout.countdownDisc
    }

    Column {
        anchors.centerIn: parent
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ожидаем начала"
            font: ArenaTheme.font(root.tall ? 13 : 11, 700)
            color: ArenaTheme.primary
        }
        Item { width: 1; height: root.tall ? 5 : 3 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ДО НАЧАЛА"
            font: ArenaTheme.font(root.tall ? 11 : 10, 500, 1.5)
            color: ArenaTheme.kitSecondaryText
        }
        Item { width: 1; height: root.tall ? 8 : 5 }
        // Fixed-width digit cells, so that the text does not shift while the digits change.
        Row {
            objectName: "countdownTime"
            readonly property string text: countdown.timeText
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: countdown.timeText.split("")
                Text {
                    required property string modelData
                    width: modelData === ":" ? implicitWidth : digitWidth.advanceWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font: ArenaTheme.font(root.tall ? 31 : 27, 800)
                    color: ArenaTheme.text
                }
            }
            TextMetrics { id: digitWidth; text: "0"; font: ArenaTheme.font(root.tall ? 31 : 27, 800) }
        }
        Item { width: 1; height: root.tall ? 9 : 6 }
        Text {
            objectName: "countdownCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: countdown.countText
            font: ArenaTheme.font(root.tall ? 17 : 15, 800)
            color: ArenaTheme.text
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "участников"
            font: ArenaTheme.font(root.tall ? 13 : 11, 500)
            color: ArenaTheme.kitSecondaryText
        }
    }
}
