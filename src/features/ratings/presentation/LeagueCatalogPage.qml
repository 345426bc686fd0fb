import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The leagues: the official age leagues when the service runs them, otherwise the standard and
// special leagues with applications and withdrawals.
R4DetailScaffold {
    id: root
    objectName: "leagueCatalogPage"
    required property QtObject controller
    required property RatingClient ratingClient
    readonly property LeagueCatalogPageState catalogState: catalog
    maxWidth: 920
    appBar: RatingAppBar { title: "Лиги" }

    LeagueCatalogPageState {
        id: catalog
        controller: root.controller
        ratingClient: root.ratingClient
        onSnackRequested: (text) => snack.show(text)
    }
    Component.onCompleted: catalog.start()

    R4State {
        anchors.fill: parent
        visible: catalog.load.shown !== LoadState.Ready
        load: catalog.load
        icon: catalog.load.shown === LoadState.Failed ? "cloud_off" : "shield"
        title: catalog.load.shown === LoadState.Failed ? "Лиги временно недоступны" : "Загружаем лиги"
    }

    Loader {
        anchors.fill: parent
        active: catalog.load.shown === LoadState.Ready
        sourceComponent: catalog.official ? officialView : lists
    }

    Component {
        id: officialView
        OfficialLeaguesView {
            controller: root.controller
            ratingClient: root.ratingClient
            ageLeagues: catalog.ageLeagues
            onRefresh: catalog.reload()
        }
    }

    component LeagueCard: R4Card {
        id: card
        required property string code
        required property string name
        required property var badgeKey
        required property bool member
        required property string description
        required property string rangeText
        required property string remainderText
        required property string pendingText
        required property int action
        required property string actionText
        required property bool busy
        required property string applicationId
        objectName: "leagueCard_" + code
        width: parent ? parent.width : 0
        borderColor: member ? ArenaTheme.primary : ArenaTheme.line
        Column {
            width: parent.width
            spacing: 8
            Row {
                spacing: 12
                LeagueBadge { badgeKey: card.badgeKey; code: card.code; size: 52 }
                Text { anchors.verticalCenter: parent.verticalCenter; text: card.name; font: ArenaTheme.font(17, 800); color: ArenaTheme.text }
                Rectangle {
                    visible: card.member
                    anchors.verticalCenter: parent.verticalCenter
                    width: memberText.implicitWidth + 20; height: 26; radius: 13
                    color: "transparent"; border.color: ArenaTheme.primary
                    Text { id: memberText; anchors.centerIn: parent; text: "Вы участник"; font: ArenaTheme.font(12, 700); color: ArenaTheme.primary }
                }
            }
            Text { visible: card.description !== ""; width: parent.width; wrapMode: Text.Wrap; text: card.description; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
            Text { text: card.rangeText; font: ArenaTheme.font(13, 600); color: ArenaTheme.text }
            Text { visible: card.remainderText !== ""; text: card.remainderText; font: ArenaTheme.font(13, 700); color: ArenaTheme.primary }
            Text { visible: card.pendingText !== ""; text: card.pendingText; font: ArenaTheme.font(13, 700); color: ArenaTheme.amber }
            RatingTextButton {
                objectName: "withdraw_" + card.code
                visible: card.action === LeagueCatalogPageState.Withdraw
                text: card.actionText
                enabled: !card.busy
                onClicked: catalog.withdraw(card.applicationId, card.code)
            }
            ArenaButton {
                objectName: "apply_" + card.code
                visible: card.action === LeagueCatalogPageState.Apply
                iconName: "send"
                text: card.actionText
                enabled: !card.busy
                onClicked: applyDialog.ask(card.code, card.name)
            }
        }
    }

    Component {
        id: lists
        Flickable {
            id: flick
            objectName: "leagueLists"
            contentHeight: column.height + 36
            clip: true
            onDragEnded: if (contentY < -70) catalog.reload()
            Column {
                id: column
                x: 16; y: 8
                width: flick.width - 32
                spacing: 12
                R4Card {
                    width: parent.width
                    borderColor: ArenaTheme.primary
                    Column {
                        width: parent.width
                        spacing: 8
                        Text { objectName: "catalogRating"; text: catalog.ratingText; font: ArenaTheme.headlineSmall; color: ArenaTheme.text }
                        Text {
                            width: parent.width; wrapMode: Text.Wrap; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted
                            text: "Стандартная лига — ваш уровень по общему рейтингу. Она меняется автоматически, заявка не нужна. Специальные лиги объединяют отдельные сообщества: вступление по заявке или назначению администратора."
                        }
                    }
                }
                R4Section { width: parent.width; title: "Стандартные лиги" }
                Repeater { model: catalog.standardLeagues; LeagueCard {} }
                R4Section { width: parent.width; title: "Специальные лиги" }
                Text { text: "Например, студенческие, школьные, городские или клубные."; font: ArenaTheme.font(13, 500); color: ArenaTheme.muted }
                Repeater { model: catalog.specialLeagues; LeagueCard {} }
                R4Card {
                    visible: catalog.specialLeagues.count === 0
                    width: parent.width
                    Text { text: "Сейчас специальных лиг нет."; font: ArenaTheme.font(14, 500); color: ArenaTheme.text }
                }
            }
        }
    }

    ArenaDialog {
        id: applyDialog
        objectName: "applyDialog"
        property string code
        function ask(leagueCode, name) {
            code = leagueCode
            title = "Заявка в «" + name + "»"
            comment.text = ""
            open()
        }
        // Made at once rather than deferred: its parts are reached by id.
        contentItem: Column { // qmllint disable deferred-property-id
            spacing: 6
            Text { text: "Комментарий"; font: ArenaTheme.font(13, 600); color: ArenaTheme.label }
            Rectangle {
                width: parent.width
                height: 4 * 22 + 20
                radius: ArenaTheme.radiusSmall
                color: ArenaTheme.raisedSurface
                border.color: ArenaTheme.fieldBorder
                T.TextArea {
                    id: comment
                    objectName: "applyComment"
                    anchors.fill: parent
                    padding: 10
                    wrapMode: TextEdit.Wrap
                    font: ArenaTheme.font(14, 500)
                    color: ArenaTheme.text
                    placeholderText: "Расскажите, почему хотите вступить"
                    placeholderTextColor: ArenaTheme.muted
                    onTextChanged: { const kept = catalog.clampComment(text); if (kept !== text) text = kept }
                }
            }
            Text {
                anchors.right: parent.right
                text: comment.length + " / 1000"
                font: ArenaTheme.font(12, 500)
                color: ArenaTheme.muted
            }
        }
        footer: Row {
            spacing: 10
            rightPadding: 24
            bottomPadding: 20
            layoutDirection: Qt.RightToLeft
            ArenaButton { objectName: "applySend"; text: "Отправить"; onClicked: { applyDialog.close(); catalog.apply(applyDialog.code, comment.text) } }
            RatingTextButton { objectName: "applyCancel"; text: "Отмена"; onClicked: applyDialog.close() }
        }
    }

    ArenaSnackBar { id: snack; objectName: "catalogSnack" }
}
