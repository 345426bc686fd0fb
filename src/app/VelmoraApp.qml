import QtQuick
import Velmora

// The root: the first page, whose content follows the version check, a page stack that takes it
// over once the first frame is shown, and the state that answers the session's status changes.
Item {
    id: root
    anchors.fill: parent

    VelmoraAppState {
        id: appState
    }
    Component.onCompleted: appState.startAfterFirstFrame(root)

    // The first page, for the whole run. Sized, not anchored: the stack reparents it.
    Item {
        id: rootPage
        objectName: "rootPage"
        width: root.width
        height: root.height

        // By URL, so that only the page shown is compiled: the first frame waits for the launch
        // screen alone.
        Loader {
            anchors.fill: parent
            source: appState.delegate.pageUrl
            onLoaded: {
                if (item.hasOwnProperty("delegate"))
                    item.delegate = appState.delegate
                if (item.hasOwnProperty("controller"))
                    item.controller = appState.controller.auth
            }
        }
    }

    // By URL too: the stack's module is loaded only when the stack is made.
    Loader {
        anchors.fill: parent
        active: appState.firstFrameShown
        Component.onCompleted: setSource(Qt.resolvedUrl("VelmoraRootStack.qml"), { firstPage: rootPage })
    }
}
