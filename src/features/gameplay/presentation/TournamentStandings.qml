pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The final standings: the league filter, the count and one card per player. Worked out by
// TournamentStandingsState; the filter is its own. The page or sheet around it scrolls: given
// that Flickable as viewport, only the cards in sight (and a screen around them) are made, so a
// result of hundreds of players opens at once.
Item {
    id: root
    objectName: "tournamentStandings"
    // The result document's "standings" as read.
    property var standings: []
    // The Flickable that scrolls this table; without one every card is made.
    property Flickable viewport: null
    readonly property alias standingsState: finalState

    implicitWidth: 560
    implicitHeight: column.implicitHeight

    TournamentStandingsState {
        id: finalState
        standings: root.standings === undefined ? null : root.standings // qmllint disable type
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

        Item {
            id: rowsArea
            objectName: "standingsRows"
            width: parent.width
            height: Math.max(0, finalState.rows.count * finalState.rowPitch - (finalState.rowPitch - finalState.rowHeight))
            // The part of the rows in sight of the viewport, in the rows' own coordinates.
            readonly property real sightTop: {
                if (!root.viewport)
                    return 0
                // contentY and contentHeight are read so that this follows scrolling and any
                // change of the layout above the table.
                const scrolled = root.viewport.contentY + 0 * root.viewport.contentHeight + 0 * column.implicitHeight
                const top = scrolled - rowsArea.mapToItem(root.viewport.contentItem, 0, 0).y
                return Math.max(0, Math.min(height, top))
            }
            readonly property real sightHeight: root.viewport ? Math.min(height - sightTop, root.viewport.height) : height

            ListView {
                id: rowsList
                y: rowsArea.sightTop
                width: parent.width
                height: Math.max(1, rowsArea.sightHeight)
                interactive: false
                cacheBuffer: root.viewport ? Math.max(0, root.viewport.height) : 0
                spacing: finalState.rowPitch - finalState.rowHeight
                model: finalState.rows

                // The list shows the rows in sight; it moves itself on a reset, so put it back.
                function follow() {
                    if (contentY !== rowsArea.sightTop)
                        contentY = rowsArea.sightTop
                }
                onContentYChanged: follow()
                onCountChanged: follow()
                Connections {
                    target: rowsArea
                    function onSightTopChanged() { rowsList.follow() }
                }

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
                    width: rowsList.width
                    height: finalState.rowHeight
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
                // qmllint enable unqualified
            }
        }
    }
}
