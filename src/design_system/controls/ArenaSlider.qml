import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's slider: a mint track on the raised surface and a mint thumb.
T.Slider {
    id: control
    implicitWidth: 240
    implicitHeight: 40
    padding: 10

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 6
        radius: 3
        color: ArenaTheme.raisedSurface
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: ArenaTheme.primary
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 20
        height: 20
        radius: 10
        color: ArenaTheme.primary
        ArenaFocusRing { control: control; controlRadius: 10 }
    }
}
