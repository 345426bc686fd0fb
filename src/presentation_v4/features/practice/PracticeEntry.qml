import QtQuick
import QtQuick.Layouts
import Velmora

// Home's practice card: opens the practice round.
R4Card {
    id: card
    objectName: "practiceEntry"
    property ProductClients clients: null
    implicitHeight: row.implicitHeight + 2 * insets
    insets: 16
    borderColor: ArenaTheme.line
    tappable: true
    onTapped: Navigator.push(practicePage, { clients: card.clients })

    Component { id: practicePage; PracticePlaceholder {} }

    RowLayout {
        id: row
        width: parent.width
        spacing: 12
        ArenaIcon { name: "psychology"; size: 28; color: ArenaTheme.primary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: "Практика"
                font: ArenaTheme.font(16, 800)
                color: ArenaTheme.headlineColor
            }
            Text {
                Layout.fillWidth: true
                text: "Тренировочный раунд без рейтинга"
                font: ArenaTheme.font(13, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
        }
        ArenaIcon { name: "chevron_right"; size: 22; color: ArenaTheme.muted }
    }
}
