import QtQuick
import QtQuick.Layouts
import Velmora

// The card that invites to a practice round; "Начать" opens the practice page.
R4Card {
    id: card
    objectName: "practiceEntry"
    property AppDependencies config: null
    implicitHeight: row.implicitHeight + 2 * insets
    insets: 16
    borderColor: ArenaTheme.line

    RowLayout {
        id: row
        width: parent.width
        spacing: 14
        Image {
            Layout.preferredWidth: 52
            Layout.preferredHeight: 60
            source: R4Layout.assetUrl("assets/production_visuals/v4/velmora_flitbird.png")
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: "Тренировка"
                font: ArenaTheme.font(16, 800)
                color: ArenaTheme.headlineColor
            }
            Text {
                Layout.fillWidth: true
                text: "8 вопросов · около 3 минут"
                font: ArenaTheme.font(13, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: "Бесплатно · без рейтинга"
                font: ArenaTheme.font(13, 400)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
        }
        RatingTextButton {
            objectName: "practiceStart"
            text: "Начать"
            onClicked: Navigator.push(Navigator.PracticeScreen, { config: card.config })
        }
    }
}
