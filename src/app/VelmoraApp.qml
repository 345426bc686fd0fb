import QtQuick
import QtQuick.Controls.Basic
import Velmora

// The root: one page stack whose first page follows the version check, and the state that answers
// the session's status changes.
Item {
    id: root
    anchors.fill: parent

    VelmoraAppState {
        id: appState
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: firstPage
        background: Rectangle { color: ArenaTheme.highContrast ? ArenaTheme.flatBackdrop : "#02091B" }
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

            Loader {
                anchors.fill: parent
                sourceComponent: {
                    switch (parent.delegate.pageName) {
                    case "launch": return launchPage
                    case "signIn": return signInPage
                    default: return statePage
                    }
                }
            }
        }
    }

    Component {
        id: launchPage
        R4LaunchScreen {}
    }

    Component {
        id: statePage
        R4DetailScaffold {
            objectName: "versionStatePage"
            maxWidth: 920
            R4State {
                anchors.fill: parent
                icon: appState.delegate.icon
                title: appState.delegate.title
                message: appState.delegate.message
                action: appState.delegate.hasAction ? function() { appState.delegate.retry() } : null
            }
        }
    }

    Component {
        id: signInPage
        SignInPlaceholder {
            controller: appState.controller
        }
    }
}
