import QtQuick
import QtQuick.Templates as T
import Velmora

// The root page stack, the templates' one (no style plugin to load). The root makes it after the
// first frame: loading the templates' types costs more than anything the launch screen draws. It
// takes the root's first page over as it is.
T.StackView {
    id: stack
    objectName: "rootStack"

    required property Item firstPage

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
