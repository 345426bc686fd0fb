import QtQuick
import Velmora

// The version gate's retry and update pages.
R4DetailScaffold {
    id: root
    objectName: "versionStatePage"
    property var delegate: null
    maxWidth: 920

    R4State {
        anchors.fill: parent
        icon: root.delegate ? root.delegate.icon : ""
        title: root.delegate ? root.delegate.title : ""
        message: root.delegate ? root.delegate.message : ""
        load: root.delegate ? root.delegate.load : null
    }
}
