import QtQuick
import QtQuick.Templates as T
import Velmora

// A linear progress indicator: mint on the raised track; indeterminate shows a moving segment
// (standing still while animations are disabled).
T.ProgressBar {
    id: control
    implicitWidth: 200
    implicitHeight: 4

    background: Rectangle {
        radius: 2
        color: ArenaTheme.raisedSurface
    }
    contentItem: Item {
        clip: true
        Rectangle {
            // While moving, the segment sweeps from just left of the track to its right end.
            readonly property bool moving: control.indeterminate && !ArenaWindowMedia.disableAnimations && control.visible
            property real sweep
            height: parent.height
            radius: 2
            color: ArenaTheme.primary
            width: control.indeterminate ? parent.width * 0.3 : control.visualPosition * parent.width
            x: moving ? -width + sweep * (control.width + width) : 0
            NumberAnimation on sweep {
                running: control.indeterminate && !ArenaWindowMedia.disableAnimations && control.visible
                from: 0
                to: 1
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
