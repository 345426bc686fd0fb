import QtQuick
import Velmora

// The final standings: the league filter, the count and one card per player. Worked out by
// TournamentStandingsState; the filter is its own. The page or sheet around it scrolls.
Item {
    id: root
    objectName: "tournamentStandings"
    // The result document's "standings" as read.
    property var standings: []
    readonly property alias standingsState: finalState

    implicitWidth: 560
    implicitHeight: column.implicitHeight

    TournamentStandingsState {
        id: finalState
        standings: root.standings === undefined ? null : root.standings
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        ArenaComboBox {
            objectName: "standingsFilter"
            width: Math.min(parent.width, 420)
            visible: finalState.showsFilter
            label: finalState.filterLabel
            model: finalState.filterOptions
            currentIndex: finalState.filterIndex
            onActivated: index => finalState.setFilter(finalState.filterOptions[index].value)
        }

        Text {
            objectName: "standingsCount"
            text: finalState.countText
            font: ArenaTheme.font(13, 700)
            color: ArenaTheme.muted
        }

        ArenaLabel {
            objectName: "standingsNotice"
            width: parent.width
            visible: text !== ""
            text: finalState.notice
            font: ArenaTheme.font(13, 500)
            color: ArenaTheme.amber
        }

        Repeater {
            model: finalState.rows
            delegate: R4Card {
                id: card
                required property int index
                required property string placeText
                required property int seed
                required property string avatarKey
                required property string name
                required property string leagueName
                required property string score
                required property bool own
                objectName: "standingsRow_" + index
                width: column.width
                height: Math.max(42, nameColumn.implicitHeight) + 2 * insets
                insets: 12
                borderColor: own ? ArenaTheme.primary : ArenaTheme.line
                Accessible.role: Accessible.ListItem
                Accessible.name: placeText + " место, " + name + ", " + score + " очков"

                Row {
                    anchors.fill: parent
                    spacing: 12
                    VelmoraHexagon {
                        size: 42
                        color: ArenaTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: card.placeText
                            font: ArenaTheme.font(14, 900)
                            color: ArenaTheme.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            fontSizeMode: Text.Fit
                            minimumPixelSize: 6
                        }
                    }
                    R4PlayerAvatar {
                        size: 36
                        seed: card.seed
                        avatarKey: card.avatarKey
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        id: nameColumn
                        width: parent.width - 42 - 36 - scoreText.implicitWidth - 3 * parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: card.name
                            font: ArenaTheme.font(14, card.own ? 800 : 700)
                            color: ArenaTheme.text
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Text {
                            width: parent.width
                            visible: card.leagueName !== ""
                            text: card.leagueName
                            font: ArenaTheme.font(12, 500)
                            color: ArenaTheme.muted
                            elide: Text.ElideRight
                        }
                    }
                    Text {
                        id: scoreText
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.score
                        font: ArenaTheme.font(16, 900)
                        color: card.own ? ArenaTheme.primary : ArenaTheme.text
                    }
                }
            }
        }
    }
}
