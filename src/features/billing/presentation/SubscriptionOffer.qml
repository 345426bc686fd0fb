import QtQuick
import QtQuick.Layouts
import Velmora

// The offer card of one tariff: the headline, the ticket, the price and whom it is for.
R4Card {
    id: card
    property int price: 0
    property string title
    property string headline
    property string recipient
    property string note
    property bool forChild: false
    insets: 22
    borderColor: ArenaTheme.withAlpha(R4Layout.mint, 0.35)

    ColumnLayout {
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 8
                Text {
                    text: "ВЕЛЬМОРА"
                    font: ArenaTheme.font(12, 800, 1.6)
                    color: R4Layout.mint
                }
                Text {
                    objectName: "offerHeadline"
                    Layout.fillWidth: true
                    text: card.headline
                    font: ArenaTheme.font(30, 900, -0.5)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                    lineHeight: 1.05
                }
            }
            Image {
                Layout.preferredWidth: 80
                Layout.preferredHeight: 108
                source: R4Layout.assetUrl("assets/figma_rollout/SCR-016/ticket.png")
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.ignored: true
            }
        }

        Row {
            objectName: "offerPrice"
            Layout.topMargin: 6
            spacing: 0
            Text {
                text: card.price + " ₽"
                font: ArenaTheme.font(40, 900, -0.8)
                color: ArenaTheme.headlineColor
                anchors.baseline: perTitle.baseline
            }
            Text {
                id: perTitle
                objectName: "offerTitle"
                text: " / " + card.title
                font: ArenaTheme.font(16, 600)
                color: ArenaTheme.kitSecondaryText
            }
        }

        ArenaDivider { Layout.fillWidth: true; Layout.topMargin: 4 }

        Text {
            text: "ДЛЯ ИГРОКА"
            font: ArenaTheme.font(11, 800, 1.2)
            color: ArenaTheme.kitSecondaryText
        }
        Text {
            objectName: "offerRecipient"
            Layout.fillWidth: true
            text: card.recipient
            font: ArenaTheme.font(18, 800)
            color: ArenaTheme.headlineColor
            elide: Text.ElideRight
        }
        Text {
            objectName: "offerNote"
            Layout.fillWidth: true
            text: card.note
            font: ArenaTheme.font(13, 500)
            color: ArenaTheme.kitSecondaryText
            wrapMode: Text.WordWrap
        }
    }
}
