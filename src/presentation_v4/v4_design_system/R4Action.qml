import QtQuick
import QtQuick.Templates as T
import Velmora

// The main full-width button: a blue-to-violet gradient (energetic: orange to green); flat and
// disabled when not active. A click emits triggered().
Item {
    id: root
    property string label
    property string icon
    property bool energetic: false
    property bool large: false
    property bool active: true
    signal triggered()

    implicitWidth: 240
    implicitHeight: large ? 64 : 50

    Rectangle {
        objectName: "r4ActionFlat"
        anchors.fill: parent
        radius: 15
        color: ArenaTheme.raisedSurface
        visible: !root.active
    }
    Rectangle {
        objectName: "r4ActionCalm"
        anchors.fill: parent
        radius: 15
        visible: root.active && !root.energetic
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: R4Layout.actionColors[0] }
            GradientStop { position: 1; color: R4Layout.actionColors[1] }
        }
    }
    Rectangle {
        objectName: "r4ActionEnergetic"
        anchors.fill: parent
        radius: 15
        visible: root.active && root.energetic
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: R4Layout.energeticActionColors[0] }
            GradientStop { position: 0.4; color: R4Layout.energeticActionColors[1] }
            GradientStop { position: 0.8; color: R4Layout.energeticActionColors[2] }
            GradientStop { position: 1; color: R4Layout.energeticActionColors[3] }
        }
    }

    T.Button {
        id: button
        objectName: "r4ActionButton"
        anchors.fill: parent
        enabled: root.active
        text: root.label
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        onClicked: root.triggered()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Accessible.name: root.label

        readonly property color foreground: enabled ? "white" : ArenaTheme.muted

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8
                ArenaIcon {
                    visible: root.icon !== ""
                    name: root.icon
                    size: 20
                    color: button.foreground
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "r4ActionLabel"
                    text: root.label
                    font: ArenaTheme.font(root.large ? 16 : 14, 800)
                    color: button.foreground
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 13
                color: "white"
                opacity: button.down ? 0.14 : (button.visualFocus ? 0.2 : (button.hovered ? 0.07 : 0))
            }
            ArenaFocusRing { control: button; controlRadius: 15 }
        }
    }
}
