import QtQuick
import Velmora

// The profile's league card; a tap opens the leagues, and their closing reloads the card.
R4Card {
    id: root
    objectName: "leagueSummary"
    required property QtObject controller
    required property RatingClient ratingClient
    readonly property R4LeagueSummaryState summaryState: summary
    borderColor: ArenaTheme.line
    tappable: true
    onTapped: open()

    property Item openedCatalog: null
    function open() {
        openedCatalog = Navigator.push(Navigator.LeagueCatalogPage, { controller: root.controller, ratingClient: root.ratingClient })
    }
    Connections {
        target: Navigator
        function onPageSettled(page, result) {
            if (page === root.openedCatalog) {
                root.openedCatalog = null
                summary.reload()
            }
        }
    }

    R4LeagueSummaryState { id: summary; controller: root.controller; ratingClient: root.ratingClient }
    Component.onCompleted: summary.start()

    Row {
        width: parent.width
        spacing: 14
        LeagueBadge { anchors.verticalCenter: parent.verticalCenter; badgeKey: summary.badgeKey; code: summary.badgeCode; size: summary.badgeSize }
        Column {
            width: parent.width - summary.badgeSize - 14 - 24 - 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text { objectName: "summaryTitle"; text: summary.title; font: ArenaTheme.font(17, 800); color: ArenaTheme.text }
            Text { objectName: "summaryLine"; text: summary.line; font: ArenaTheme.font(14, 600); color: summary.official ? ArenaTheme.primary : ArenaTheme.label }
            Text { visible: summary.nextLine !== ""; text: summary.nextLine; font: ArenaTheme.font(13, 700); color: ArenaTheme.primary }
            Text { visible: summary.placeLine !== ""; text: summary.placeLine; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
            Text { visible: summary.note !== ""; text: summary.note; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
        }
        ArenaIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron_right"; size: 24; color: ArenaTheme.muted }
    }
}
