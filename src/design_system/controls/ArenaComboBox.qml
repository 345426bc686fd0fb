pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora

// The theme's drop-down field: filled like the text field, its label above the chosen entry.
// The model is a list of {"value", "text"} entries; the view shows "text".
T.ComboBox {
    id: control
    property string label

    implicitWidth: 280
    implicitHeight: 56
    leftPadding: 15
    rightPadding: 44
    topPadding: label !== "" ? 24 : 14
    bottomPadding: label !== "" ? 8 : 14
    textRole: "text"
    valueRole: "value"
    font: ArenaTheme.bodyLarge

    contentItem: Text {
        text: control.displayText
        font: control.font
        color: ArenaTheme.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    T.Label {
        x: control.leftPadding
        y: 7
        visible: control.label !== ""
        text: control.label
        color: ArenaTheme.label
        font: ArenaTheme.font(12, 500)
    }

    indicator: ArenaIcon {
        x: control.width - width - 14
        anchors.verticalCenter: parent.verticalCenter
        name: control.popup.visible ? "expand_less" : "expand_more"
        size: 22
        color: ArenaTheme.muted
    }

    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: Qt.rgba(0x17 / 255, 0x22 / 255, 0x34 / 255, 0.7)
        border.width: control.visualFocus ? ArenaTheme.fieldFocusedBorderWidth : ArenaTheme.fieldBorderWidth
        border.color: control.visualFocus || control.popup.visible ? ArenaTheme.primary : ArenaTheme.fieldBorder
    }

    delegate: T.ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : control.width
        implicitHeight: 44
        leftPadding: 15
        rightPadding: 15
        highlighted: control.highlightedIndex === index
        text: modelData.text
        contentItem: Text {
            text: entry.text
            font: ArenaTheme.font(14, control.currentIndex === entry.index ? 700 : 500)
            color: control.currentIndex === entry.index ? ArenaTheme.primary : ArenaTheme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            color: entry.highlighted || entry.hovered ? ArenaTheme.raisedSurface : "transparent"
        }
    }
    // qmllint enable unqualified

    popup: T.Popup {
        y: control.height + 4
        width: control.width
        implicitHeight: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 320)
        padding: 6
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Rectangle {
            color: ArenaTheme.sheetSurface
            radius: ArenaTheme.radiusSmall
            border.width: 1
            border.color: ArenaTheme.line
        }
    }
}
