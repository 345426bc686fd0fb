import QtQuick
import QtQuick.Layouts
import Velmora

// A detail page's title bar: the way back and the title, with optional actions at the end.
Item {
    id: root
    property string title
    property list<Item> actions
    implicitHeight: 64

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 12
        spacing: 4
        R4RoundIcon {
            objectName: "titleBarBack"
            icon: "arrow_back"
            action: function() { Navigator.pop() }
        }
        Text {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            text: root.title
            font: ArenaTheme.font(19, 800, -0.2)
            color: ArenaTheme.headlineColor
            elide: Text.ElideRight
        }
        Row {
            spacing: 4
            data: root.actions
        }
    }
}
