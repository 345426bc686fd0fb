import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// A leaderboard as the Rating section draws it: the four scope tabs, the filters, then one list
// with the state panel, the own position, the rows and "Показать ещё".
Item {
    id: root
    required property R4RatingState ranking
    property Component filters: null
    property Component statePanel: null

    readonly property var tabs: [
        { key: R4RatingState.Global, label: "Общий" },
        { key: R4RatingState.League, label: "Лиги" },
        { key: R4RatingState.Season, label: "Сезоны" },
        { key: R4RatingState.Authors, label: "Авторы" }
    ]

    Row {
        id: tabRow
        width: parent.width
        height: 46
        Repeater {
            model: root.tabs
            Item {
                required property var modelData
                readonly property bool current: root.ranking.scope === modelData.key
                objectName: "ratingTab_" + modelData.label
                width: tabRow.width / 4
                height: tabRow.height
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData.label
                    font: ArenaTheme.font(15, 700)
                    color: parent.current ? ArenaTheme.text : ArenaTheme.kitSecondaryText
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.current ? 2 : 1
                    color: parent.current ? ArenaTheme.primary : ArenaTheme.line
                }
                TapHandler { onTapped: root.ranking.selectScope(parent.modelData.key) }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }

    Loader {
        id: filterHolder
        anchors.top: tabRow.bottom
        width: parent.width
        sourceComponent: root.filters
        active: root.filters !== null
    }

    ListView {
        id: list
        objectName: "rating-participants-scroll"
        anchors.top: filterHolder.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        model: root.statePanel ? null : root.ranking.rows

        header: Column {
            width: list.width
            spacing: 12
            Loader {
                width: parent.width
                height: active ? Math.max(260, list.height - 20) : 0
                active: root.statePanel !== null
                sourceComponent: root.statePanel
            }
            R4Card {
                objectName: "ownPosition"
                visible: root.statePanel === null && root.ranking.meShown
                width: parent.width
                borderColor: ArenaTheme.primary
                Row {
                    width: parent.width
                    spacing: 12
                    ArenaIcon { name: "trending_up"; size: 28; color: ArenaTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                    Column {
                        width: parent.width - 28 - 100 - 24
                        anchors.verticalCenter: parent.verticalCenter
                        Text { text: "Ваша позиция"; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                        Text { objectName: "ownPlace"; text: root.ranking.mePlace; font: ArenaTheme.font(20, 800); color: ArenaTheme.text }
                    }
                    Column {
                        width: 100
                        anchors.verticalCenter: parent.verticalCenter
                        Text { objectName: "ownTotal"; width: parent.width; horizontalAlignment: Text.AlignRight; text: root.ranking.meTotal; font: ArenaTheme.font(20, 800); color: ArenaTheme.primary }
                        Text { width: parent.width; horizontalAlignment: Text.AlignRight; text: "очков"; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                    }
                }
            }
            R4State {
                objectName: "ratingEmpty"
                visible: root.statePanel === null && root.ranking.emptyShown
                width: parent.width
                height: visible ? 260 : 0
                icon: "leaderboard"
                title: root.ranking.emptyTitle
                message: root.ranking.emptyMessage
            }
            Column {
                visible: root.statePanel === null && root.ranking.rows.count > 0
                width: parent.width
                Text {
                    objectName: "ratingHeading"
                    text: root.ranking.heading
                    font: ArenaTheme.font(19, 800)
                    color: ArenaTheme.headlineColor
                    bottomPadding: 10
                }
                Rectangle {
                    width: parent.width
                    height: 36
                    color: ArenaTheme.surface
                    radius: ArenaTheme.radiusSmall
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.ranking.caption
                        font: ArenaTheme.font(12, 700)
                        color: ArenaTheme.muted
                    }
                }
            }
        }

        delegate: Rectangle {
            id: rowItem
            required property int index
            required property string place
            required property string name
            required property string detail
            required property string total
            required property string avatarKey
            required property bool own
            required property int tone
            width: list.width
            height: 58
            color: ArenaTheme.surface
            ArenaDivider { visible: rowItem.index > 0; width: parent.width - 28; x: 14 }
            Loader {
                anchors.fill: parent
                sourceComponent: root.ranking.scope === R4RatingState.Authors ? authorRow : playerRow
            }
            Component {
                id: playerRow
                RankingRow {
                    place: rowItem.place; name: rowItem.name; detail: rowItem.detail; total: rowItem.total
                    avatarKey: rowItem.avatarKey; own: rowItem.own; tone: rowItem.tone
                }
            }
            Component {
                id: authorRow
                AuthorRankingRow { place: rowItem.place; name: rowItem.name; detail: rowItem.detail; total: rowItem.total }
            }
        }

        footer: Column {
            width: list.width
            topPadding: 12
            ArenaButton {
                objectName: "ratingMore"
                visible: root.statePanel === null && root.ranking.moreShown
                anchors.horizontalCenter: parent.horizontalCenter
                outlined: true
                text: root.ranking.moreText
                enabled: !root.ranking.loadingMore
                onClicked: root.ranking.loadMore()
            }
            Item { width: 1; height: 32 }
        }
    }
}
