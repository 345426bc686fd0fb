import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The rating hub's table: chips for the ratings the player holds and the first page of the
// chosen one.
R4DetailScaffold {
    id: root
    objectName: "leaderboardPage"
    required property QtObject controller
    required property RatingClient ratingClient
    readonly property LeaderboardPageState boardState: board
    maxWidth: 920
    appBar: RatingAppBar { title: "Рейтинг" }

    LeaderboardPageState { id: board; controller: root.controller; ratingClient: root.ratingClient }
    Component.onCompleted: board.start()

    R4State {
        anchors.fill: parent
        visible: board.scopes.shown !== LoadState.Ready
        load: board.scopes
        icon: board.scopes.shown === LoadState.Failed ? "cloud_off" : "radar"
        title: board.scopes.shown === LoadState.Failed ? "Рейтинг временно недоступен" : "Загружаем доступные рейтинги"
    }

    Item {
        anchors.fill: parent
        visible: board.scopes.shown === LoadState.Ready
        Flickable {
            id: chipBar
            width: parent.width
            height: board.chips.count > 0 ? 52 : 0
            contentWidth: chipRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chipRow
                spacing: 8
                topPadding: 8
                Repeater {
                    model: board.chips
                    ArenaChip {
                        required property string type
                        required property string key
                        required property string label
                        required property bool selected
                        objectName: "scopeChip_" + type + "_" + key
                        text: label
                        checked: selected
                        onClicked: board.select(type, key)
                    }
                }
            }
        }
        R4State {
            objectName: "boardState"
            anchors.top: chipBar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            visible: board.board.shown === LoadState.Loading || board.board.shown === LoadState.Failed
                     || (board.board.shown === LoadState.Ready && board.rows.count === 0)
            load: board.board
            icon: board.board.shown === LoadState.Failed ? "cloud_off" : board.board.shown === LoadState.Ready ? "leaderboard" : "radar"
            title: board.board.shown === LoadState.Failed ? "Не удалось загрузить таблицу"
                   : board.board.shown === LoadState.Ready ? "В этом рейтинге пока нет участников" : "Строим таблицу рейтинга"
        }
        ListView {
            id: list
            objectName: "boardList"
            anchors.top: chipBar.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width
            visible: board.board.shown === LoadState.Ready && board.rows.count > 0
            clip: true
            spacing: 10
            model: board.rows
            reuseItems: true
            header: Column {
                width: list.width
                visible: board.meShown
                height: visible ? implicitHeight + 10 : 0
                spacing: 6
                Text { text: "Ваша позиция"; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                Text { objectName: "boardMePlace"; text: board.mePlace; font: ArenaTheme.font(40, 900); color: ArenaTheme.text }
                Text { text: board.meTotal; font: ArenaTheme.font(16, 800); color: ArenaTheme.primary }
                R4Section { width: parent.width; title: "Таблица игроков" }
            }
            delegate: R4Card {
                id: rowCard
                required property string place
                required property string name
                required property string detail
                required property string total
                width: list.width
                insets: 14
                Row {
                    width: parent.width
                    spacing: 10
                    Text { width: 30; anchors.verticalCenter: parent.verticalCenter; text: rowCard.place; font: ArenaTheme.font(15, 800); color: ArenaTheme.kitSecondaryText }
                    Column {
                        width: parent.width - 30 - 100 - 20
                        anchors.verticalCenter: parent.verticalCenter
                        Text { width: parent.width; elide: Text.ElideRight; text: rowCard.name; font: ArenaTheme.font(15, 700); color: ArenaTheme.text }
                        Text { visible: rowCard.detail !== ""; text: rowCard.detail; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                    }
                    Text { width: 100; anchors.verticalCenter: parent.verticalCenter; horizontalAlignment: Text.AlignRight; text: rowCard.total; font: ArenaTheme.font(16, 800); color: ArenaTheme.text }
                }
            }
        }
    }
}
