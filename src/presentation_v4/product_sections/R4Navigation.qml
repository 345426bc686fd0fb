pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora

// The bottom bar of narrow windows: four equal items, an icon over a one-line label.
Rectangle {
    id: bar
    property int selected: 0
    signal select(int index)
    implicitHeight: R4Layout.bottomBarHeight
    color: ArenaTheme.surface

    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: ArenaTheme.line }

    Row {
        anchors.fill: parent
        Repeater {
            model: ProductLabels.sections
            T.AbstractButton {
                id: item
                required property int index
                required property var modelData
                readonly property bool current: bar.selected === index
                readonly property color tint: current ? ArenaTheme.primary : ArenaTheme.kitSecondaryText
                objectName: "barItem_" + index
                width: bar.width / 4
                height: bar.height
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: current
                onClicked: bar.select(index)
                contentItem: Column {
                    topPadding: 8
                    spacing: 3
                    R4NavIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 22
                        name: item.modelData.icon
                        outlinedName: item.modelData.outlinedIcon
                        filled: item.current
                        tint: item.tint
                    }
                    Text {
                        width: item.width
                        text: item.modelData.label
                        font: ArenaTheme.font(11, 700)
                        color: item.tint
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        Behavior on color { enabled: !ArenaWindowMedia.disableAnimations; ColorAnimation { duration: 180 } }
                    }
                }
                background: Item {}
            }
        }
    }
}
