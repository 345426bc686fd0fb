import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The table of one league, pushed from the official leagues.
R4DetailScaffold {
    id: root
    objectName: "leagueLeaderboardPage"
    required property QtObject controller
    required property RatingClient ratingClient
    required property string leagueCode
    required property string leagueName
    readonly property LeagueLeaderboardPageState tableState: table
    maxWidth: 920

    appBar: RatingAppBar {
        title: root.leagueName
        actions: [{ icon: "refresh", tooltip: "Обновить рейтинг", objectName: "refreshLeague", action: function() { table.reload() } }]
    }

    LeagueLeaderboardPageState {
        id: table
        controller: root.controller
        ratingClient: root.ratingClient
        leagueCode: root.leagueCode
    }
    Component.onCompleted: table.start()

    R4State {
        objectName: "leagueTableState"
        anchors.fill: parent
        visible: table.load.shown === LoadState.Loading || table.load.shown === LoadState.Failed
        load: table.load
        icon: table.load.shown === LoadState.Failed ? "cloud_off" : "hourglass_empty"
        title: table.load.shown === LoadState.Failed ? "Не удалось загрузить рейтинг" : "Загружаем рейтинг лиги"
    }

    ListView {
        id: list
        objectName: "leagueTable"
        anchors.fill: parent
        visible: table.load.shown === LoadState.Ready
        clip: true
        spacing: 12
        topMargin: 16
        bottomMargin: 24
        model: table.rows
        reuseItems: true
        header: Column {
            width: list.width
            spacing: 20
            bottomPadding: 20
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.primary
                Row {
                    spacing: 18
                    LeagueBadge { code: root.leagueCode; size: 84 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { text: root.leagueName; font: ArenaTheme.titleLarge; color: ArenaTheme.text }
                        Text { text: "Баллы за места в рейтинговых турнирах"; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                    }
                }
            }
            R4Card {
                objectName: "leagueOwn"
                visible: table.meShown
                width: parent.width
                borderColor: ArenaTheme.primary
                Row {
                    spacing: 14
                    VelmoraHexagon {
                        size: 44
                        color: ArenaTheme.primary
                        Text { anchors.centerIn: parent; text: table.mePlace; font: ArenaTheme.font(14, 900); color: ArenaTheme.primary }
                    }
                    Text { objectName: "leagueOwnText"; anchors.verticalCenter: parent.verticalCenter; text: table.meText; font: ArenaTheme.font(16, 800); color: ArenaTheme.text }
                }
            }
            Text {
                objectName: "leagueTableEmpty"
                visible: table.rows.count === 0
                width: parent.width
                wrapMode: Text.Wrap
                text: "Рейтинг появится после рейтингового турнира с двумя или более участниками этой лиги."
                font: ArenaTheme.font(14, 500)
                color: ArenaTheme.muted
            }
        }
        delegate: R4Card {
            id: rowCard
            required property string place
            required property string name
            required property string total
            required property string avatarKey
            required property bool own
            width: list.width
            insets: 12
            borderColor: own ? ArenaTheme.primary : ArenaTheme.line
            Row {
                width: parent.width
                spacing: 12
                VelmoraHexagon {
                    size: 40
                    anchors.verticalCenter: parent.verticalCenter
                    color: ArenaTheme.cyan
                    Text { anchors.centerIn: parent; text: rowCard.place; font: ArenaTheme.font(13, 900); color: ArenaTheme.cyan }
                }
                R4PlayerAvatar { anchors.verticalCenter: parent.verticalCenter; seed: 0; size: 36; avatarKey: rowCard.avatarKey }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 40 - 36 - 90 - 36
                    text: rowCard.name
                    font: ArenaTheme.font(15, 800)
                    color: ArenaTheme.text
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 90
                    horizontalAlignment: Text.AlignRight
                    text: rowCard.total
                    font: ArenaTheme.font(20, 900)
                    color: ArenaTheme.text
                }
            }
        }
    }
}
