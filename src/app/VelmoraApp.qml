import QtQuick
import QtQuick.Window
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
    // Later in this turn of the loop: the host places the root in its window after creating it.
    Component.onCompleted: Qt.callLater(function() { appState.startAfterFirstFrame(root.Window.window) })

    // The templates' page stack: no style plugin is loaded before the first frame.
    T.StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: firstPage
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

    Component {
        id: firstPage
        Item {
            objectName: "rootPage"
            readonly property var delegate: appState.delegate

            // By URL, so that only the page shown is compiled: the first frame waits for the launch
            // screen alone.
            Loader {
                anchors.fill: parent
                source: parent.delegate.pageUrl
                onLoaded: {
                    if (item.hasOwnProperty("delegate"))
                        item.delegate = Qt.binding(function() { return appState.delegate })
                    if (item.hasOwnProperty("controller"))
                        item.controller = appState.controller.auth
                }
            }
        }
    }

}
