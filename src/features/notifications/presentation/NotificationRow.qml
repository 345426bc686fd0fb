import QtQuick
import QtQuick.Layouts
import Velmora

// One notification of the inbox: the category's icon, the title, the body and, while unread, "НОВОЕ".
Item {
    id: row
    required property int index
    required property string title
    required property string body
    required property bool unread
    required property string icon
    required property bool last
    property bool tappable: true
    signal tapped()

    objectName: "notificationRow_" + index
    implicitHeight: content.implicitHeight + 36 + (last ? 0 : 1)

    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: unread ? "Непрочитанное уведомление" : "Прочитанное уведомление"
    Accessible.description: title

    Rectangle {
        anchors.fill: parent
        color: ArenaTheme.primary
        opacity: tap.pressed ? 0.12 : (hover.hovered && row.tappable ? 0.04 : 0)
    }

    RowLayout {
        id: content
        x: 20
        y: 18
        width: parent.width - 40
        spacing: 16
        ArenaIcon {
            objectName: "notificationIcon_" + row.index
            Layout.alignment: Qt.AlignTop
            name: row.icon
            size: 26
            color: row.unread ? ArenaTheme.primary : ArenaTheme.kitSecondaryText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "notificationTitle_" + row.index
                Layout.fillWidth: true
                text: row.title
                font: ArenaTheme.font(16, row.unread ? 800 : 500)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: row.body
                font: ArenaTheme.font(14, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "notificationNew_" + row.index
                visible: row.unread
                text: "НОВОЕ"
                font: ArenaTheme.font(11, 800, 0.8)
                color: ArenaTheme.primary
            }
        }
    }

    ArenaDivider {
        visible: !row.last
        anchors.bottom: parent.bottom
        x: 20
        width: parent.width - 40
    }

    TapHandler { id: tap; enabled: row.tappable; onTapped: row.tapped() }
    HoverHandler { id: hover; enabled: row.tappable; cursorShape: Qt.PointingHandCursor }
}
