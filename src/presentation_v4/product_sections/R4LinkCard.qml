import QtQuick
import QtQuick.Layouts
import Velmora

// A tappable card of an account page: an icon, a title over a one-line subtitle and a trailing
// mark; a danger card draws its border, icon and title in the error red.
R4Card {
    id: card
    property string icon
    property string title
    property string subtitle
    property string trailing: "chevron_right"
    property bool danger: false
    borderColor: danger ? ArenaTheme.error : ArenaTheme.line
    insets: 18
    implicitHeight: row.implicitHeight + 2 * insets
    opacity: tappable ? 1 : 0.6

    Accessible.role: Accessible.Button
    Accessible.name: title

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 14
        ArenaIcon {
            name: card.icon
            size: 24
            color: card.danger ? ArenaTheme.error : ArenaTheme.primary
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Text {
                width: parent.width
                text: card.title
                font: ArenaTheme.font(16, 800)
                color: card.danger ? ArenaTheme.error : ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                text: card.subtitle
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.muted
                elide: Text.ElideRight
            }
        }
        ArenaIcon {
            visible: card.trailing !== ""
            name: card.trailing
            size: 22
            color: ArenaTheme.muted
        }
    }
}
