import QtQuick
import QtQuick.Layouts
import Velmora

// The tournament card of the catalogue (and of Home): one row of a TournamentListModel, whose
// texts are all decided there. A preview card ignores taps and shows neither count nor heart.
R4Card {
    id: card
    required property int index
    required property string tournamentId
    required property string titleLine
    required property string start
    required property string access
    required property string author
    required property string format
    required property string league
    required property string description
    required property bool preview
    required property string status
    required property string count
    required property string trophy
    required property color accent
    // Called with the tournament id.
    property var openAction: null

    objectName: "tournamentCard_" + index
    borderColor: ArenaTheme.line
    insets: 14
    height: body.implicitHeight + 2 * insets
    action: !preview && openAction ? function() { card.openAction(card.tournamentId) } : null
    Accessible.role: Accessible.Button
    Accessible.name: titleLine

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            R4RoundPicture {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 60
                Layout.alignment: Qt.AlignTop
                asset: card.trophy
                round: false
                fit: true
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    objectName: "cardStart"
                    text: card.start
                    font: ArenaTheme.font(11, 600)
                    color: card.accent
                }
                Text {
                    objectName: "cardTitle"
                    Layout.fillWidth: true
                    text: card.titleLine
                    font: ArenaTheme.font(16, 700)
                    lineHeight: 1.25
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "cardAccess"
                    visible: card.access !== ""
                    text: card.access
                    font: ArenaTheme.font(12, 600)
                    color: card.accent
                }
                Text {
                    objectName: "cardAuthor"
                    visible: card.author !== ""
                    text: card.author
                    font: ArenaTheme.font(12, 600)
                    color: R4Layout.authorGold
                }
                Text {
                    text: card.format
                    font: ArenaTheme.font(11, 400)
                    color: ArenaTheme.kitSecondaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: card.league
                    font: ArenaTheme.font(11, 400)
                    color: ArenaTheme.kitSecondaryText
                    elide: Text.ElideRight
                }
            }
        }

        Text {
            objectName: "cardDescription"
            Layout.fillWidth: true
            visible: card.description !== ""
            text: card.description
            font: ArenaTheme.font(13, 400)
            color: ArenaTheme.kitSecondaryText
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "cardStatus"
                text: card.status
                font: ArenaTheme.font(10, 700)
                color: card.accent
            }
            Text {
                objectName: "cardCount"
                visible: !card.preview
                text: card.count
                font: ArenaTheme.font(11, 400)
                color: ArenaTheme.kitSecondaryText
            }
            Item { Layout.fillWidth: true; height: 1 }
            R4FavoriteButton {
                objectName: "cardHeart_" + card.index
                visible: !card.preview
                tournamentId: card.tournamentId
            }
            ArenaIcon {
                visible: !card.preview
                name: "arrow_forward"
                size: 18
                color: ArenaTheme.kitSecondaryText
            }
        }
    }
}
