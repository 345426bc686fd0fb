import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The title bar: transparent and flat (also when content scrolls under it), the title at the
// start in 21 px weight 900; an optional back button before it (back() when pressed) and the
// actions after it.
T.ToolBar {
    id: control
    property string title
    property bool showsBack: false
    default property alias actions: actionRow.data
    signal back()

    implicitHeight: 56
    leftPadding: 8
    rightPadding: 8
    background: null

    // The toolbar's children fill its content area.
    RowLayout {
        anchors.fill: parent
        spacing: 4
        ArenaIconButton {
            objectName: "titleBarBack"
            visible: control.showsBack
            iconName: "arrow_back"
            toolTip: "Назад"
            onClicked: control.back()
        }
        Text {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            Layout.leftMargin: control.showsBack ? 4 : 12
            text: control.title
            font: ArenaTheme.titleBarTitle
            color: ArenaTheme.text
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
            spacing: 4
        }
    }
}
