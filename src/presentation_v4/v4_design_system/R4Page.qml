import QtQuick
import QtQuick.Layouts
import Velmora

// A tab page: a header row with the title and the actions, then the body.
Item {
    id: root
    property string title
    property alias actions: actionRow.children
    default property alias body: bodyHolder.data

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 14
            Layout.rightMargin: 16
            Layout.bottomMargin: 14
            spacing: 8
            ArenaLabel {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: root.title
                textStyle: ArenaTheme.HeadlineLarge
                font: ArenaTheme.font(26, 900, -0.7)
                lineHeightFactor: 1.15
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            Row {
                id: actionRow
                spacing: 4
            }
        }

        Item {
            id: bodyHolder
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.topMargin: 4
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
        }
    }
}
