import QtQuick
import Velmora

// A detail page: the backdrop, an optional title bar, and the body in the desktop column.
R4Background {
    id: root
    property Component appBar: null
    property real maxWidth: R4Layout.pageWidth
    default property alias body: content.content

    Loader {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        sourceComponent: root.appBar
        active: root.appBar !== null
    }

    R4DesktopContent {
        id: content
        objectName: "scaffoldContent"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.active ? bar.bottom : parent.top
        anchors.bottom: parent.bottom
        maxWidth: root.maxWidth
    }
}
