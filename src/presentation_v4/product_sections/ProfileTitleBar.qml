import QtQuick
import QtQuick.Layouts
import Velmora

// The title bar of a page the profile opens: back, the title, and an optional action at the end.
Item {
    id: bar
    property string title
    default property alias actions: actionRow.data

    implicitHeight: 64
    height: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 4
        R4RoundIcon {
            objectName: "pageBack"
            icon: "arrow_back"
            action: function() { Navigator.pop() }
            ArenaToolTip { visible: parent.children[0].hovered; text: "Назад" }
        }
        Text {
            objectName: "pageTitle"
            Layout.fillWidth: true
            text: bar.title
            font: ArenaTheme.font(20, 800)
            color: ArenaTheme.headlineColor
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
            spacing: 8
        }
    }
}
