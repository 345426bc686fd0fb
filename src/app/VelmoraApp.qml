import QtQuick
import QtQuick.Templates as T
import Velmora

// The root: one page stack whose first page follows the version check, and the state that answers
// the session's status changes.
Item {
    id: root
    anchors.fill: parent

    VelmoraAppState {
        id: appState
    }
    Component.onCompleted: appState.startAfterFirstFrame(root)

    // The templates' page stack: no style plugin is loaded before the first frame.
    T.StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: rootPage
        background: Rectangle { color: ArenaTheme.pageBackdrop }
        Component.onCompleted: Navigator.stack = stack

        readonly property int moveMs: ArenaWindowMedia.disableAnimations ? 0 : 220
        pushEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.moveMs } }
        pushExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.moveMs } }
        popEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.moveMs } }
        popExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.moveMs } }
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: stack.moveMs } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: stack.moveMs } }
    }

    // The first page, for the whole run: the stack takes it over.
    Item {
        id: rootPage
        objectName: "rootPage"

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
}
