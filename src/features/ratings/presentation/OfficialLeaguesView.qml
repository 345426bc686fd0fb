pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The official age leagues: the own league, every league with its age range, the move to a
// selectable league after a confirmation, and each league's table.
ListView {
    id: root
    objectName: "officialLeagues"
    required property QtObject controller
    required property RatingClient ratingClient
    required property var ageLeagues
    // The catalogue's reload.
    // A pull past the top or the state asking for it: the host reloads.
    signal refresh()
    readonly property OfficialLeaguesViewState leagueState: leagueState

    OfficialLeaguesViewState {
        id: leagueState
        controller: root.controller
        ratingClient: root.ratingClient
        ageLeagues: root.ageLeagues
        onConfirmationRequested: (code, title, text) => {
            confirm.code = code
            confirm.title = title
            confirm.message = text
            confirm.open()
        }
        onRefreshRequested: root.refresh()
    }

    clip: true
    spacing: 12
    leftMargin: 16; rightMargin: 16; topMargin: 8; bottomMargin: 28
    boundsBehavior: Flickable.DragAndOvershootBounds
    onDragEnded: if (contentY < -topMargin - 70) root.refresh()
    model: leagueState.leagues

    header: Column {
        width: root.width - 32
        spacing: 0
        R4Card {
            objectName: "ownLeague"
            width: parent.width
            borderColor: ArenaTheme.primary
            Column {
                width: parent.width
                spacing: 10
                Text { text: "Ваша лига"; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                Row {
                    spacing: 14
                    LeagueBadge { code: leagueState.currentCode; size: 60 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { objectName: "currentLeagueName"; text: leagueState.currentName; font: ArenaTheme.font(22, 800); color: ArenaTheme.text }
                        Text { text: leagueState.ratingText; font: ArenaTheme.font(15, 700); color: ArenaTheme.primary }
                    }
                }
                Text { objectName: "ageGroup"; width: parent.width; wrapMode: Text.Wrap; text: leagueState.ageGroupText; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                Text {
                    objectName: "lockNote"
                    visible: leagueState.locked
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "Лига закреплена администратором. Для изменения обратитесь к организатору."
                    font: ArenaTheme.font(13, 600)
                    color: ArenaTheme.primary
                }
            }
        }
        R4Section { width: parent.width; title: "Все лиги" }
        Text {
            objectName: "chooseFailure"
            visible: leagueState.failureText !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: leagueState.failureText
            font: ArenaTheme.font(14, 600)
            color: ArenaTheme.coral
            bottomPadding: 8
        }
    }

    delegate: R4Card {
        id: card
        required property string code
        required property string name
        required property string ageRange
        required property bool current
        required property bool selectable
        required property string buttonText
        required property bool buttonEnabled
        required property string note
        objectName: "league_" + code
        width: root.width - 32
        borderColor: ArenaTheme.line
        Row {
            width: parent.width
            spacing: 14
            LeagueBadge { code: card.code; size: 44 }
            Column {
                width: parent.width - 58
                spacing: 6
                Text { text: card.name; font: ArenaTheme.font(16, 800); color: ArenaTheme.text }
                Text { text: card.ageRange; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                Text { visible: card.current; text: "Ваша лига"; font: ArenaTheme.font(13, 700); color: ArenaTheme.primary }
                ArenaButton {
                    objectName: "choose_" + card.code
                    visible: card.selectable
                    outlined: true
                    text: card.buttonText
                    enabled: card.buttonEnabled
                    onClicked: leagueState.choose(card.code)
                }
                Text { visible: card.note !== ""; text: card.note; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                RatingTextButton {
                    objectName: "table_" + card.code
                    text: "Рейтинг лиги →"
                    onClicked: Navigator.push(Navigator.LeagueLeaderboardPage, { controller: root.controller, ratingClient: root.ratingClient,
                                                             leagueCode: card.code, leagueName: card.name })
                }
            }
        }
    }

    footer: Text {
        width: root.width - 32
        topPadding: 16
        wrapMode: Text.Wrap
        text: "Рейтинг начисляется только за рейтинговые турниры. Тренировка не влияет на зачёт. Смена лиги не переносит в неё ранее набранные баллы."
        font: ArenaTheme.font(12, 500)
        color: ArenaTheme.muted
    }

    ArenaDialog {
        id: confirm
        objectName: "chooseDialog"
        property string code
        footer: Row {
            spacing: 10
            rightPadding: 24
            bottomPadding: 20
            layoutDirection: Qt.RightToLeft
            ArenaButton { objectName: "chooseConfirm"; text: "Перейти"; onClicked: { confirm.close(); leagueState.confirm(confirm.code) } }
            RatingTextButton { objectName: "chooseCancel"; text: "Остаться"; onClicked: confirm.close() }
        }
    }
}
