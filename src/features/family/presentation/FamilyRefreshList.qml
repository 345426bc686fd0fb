import QtQuick
import Velmora

// A page's scrolling content that reloads its load when pulled down past 70 px; the pull's bar
// stays until that load has finished. The content goes into a column of the given margin.
Flickable {
    id: root
    required property LoadState load
    property real margin: 20
    default property alias content: column.data
    property bool pulled: false

    contentHeight: column.implicitHeight + 2 * margin
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    onDragEnded: {
        if (contentY < -70) {
            pulled = true
            load.reload()
        }
    }
    Connections {
        target: root.load
        function onChanged() { if (!root.load.loading) root.pulled = false }
    }

    ArenaProgressBar {
        objectName: "pullIndicator"
        x: root.margin
        y: 4
        width: root.width - 2 * root.margin
        visible: root.pulled && root.load.loading
        indeterminate: true
    }

    Column {
        id: column
        x: root.margin
        y: root.margin
        width: root.width - 2 * root.margin
        spacing: 12
    }
}
