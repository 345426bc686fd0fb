import QtQuick
import Velmora

// The width limiter: at 960 and wider the children stand in a centred column maxWidth wide.
Item {
    id: root
    property real maxWidth: R4Layout.pageWidth
    default property alias content: column.data

    Item {
        id: column
        objectName: "desktopColumn"
        width: R4Layout.desktopContentWidth(root.width, root.maxWidth)
        height: root.height
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
