import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's text field: filled, a label above the text, an optional leading icon and an error
// line below.
T.TextField {
    id: control
    property string label
    property string iconName
    property string errorText

    implicitWidth: 280
    implicitHeight: Math.max(52, contentHeight + topPadding + bottomPadding)
    leftPadding: (iconName !== "" ? 44 : 15)
    rightPadding: 15
    topPadding: label !== "" ? 24 : 14
    bottomPadding: label !== "" ? 8 : 14
    color: ArenaTheme.text
    selectionColor: ArenaTheme.withAlpha(ArenaTheme.primary, 0.35)
    selectedTextColor: ArenaTheme.text
    placeholderTextColor: ArenaTheme.muted
    font: ArenaTheme.bodyLarge
    verticalAlignment: TextInput.AlignVCenter

    T.Label {
        x: control.leftPadding
        y: control.activeFocus || control.text !== "" ? 7 : (control.height - height) / 2
        text: control.label
        color: control.errorText !== "" ? ArenaTheme.error : ArenaTheme.label
        font: ArenaTheme.font(control.activeFocus || control.text !== "" ? 12 : 15, 500)
        // Large in the middle while the field is empty and unfocused, small above the text otherwise.
        visible: control.label !== ""
    }

    ArenaIcon {
        visible: control.iconName !== ""
        name: control.iconName
        size: 20
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        color: ArenaTheme.muted
    }

    Text {
        x: control.leftPadding
        y: control.topPadding
        height: control.height - control.topPadding - control.bottomPadding
        verticalAlignment: Text.AlignVCenter
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        // With a label the hint shows below it once the field has the focus.
        visible: !control.length && !control.preeditText && (control.label === "" || control.activeFocus)
    }

    ArenaLabel {
        anchors.top: parent.bottom
        anchors.topMargin: 4
        x: 15
        width: control.width - 30
        visible: control.errorText !== ""
        text: control.errorText
        color: ArenaTheme.error
        font: ArenaTheme.font(12, 500)
    }

    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: ArenaTheme.withAlpha(ArenaTheme.raisedSurface, 0.7)
        border.width: control.activeFocus ? ArenaTheme.fieldFocusedBorderWidth : ArenaTheme.fieldBorderWidth
        border.color: control.errorText !== "" ? ArenaTheme.error
                     : control.activeFocus ? ArenaTheme.primary : ArenaTheme.fieldBorder
    }
}
