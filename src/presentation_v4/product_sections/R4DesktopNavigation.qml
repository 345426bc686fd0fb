pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The side rail of wide windows: the brand, the four sections and the footer.
Item {
    id: rail
    property int selected: 0
    signal select(int index)
    implicitWidth: R4Layout.railWidth

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6

        RowLayout {
            Layout.bottomMargin: 18
            spacing: 10
            R4Sprite {}
            Text {
                text: "ВЕЛЬМОРА"
                font: ArenaTheme.font(17, 900, 1.2)
                color: ArenaTheme.headlineColor
            }
        }

        Repeater {
            model: ProductLabels.sections
            T.AbstractButton {
                id: item
                required property int index
                required property var modelData
                readonly property bool current: rail.selected === index
                objectName: "railItem_" + index
                Layout.fillWidth: true
                implicitHeight: 48
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: current
                onClicked: rail.select(index)
                contentItem: Row {
                    leftPadding: 14
                    spacing: 12
                    R4NavIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: item.modelData.icon
                        outlinedName: item.modelData.outlinedIcon
                        filled: item.current
                        tint: item.current ? ArenaTheme.primary : ArenaTheme.kitSecondaryText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.modelData.label
                        font: ArenaTheme.font(14, item.current ? 800 : 600)
                        color: item.current ? ArenaTheme.primary : ArenaTheme.text
                    }
                }
                background: Rectangle {
                    radius: ArenaTheme.radiusSmall
                    color: item.current ? Qt.rgba(ArenaTheme.primary.r, ArenaTheme.primary.g, ArenaTheme.primary.b, 0.12)
                                        : item.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
                    border.width: 1
                    border.color: item.current ? Qt.rgba(ArenaTheme.primary.r, ArenaTheme.primary.g, ArenaTheme.primary.b, 0.45)
                                               : "transparent"
                    Behavior on color { enabled: !ArenaWindowMedia.disableAnimations; ColorAnimation { duration: 200 } }
                    Behavior on border.color { enabled: !ArenaWindowMedia.disableAnimations; ColorAnimation { duration: 200 } }
                }
            }
        }

        Item { Layout.fillHeight: true }

        Text {
            text: "QA · WINDOWS"
            font: ArenaTheme.font(11, 700, 1)
            color: ArenaTheme.muted
        }
    }
}
