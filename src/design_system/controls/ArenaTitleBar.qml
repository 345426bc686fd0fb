import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The title bar: transparent and flat (also when content scrolls under it), the title at the
// start in 21 px weight 900; an optional back button before it and actions after it.
T.ToolBar {
    id: control
    property string title
    property var backAction: null
    default property alias actions: actionRow.data

    implicitHeight: 56
    leftPadding: 8
    rightPadding: 8
    background: null

    contentItem: RowLayout {
        spacing: 4
        ArenaIconButton {
            objectName: "titleBarBack"
            visible: control.backAction !== null
            iconName: "arrow_back"
            toolTip: "Назад"
            onClicked: control.backAction()
        }
        Text {
            objectName: "titleBarTitle"
            Layout.fillWidth: true
            Layout.leftMargin: control.backAction !== null ? 4 : 12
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
