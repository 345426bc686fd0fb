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
            id: bar
            height: parent.height
            radius: 2
            color: ArenaTheme.primary
            width: control.indeterminate ? parent.width * 0.3 : control.visualPosition * parent.width
            x: 0
            NumberAnimation on x {
                running: control.indeterminate && !ArenaWindowMedia.disableAnimations && control.visible
                from: -bar.width
                to: control.width
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
