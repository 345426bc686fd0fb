pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Velmora

// The running standings of the live game: a header, the league chips and the rows. Everything it
// shows is worked out by GameLiveStandingsState; only the chosen league is its own.
Item {
    id: root
    objectName: "gameLiveStandings"
    // The game state's "standings", "ownPlace", "leagueStandings" and "participantCount" as read.
    property var standings: []
    property var ownPlace
    property bool compact: false
    property var leagueStandings: []
    property var participantCount
    property bool wide: false
    readonly property alias standingsState: panelState
    readonly property real windowHeight: Window.height

    implicitWidth: 360
    // In the wide layout the side panel gives the height and the list takes what is left.
    implicitHeight: wide ? 320 : column.implicitHeight

    GameLiveStandingsState {
        id: panelState
        standings: root.standings === undefined ? null : root.standings // qmllint disable type
        ownPlace: root.ownPlace === undefined ? null : root.ownPlace // qmllint disable type
        leagueStandings: root.leagueStandings === undefined ? null : root.leagueStandings // qmllint disable type
        participantCount: root.participantCount === undefined ? null : root.participantCount // qmllint disable type
        compact: root.compact
        wide: root.wide
        windowHeight: root.windowHeight
        onScrollToTop: list.positionViewAtBeginning()
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            id: header
            width: parent.width
            spacing: 8
            ArenaIcon {
                id: headerIcon
                name: "leaderboard"
                size: 18
                color: ArenaTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "liveStandingsTitle"
                width: parent.width - headerIcon.width - ownPlace.width - 2 * parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: panelState.title + " · " + panelState.countText
                font: ArenaTheme.font(root.compact ? 13 : 14, 800)
                color: ArenaTheme.text
                elide: Text.ElideRight
            }
            Text {
                id: ownPlace
                objectName: "liveStandingsOwnPlace"
                anchors.verticalCenter: parent.verticalCenter
                text: panelState.ownPlaceText
                font: ArenaTheme.font(root.compact ? 12 : 13, 700)
                color: ArenaTheme.primary
            }
        }

        ArenaDivider { width: parent.width; visible: root.wide }

        ListView {
            id: chipStrip
            objectName: "liveStandingsChips"
            width: parent.width
            height: panelState.chipStripHeight
            visible: panelState.showsChips
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panelState.chips
            delegate: ArenaChip {
                required property var modelData
                objectName: "leagueChip_" + (modelData.code === "" ? "all" : modelData.code)
                height: chipStrip.height
                checkable: false
                checked: modelData.selected
                text: modelData.label
                onClicked: panelState.selectLeague(modelData.code)
            }
            // qmllint enable unqualified
        }

        Item {
            objectName: "liveStandingsEmpty"
            width: parent.width
            height: panelState.rowHeight
            visible: panelState.empty
            Text {
                anchors.centerIn: parent
                text: panelState.emptyText
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.muted
            }
        }

        ListView {
            id: list
            objectName: "liveStandingsList"
            width: parent.width
            visible: !panelState.empty
            height: root.wide
                    ? Math.max(panelState.rowHeight, root.height - header.height - (root.wide ? 1 + column.spacing : 0)
                               - (chipStrip.visible ? chipStrip.height + column.spacing : 0) - column.spacing)
                    : panelState.listHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panelState.rows
            T.ScrollBar.vertical: T.ScrollBar {
                policy: root.wide ? T.ScrollBar.AlwaysOn : T.ScrollBar.AsNeeded
                visible: root.wide
                width: 4
                contentItem: Rectangle { radius: 2; color: ArenaTheme.muted; opacity: 0.6 }
            }
            delegate: Rectangle {
                id: row
                required property int index
                required property string placeText
                required property bool self
                required property bool medal
                required property string name
                required property string score
                required property bool striped
                required property string accessibleName
                objectName: "liveStandingsRow_" + index
                width: ListView.view.width - (root.wide ? 8 : 0)
                height: panelState.rowHeight
                radius: 6
                color: self ? Qt.rgba(ArenaTheme.primary.r, ArenaTheme.primary.g, ArenaTheme.primary.b, 0.12)
                            : striped ? Qt.rgba(1, 1, 1, 0.03) : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: accessibleName

                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 6
                    Text {
                        width: root.compact ? 28 : 34
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.placeText
                        font: ArenaTheme.font(root.compact ? 12 : 13, 800)
                        color: row.self ? ArenaTheme.primary : ArenaTheme.muted
                    }
                    ArenaIcon {
                        id: medalIcon
                        visible: row.medal
                        anchors.verticalCenter: parent.verticalCenter
                        name: "military_tech"
                        size: 15
                        color: ArenaTheme.amber
                    }
                    Text {
                        id: nameText
                        width: parent.width - (root.compact ? 28 : 34) - scoreText.implicitWidth
                               - (row.medal ? medalIcon.width + parent.spacing : 0) - 2 * parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.name
                        font: ArenaTheme.font(root.compact ? 12 : 13, row.self ? 800 : 600)
                        color: ArenaTheme.text
                        elide: Text.ElideRight
                        maximumLineCount: 1

                        HoverHandler { id: nameHover }
                        ArenaToolTip { visible: nameHover.hovered; text: row.name }
                    }
                    Text {
                        id: scoreText
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.score
                        font: ArenaTheme.font(root.compact ? 12 : 13, 800)
                        color: row.self ? ArenaTheme.primary : ArenaTheme.text
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
