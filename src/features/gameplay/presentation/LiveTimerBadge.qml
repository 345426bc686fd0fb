pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The answer countdown: a pill with the seconds, red and announced from 10 s down.
Rectangle {
    id: root
    property int seconds: 0
    readonly property bool alert: seconds <= 10
    readonly property color tone: alert ? "#FF4F78" : "#9BF5D0"

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 30
    radius: height / 2
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.16)
    border.color: tone
    border.width: 1
    Accessible.role: Accessible.StaticText
    Accessible.name: "Осталось " + seconds + " секунд"

    Row {
        id: label
        anchors.centerIn: parent
        // Fixed-width digit cells keep the pill from jittering while it counts.
        Repeater {
            model: String(root.seconds).split("")
            Text {
                required property string modelData
                width: 10
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                font: ArenaTheme.font(15, 800)
                color: root.tone
            }
        }
        Text { text: "с"; font: ArenaTheme.font(15, 800); color: root.tone; leftPadding: 2 }
    }
    Announcer {
        target: root.alert ? root : null
        text: root.alert ? root.Accessible.name : ""
    }
}
