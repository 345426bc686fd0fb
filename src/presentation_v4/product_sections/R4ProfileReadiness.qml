import QtQuick
import QtQuick.Layouts
import Velmora

// "Подготовьтесь к турнирам": what the profile still lacks; takes no room when nothing is missing.
Item {
    id: root
    property var profile: ({})
    property var tapAction: null
    readonly property string missingLine: ProductLabels.profileReadinessLine(profile)

    visible: missingLine !== ""
    implicitWidth: card.implicitWidth
    implicitHeight: visible ? card.implicitHeight + 12 : 0

    R4Card {
        id: card
        objectName: "profileReadiness"
        width: root.width
        height: implicitHeight
        insets: 16
        action: function() { if (root.tapAction) root.tapAction() }

        RowLayout {
            width: parent.width
            spacing: 12
            ArenaIcon { name: "person"; size: 26; color: ArenaTheme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: "Подготовьтесь к турнирам"
                    font: ArenaTheme.font(15, 700)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "profileReadinessLine"
                    Layout.fillWidth: true
                    text: root.missingLine
                    font: ArenaTheme.font(13, 400)
                    color: ArenaTheme.kitSecondaryText
                    wrapMode: Text.WordWrap
                }
            }
            ArenaIcon { name: "chevron_right"; size: 22; color: ArenaTheme.muted }
        }
    }
}
