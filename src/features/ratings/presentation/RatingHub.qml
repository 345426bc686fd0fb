import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Мои результаты": the results history with filters, the overview and the ratings held.
R4DetailScaffold {
    id: root
    objectName: "ratingHub"
    required property QtObject controller
    required property RatingClient ratingClient
    readonly property RatingHubState hubState: hub
    maxWidth: 920

    appBar: RatingAppBar {
        title: "Мои результаты"
        actions: [
            { icon: "shield", tooltip: "Мои лиги", objectName: "hubLeagues",
              action: function() { Navigator.push(Navigator.LeagueCatalogPage, { controller: root.controller, ratingClient: root.ratingClient }) } },
            { icon: "emoji_events", tooltip: "Таблица рейтинга", objectName: "hubLeaderboard",
              action: function() { Navigator.push(Navigator.LeaderboardPage, { controller: root.controller, ratingClient: root.ratingClient }) } }
        ]
    }

    RatingHubState { id: hub; controller: root.controller; ratingClient: root.ratingClient }
    Component.onCompleted: hub.start()

    R4State {
        objectName: "hubState"
        anchors.fill: parent
        visible: hub.load.shown !== LoadState.Ready || hub.emptyShown
        load: hub.load
        icon: hub.load.shown === LoadState.Failed ? "cloud_off" : hub.emptyShown ? "history" : "radar"
        title: hub.load.shown === LoadState.Failed ? "История временно недоступна"
               : hub.emptyShown ? "История пока пуста" : "Загружаем результаты"
        message: hub.load.shown === LoadState.Failed ? "Попробуйте загрузить результаты ещё раз."
                 : hub.emptyShown ? "Завершите турнир — результат появится здесь" : ""
    }

    ListView {
        id: list
        objectName: "hubList"
        anchors.fill: parent
        visible: hub.load.shown === LoadState.Ready && !hub.emptyShown
        clip: true
        spacing: 8
        leftMargin: 16; rightMargin: 16; topMargin: 4; bottomMargin: 20
        model: hub.entries
        header: Column {
            width: list.width - 32
            spacing: 12
            bottomPadding: 8
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.lilac
                Row {
                    width: parent.width
                    Repeater {
                        model: [{ value: hub.tournamentsText, caption: "Турниров", name: "hubTournaments" },
                                { value: hub.winsText, caption: "Побед", name: "hubWins" },
                                { value: hub.pointsText, caption: "Очков", name: "hubPoints" }]
                        Column {
                            required property var modelData
                            width: parent.width / 3
                            Text { objectName: parent.modelData.name; anchors.horizontalCenter: parent.horizontalCenter; text: parent.modelData.value; font: ArenaTheme.font(24, 900); color: ArenaTheme.text }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: parent.modelData.caption; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                        }
                    }
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                visible: hub.ratings.count > 0
                Repeater {
                    model: hub.ratings
                    Rectangle {
                        id: chip
                        required property string label
                        width: chipRow.implicitWidth + 24; height: 32; radius: 16
                        color: ArenaTheme.raisedSurface; border.color: ArenaTheme.line
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            ArenaIcon { name: "bolt"; size: 16; color: ArenaTheme.amber; anchors.verticalCenter: parent.verticalCenter }
                            Text { text: chip.label; font: ArenaTheme.font(13, 700); color: ArenaTheme.text; anchors.verticalCenter: parent.verticalCenter }
                        }
                    }
                }
            }
            Row {
                spacing: 8
                ArenaButton { objectName: "hubFilters"; outlined: true; iconName: "filter_list"; text: hub.filterLabel; onClicked: filters.ask() }
                RatingTextButton { objectName: "hubReset"; visible: hub.filtered; anchors.verticalCenter: parent.verticalCenter; text: "Сбросить"; onClicked: hub.resetFilters() }
            }
            Text {
                objectName: "hubNoMatch"
                visible: hub.noMatchShown
                width: parent.width
                wrapMode: Text.Wrap
                text: "По этим фильтрам игр нет. Измените условия или сбросьте фильтры."
                font: ArenaTheme.font(14, 500)
                color: ArenaTheme.muted
            }
        }
        delegate: R4Card {
            id: entry
            required property string title
            required property string placeText
            required property string scoreLine
            required property string ratingLine
            required property bool ratingApplied
            required property bool first
            required property string resultRevisionId
            width: list.width - 32
            borderColor: first ? ArenaTheme.primary : ArenaTheme.line
            tappable: true
            onTapped: Navigator.push(Navigator.HistoryDetailPage, { controller: root.controller, ratingClient: root.ratingClient, resultRevisionId: entry.resultRevisionId })
            Column {
                width: parent.width
                spacing: 6
                Row {
                    width: parent.width
                    spacing: 10
                    Text { width: parent.width - placeChip.width - 10; elide: Text.ElideRight; text: entry.title; font: ArenaTheme.font(16, 800); color: ArenaTheme.text }
                    Rectangle {
                        id: placeChip
                        width: placeLabel.implicitWidth + 18; height: 26; radius: 13
                        color: ArenaTheme.raisedSurface; border.color: ArenaTheme.line
                        Text { id: placeLabel; anchors.centerIn: parent; text: entry.placeText; font: ArenaTheme.font(12, 800); color: ArenaTheme.text }
                    }
                }
                Text { text: entry.scoreLine; font: ArenaTheme.font(13, 500); color: ArenaTheme.label }
                Text { text: entry.ratingLine; font: ArenaTheme.font(13, 700); color: entry.ratingApplied ? ArenaTheme.primary : ArenaTheme.kitSecondaryText }
            }
        }
    }

    ArenaDialog {
        id: filters
        objectName: "filterDialog"
        title: "Фильтры истории"
        function ask() {
            yearBox.currentIndex = Math.max(0, yearBox.indexOfValue(hub.year))
            season.text = hub.seasonFilter
            mode.text = hub.gameModeFilter
            league.text = hub.leagueFilter
            open()
        }
        // Made at once rather than deferred: its parts are reached by id.
        contentItem: Column { // qmllint disable deferred-property-id
            spacing: 12
            ArenaComboBox { id: yearBox; objectName: "filterYear"; width: parent.width; label: "Год"; model: hub.yearChoices }
            ArenaTextField { id: season; objectName: "filterSeason"; width: parent.width; label: "Сезон" }
            ArenaTextField { id: mode; objectName: "filterMode"; width: parent.width; label: "Режим игры" }
            ArenaTextField { id: league; objectName: "filterLeague"; width: parent.width; label: "Лига" }
        }
        footer: Row {
            spacing: 10
            rightPadding: 24
            bottomPadding: 20
            layoutDirection: Qt.RightToLeft
            ArenaButton { objectName: "filterApply"; text: "Применить"; onClicked: { filters.close(); hub.applyFilters(yearBox.currentValue, season.text, mode.text, league.text) } }
            RatingTextButton { objectName: "filterCancel"; text: "Отмена"; onClicked: filters.close() }
        }
    }
}
