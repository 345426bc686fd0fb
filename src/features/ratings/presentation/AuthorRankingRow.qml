import QtQuick
import Velmora

// One author row: place, icon, name in gold, the average over the number of votes.
Item {
    id: root
    required property string place
    required property string name
    required property string detail
    required property string total

    implicitHeight: 58

    Row {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        Text {
            width: 30
            anchors.verticalCenter: parent.verticalCenter
            text: root.place
            font: ArenaTheme.font(15, 800)
            color: ArenaTheme.kitSecondaryText
        }
        ArenaIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "edit_note"
            size: 24
            color: ArenaTheme.amber
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30 - 24 - 120 - 30
            text: root.name
            font: ArenaTheme.font(15, 700)
            color: ArenaTheme.amber
            elide: Text.ElideRight
        }
        Column {
            width: 120
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.total
                font: ArenaTheme.font(15, 800)
                color: ArenaTheme.text
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: root.detail
                font: ArenaTheme.font(12, 500)
                color: ArenaTheme.muted
            }
        }
    }
}
