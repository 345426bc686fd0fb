import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The Rating section: one leaderboard at a time by scope, with paging. The shell builds it with
// its controller and rating client and keeps it alive.
R4Page {
    id: root
    objectName: "ratingSection"
    title: "Рейтинг"
    required property QtObject controller
    required property RatingClient ratingClient
    readonly property R4RatingState ratingState: rating

    R4RatingState {
        id: rating
        controller: root.controller
        ratingClient: root.ratingClient
        onSeasonsRequested: Navigator.push(Navigator.SeasonCatalog, { controller: root.controller, ratingClient: root.ratingClient })
    }
    Component.onCompleted: rating.start()

    ArenaRanking {
        anchors.fill: parent
        ranking: rating
        statePanel: rating.load.shown === LoadState.Loading || rating.load.shown === LoadState.Failed ? panel : null
        filters: rating.scope === R4RatingState.League || rating.loadMoreError !== "" ? chips : null
    }

    Component {
        id: panel
        R4State {
            objectName: "ratingState"
            load: rating.load
            icon: rating.load.shown === LoadState.Failed ? "cloud_off" : "leaderboard"
            title: rating.load.shown === LoadState.Failed ? "Рейтинг временно недоступен" : "Загружаем рейтинг"
            message: rating.load.shown === LoadState.Failed ? "Проверьте подключение и попробуйте ещё раз." : ""
        }
    }

    Component {
        id: chips
        Column {
            spacing: 6
            topPadding: 10
            Flickable {
                width: parent.width
                height: rating.chipsShown ? 40 : 0
                visible: rating.chipsShown
                contentWidth: chipRow.width
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chipRow
                    spacing: 8
                    Repeater {
                        model: rating.leagueChips
                        ArenaChip {
                            required property var modelData
                            objectName: "leagueChip_" + modelData.code
                            text: modelData.label
                            checked: modelData.selected
                            onClicked: rating.selectLeague(modelData.code)
                        }
                    }
                }
            }
            Text {
                visible: rating.scope === R4RatingState.League
                text: "Просмотр рейтинга не меняет вашу лигу."
                font: ArenaTheme.font(12, 500)
                color: ArenaTheme.muted
            }
            Text {
                objectName: "loadMoreError"
                visible: rating.loadMoreError !== ""
                text: rating.loadMoreError
                font: ArenaTheme.font(13, 600)
                color: ArenaTheme.coral
            }
        }
    }
}
