import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Детали результата": place, score, share, rating change, statistics, the final table, the
// answer review and the author rating panel.
R4DetailScaffold {
    id: root
    objectName: "historyDetailPage"
    required property QtObject controller
    required property RatingClient ratingClient
    required property string resultRevisionId
    readonly property HistoryDetailState detailState: detail
    maxWidth: 920
    appBar: RatingAppBar { title: "Детали результата" }

    HistoryDetailState { id: detail; controller: root.controller; ratingClient: root.ratingClient; resultRevisionId: root.resultRevisionId }
    Component.onCompleted: detail.reload()

    R4State {
        anchors.fill: parent
        visible: !detail.ready
        icon: "radar"
        title: "Загружаем результат"
    }

    Flickable {
        anchors.fill: parent
        visible: detail.ready
        contentHeight: column.height + 24
        clip: true
        Column {
            id: column
            x: 16; y: 4
            width: parent.width - 32
            spacing: 14
            Text { objectName: "detailTitle"; width: parent.width; wrapMode: Text.Wrap; text: detail.title; font: ArenaTheme.font(26, 900); color: ArenaTheme.text }
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.amber
                Row {
                    spacing: 20
                    Image { width: 110; height: 125; fillMode: Image.PreserveAspectFit; source: R4Layout.assetUrl("assets/production_visuals/trophy_orange.png") }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text { objectName: "detailPlace"; text: detail.placeText; font: ArenaTheme.font(30, 900); color: ArenaTheme.text }
                        Text { objectName: "detailScore"; text: detail.scoreText; font: ArenaTheme.font(16, 700); color: ArenaTheme.amber }
                    }
                }
            }
            ArenaButton { objectName: "detailShare"; outlined: true; iconName: "share"; text: "Поделиться результатом"; onClicked: detail.share() }
            Text { visible: detail.shareNote !== ""; text: detail.shareNote; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
            ArenaListTile { width: parent.width; text: "Рейтинг"; Text { anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter; text: detail.ratingText; font: ArenaTheme.font(15, 800); color: ArenaTheme.text } }
            R4Section { width: parent.width; title: "Статистика" }
            R4Card {
                width: parent.width
                borderColor: ArenaTheme.primary
                Flow {
                    width: parent.width
                    spacing: 16
                    Repeater {
                        model: detail.stats
                        Column {
                            required property string value
                            required property string caption
                            width: Math.max(70, implicitWidth)
                            Text { text: parent.value; font: ArenaTheme.font(20, 900); color: ArenaTheme.text }
                            Text { text: parent.caption; font: ArenaTheme.font(12, 500); color: ArenaTheme.muted }
                        }
                    }
                }
            }
            R4Section { objectName: "standingsHeading"; visible: detail.standingsShown; width: parent.width; title: "Итоговая таблица" }
            Repeater {
                model: detail.standings
                Item {
                    required property string place
                    required property string name
                    required property string score
                    width: column.width
                    height: 44
                    Text { x: 4; anchors.verticalCenter: parent.verticalCenter; text: parent.place; font: ArenaTheme.font(14, 800); color: ArenaTheme.kitSecondaryText }
                    Text { x: 60; anchors.verticalCenter: parent.verticalCenter; text: parent.name; font: ArenaTheme.font(15, 700); color: ArenaTheme.text }
                    Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: parent.score; font: ArenaTheme.font(15, 800); color: ArenaTheme.text }
                }
            }
            R4Section { objectName: "reviewHeading"; visible: detail.reviewShown; width: parent.width; title: "Разбор ответов" }
            Repeater {
                model: detail.review
                R4Card {
                    id: reviewCard
                    required property string heading
                    required property string question
                    required property string selected
                    required property string correct
                    required property string earned
                    required property int outcome
                    readonly property color tone: outcome === HistoryDetailState.Correct ? ArenaTheme.primary
                                                 : outcome === HistoryDetailState.Incorrect ? ArenaTheme.coral : ArenaTheme.amber
                    width: column.width
                    borderColor: tone
                    Column {
                        width: parent.width
                        spacing: 4
                        Text { text: reviewCard.heading; font: ArenaTheme.font(15, 800); color: reviewCard.tone }
                        Text { width: parent.width; wrapMode: Text.Wrap; text: reviewCard.question; font: ArenaTheme.font(14, 600); color: ArenaTheme.text }
                        Text { text: reviewCard.selected; font: ArenaTheme.font(13, 500); color: ArenaTheme.label }
                        Text { text: reviewCard.correct; font: ArenaTheme.font(13, 500); color: ArenaTheme.label }
                        Text { text: reviewCard.earned; font: ArenaTheme.font(13, 700); color: ArenaTheme.text }
                    }
                }
            }
            Loader {
                width: parent.width
                active: detail.feedback !== null
                sourceComponent: TournamentFeedback { feedbackState: detail.feedback }
            }
        }
    }
}
