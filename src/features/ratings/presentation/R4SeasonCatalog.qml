import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Сезоны": active and other seasons and the table of the chosen one.
R4DetailScaffold {
    id: root
    objectName: "seasonCatalog"
    required property QtObject controller
    required property RatingClient ratingClient
    property string destinationSeason
    readonly property R4SeasonCatalogState seasonState: seasons
    maxWidth: 920
    appBar: RatingAppBar { title: "Сезоны" }

    R4SeasonCatalogState { id: seasons; controller: root.controller; ratingClient: root.ratingClient; destinationSeason: root.destinationSeason }
    Component.onCompleted: seasons.start()

    R4State {
        anchors.fill: parent
        visible: seasons.load.shown !== LoadState.Ready
        load: seasons.load
        icon: seasons.load.shown === LoadState.Failed ? "cloud_off" : "calendar_month"
        title: seasons.load.shown === LoadState.Failed ? "Не удалось загрузить сезоны" : "Загружаем сезоны"
    }

    component SeasonCard: R4Card {
        id: card
        required property string id
        required property string title
        required property string period
        required property string stateText
        objectName: "season_" + id
        width: parent ? parent.width : 0
        borderColor: ArenaTheme.line
        tappable: true
        onTapped: seasons.select(card.id)
        Column {
            width: parent.width
            spacing: 4
            Text { text: card.title; font: ArenaTheme.font(17, 800); color: ArenaTheme.text }
            Text { text: card.period; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
            Text { text: card.stateText; font: ArenaTheme.font(13, 700); color: ArenaTheme.primary }
            RatingTextButton { objectName: "seasonTable_" + card.id; text: "Посмотреть таблицу"; onClicked: seasons.select(card.id) }
        }
    }

    Flickable {
        anchors.fill: parent
        visible: seasons.load.shown === LoadState.Ready
        contentHeight: column.height + 32
        clip: true
        Column {
            id: column
            x: 16; y: 16
            width: parent.width - 32
            spacing: 16
            Text {
                width: parent.width; wrapMode: Text.Wrap; font: ArenaTheme.font(14, 500); color: ArenaTheme.muted
                text: "Сезон — период соревнования. В зачёт идут турниры, которые организатор привязал к этому сезону."
            }
            R4Card {
                objectName: "noActiveSeason"
                visible: seasons.noActiveShown
                width: parent.width
                Text {
                    width: parent.width; wrapMode: Text.Wrap; font: ArenaTheme.font(14, 600); color: ArenaTheme.text
                    text: "Сейчас нет активного сезона. Вы можете участвовать в турнирах и повышать общий рейтинг."
                }
            }
            R4Section { objectName: "activeHeading"; visible: seasons.activeSeasons.count > 0; width: parent.width; title: "Активные сезоны" }
            Repeater { model: seasons.activeSeasons; SeasonCard {} }
            R4Section { objectName: "otherHeading"; visible: seasons.otherSeasons.count > 0; width: parent.width; title: "Другие сезоны и история" }
            Repeater { model: seasons.otherSeasons; SeasonCard {} }
            Column {
                objectName: "seasonTableBlock"
                visible: seasons.selectedSeason !== ""
                width: parent.width
                spacing: 8
                R4State {
                    width: parent.width
                    height: visible ? 240 : 0
                    visible: seasons.table.shown === LoadState.Loading || seasons.table.shown === LoadState.Failed
                    icon: "leaderboard"
                    title: seasons.table.shown === LoadState.Failed ? "Не удалось загрузить таблицу сезона" : "Загружаем таблицу сезона"
                    hasAction: seasons.table.shown === LoadState.Failed
                    onActionTriggered: seasons.select(seasons.selectedSeason)
                }
                Column {
                    visible: seasons.table.shown === LoadState.Ready
                    width: parent.width
                    spacing: 6
                    R4Section { width: parent.width; title: "Таблица выбранного сезона" }
                    R4Card {
                        visible: seasons.tableRows.count === 0
                        width: parent.width
                        Text {
                            width: parent.width; wrapMode: Text.Wrap; font: ArenaTheme.font(14, 500); color: ArenaTheme.text
                            text: "Результатов пока нет. Они появятся после завершения турниров сезона."
                        }
                    }
                    Repeater {
                        model: seasons.tableRows
                        Item {
                            required property string place
                            required property string name
                            required property string total
                            width: column.width
                            height: 44
                            Text { x: 4; anchors.verticalCenter: parent.verticalCenter; text: parent.place; font: ArenaTheme.font(14, 800); color: ArenaTheme.kitSecondaryText }
                            Text { x: 56; anchors.verticalCenter: parent.verticalCenter; text: parent.name; font: ArenaTheme.font(15, 700); color: ArenaTheme.text }
                            Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: parent.total; font: ArenaTheme.font(15, 800); color: ArenaTheme.text }
                        }
                    }
                }
            }
        }
    }
}
