pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora

// The grid of the question package: a row per topic with its questions as cells coloured by
// status. Reads the game state's "progress"; draws nothing without it.
Item {
    id: root
    objectName: "gamePackageProgress"
    // The game state document as read.
    property var state
    property bool compact: false
    readonly property alias progressState: gridState
    readonly property real windowHeight: Window.height

    implicitWidth: 480
    implicitHeight: gridState.hasItems ? column.implicitHeight : 0
    visible: gridState.hasItems

    GamePackageProgressState {
        id: gridState
        state: root.state === undefined ? null : root.state // qmllint disable type
        compact: root.compact
        availableWidth: root.width
        windowHeight: root.windowHeight
    }

    // One question: its mark and worth in the status colour.
    component Cell: Rectangle {
        id: cell
        required property var item
        property bool compact: false
        radius: 5
        color: Qt.rgba(item.color.r, item.color.g, item.color.b, item.fillOpacity)
        border.width: 1
        border.color: Qt.rgba(item.color.r, item.color.g, item.color.b, item.borderOpacity)
        Accessible.role: Accessible.StaticText
        Accessible.name: item.accessibleName

        Text {
            anchors.fill: parent
            anchors.margins: 2
            text: cell.item.mark === "" ? cell.item.value : cell.item.mark + "\u2009" + cell.item.value
            font: ArenaTheme.font(cell.compact ? 11 : 12, 800)
            color: cell.item.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.Fit
            minimumPixelSize: 6
            Accessible.ignored: true
        }
        HoverHandler { id: cellHover }
        ArenaToolTip { visible: cellHover.hovered; text: cell.item.toolTip }
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            ArenaIcon {
                name: "grid_view"
                size: 18
                color: ArenaTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: gridState.title
                font: ArenaTheme.font(root.compact ? 13 : 14, 800)
                color: ArenaTheme.text
            }
            Text {
                objectName: "packageProgressCount"
                anchors.verticalCenter: parent.verticalCenter
                text: gridState.countText
                font: ArenaTheme.font(root.compact ? 12 : 13, 700)
                color: ArenaTheme.muted
            }
        }

        ListView {
            id: grid
            objectName: "packageProgressGrid"
            width: parent.width
            height: gridState.gridHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: gridState.topics
            delegate: Item {
                id: topicRow
                required property int index
                required property string topic
                required property var cells
                objectName: "packageTopic_" + index
                width: ListView.view.width
                height: gridState.rowHeight

                Text {
                    id: topicLabel
                    width: gridState.labelWidth
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: topicRow.topic
                    font: ArenaTheme.font(root.compact ? 11 : 12, 700)
                    color: ArenaTheme.label
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Row {
                    x: gridState.labelWidth
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: gridState.gap
                    Repeater {
                        model: topicRow.cells
                        Cell {
                            required property var modelData
                            item: modelData
                            compact: root.compact
                            width: gridState.cellWidth
                            height: gridState.cellHeight
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }

        ArenaDivider { width: parent.width }
    }
}
