import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// One row of the profile's quick links or service rows: icon, title, an optional one-line
// subtitle and a chevron; a danger row draws its icon and title in the error red.
T.ItemDelegate {
    id: row
    property string iconName
    property string subtitle
    property bool danger: false
    readonly property color tint: danger ? ArenaTheme.error : ArenaTheme.primary

    implicitWidth: 300
    implicitHeight: Math.max(58, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 10
    topPadding: 8
    bottomPadding: 8
    Accessible.name: subtitle !== "" ? text + ". " + subtitle : text

    contentItem: RowLayout {
        spacing: 14
        ArenaIcon { name: row.iconName; size: 22; color: row.tint }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: row.text
                font: ArenaTheme.font(15, 700)
                color: row.danger ? ArenaTheme.error : ArenaTheme.text
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        ArenaIcon { name: "chevron_right"; size: 20; color: ArenaTheme.muted }
    }
    background: Rectangle {
        radius: ArenaTheme.radiusSmall
        color: row.tint
        opacity: row.down ? 0.12 : (row.visualFocus ? 0.22 : (row.hovered ? 0.05 : 0))
    }
}
