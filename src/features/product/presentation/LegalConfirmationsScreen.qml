import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page "Документы и согласия": every legal document of the player, each read, confirmed,
// saved again or withdrawn on its own. The back arrow and escape emit closeRequested() and, when
// the page stands on the page stack, pop it.
FocusScope {
    id: screen
    objectName: "legalConfirmationsScreen"
    property AuthController controller: null
    readonly property LegalConfirmationsScreenState screenState: screenState
    signal closeRequested()

    function close() {
        screen.closeRequested()
        if (T.StackView.view)
            Navigator.pop()
    }

    focus: true
    Keys.onEscapePressed: screen.close()

    LegalDocumentsSource {
        id: source
        controller: screen.controller
    }
    LegalConfirmationsScreenState {
        id: screenState
        objectName: "legalConfirmationsState"
        source: source
    }

    R4DetailScaffold {
        anchors.fill: parent
        appBar: Component {
            LegalTitleBar { title: "Документы и согласия"; hasBack: true; onBackRequested: screen.close() }
        }

        R4State {
            objectName: "documentsLoading"
            visible: screenState.loadStatus === LegalConfirmationsScreenState.Loading
            anchors.fill: parent
            icon: "policy"
            title: "Загружаем документы"
        }
        R4State {
            objectName: "documentsFailed"
            visible: screenState.loadStatus === LegalConfirmationsScreenState.Failed
            anchors.fill: parent
            icon: "cloud_off"
            title: "Не удалось загрузить документы"
            message: "Отметки не изменены."
            hasAction: true
            onActionTriggered: screenState.retry()
        }

        ListView {
            id: list
            objectName: "documentsList"
            visible: screenState.loadStatus === LegalConfirmationsScreenState.Loaded
            anchors.fill: parent
            clip: true
            spacing: 12
            boundsBehavior: Flickable.StopAtBounds
            model: screenState.cards
            leftMargin: 20
            rightMargin: 20
            bottomMargin: 24
            readonly property real inner: width - leftMargin - rightMargin

            header: Column {
                width: list.inner
                spacing: 10
                bottomPadding: 12
                Text {
                    text: "Ваши документы"
                    font: ArenaTheme.font(19, 800, -0.2)
                    color: ArenaTheme.headlineColor
                    topPadding: 8
                }
                ArenaLabel {
                    width: parent.width
                    text: "Каждое подтверждение — отдельное решение. Фото, реклама и автоплатежи сюда не входят."
                    color: ArenaTheme.kitSecondaryText
                }
                ArenaLabel {
                    objectName: "documentsDisabled"
                    visible: !screenState.enabled
                    width: parent.width
                    text: "Оператор готовит документы. Обязательные подтверждения пока не включены; доступ к приложению не меняется."
                    color: ArenaTheme.amber
                }
                ArenaLabel {
                    id: statusMessage
                    objectName: "documentsMessage"
                    visible: text !== ""
                    width: parent.width
                    text: screenState.message
                    font: ArenaTheme.titleMedium
                    color: ArenaTheme.primary
                    Announcer { target: statusMessage; text: statusMessage.text }
                }
            }

            footer: ArenaLabel {
                width: list.inner
                topPadding: 12
                text: "Для ребёнка нужен отдельный родительский сценарий. Разрешение на участие не заменяет согласия на обработку и публикацию данных."
                font: ArenaTheme.bodySmall
                color: ArenaTheme.kitSecondaryText
            }

            delegate: R4Card {
                id: card
                required property int index
                required property string code
                required property string title
                required property string statusLine
                required property bool readEnabled
                required property bool boxShown
                required property bool boxChecked
                required property bool boxEnabled
                required property string boxHint
                required property bool saveShown
                required property string saveText
                required property bool saveEnabled
                required property bool withdrawShown
                required property bool withdrawEnabled
                objectName: "documentCard-" + code
                width: list.inner

                Column {
                    width: card.width - 2 * card.insets
                    spacing: 10
                    ArenaLabel {
                        width: parent.width
                        text: card.title
                        font: ArenaTheme.titleMedium
                        color: ArenaTheme.headlineColor
                    }
                    ArenaLabel {
                        objectName: "documentStatus"
                        width: parent.width
                        text: card.statusLine
                        font: ArenaTheme.bodySmall
                        color: ArenaTheme.kitSecondaryText
                    }
                    ArenaButton {
                        objectName: "documentRead"
                        outlined: true
                        iconName: "description"
                        text: "Прочитать документ"
                        enabled: card.readEnabled
                        onClicked: screenState.openDocument(card.index)
                    }
                    Column {
                        visible: card.boxShown
                        width: parent.width
                        ArenaCheckBox {
                            objectName: "documentBox"
                            width: parent.width
                            text: "Подтверждаю этот документ"
                            checkable: false
                            checked: card.boxChecked
                            enabled: card.boxEnabled
                            onClicked: screenState.toggle(card.index)
                        }
                        ArenaLabel {
                            objectName: "documentBoxHint"
                            visible: card.boxHint !== ""
                            leftPadding: 40
                            width: parent.width
                            text: card.boxHint
                            font: ArenaTheme.bodySmall
                            color: ArenaTheme.kitSecondaryText
                        }
                    }
                    Row {
                        spacing: 10
                        ArenaButton {
                            objectName: "documentSave"
                            visible: card.saveShown
                            text: card.saveText
                            enabled: card.saveEnabled
                            onClicked: screenState.save(card.index)
                        }
                        ArenaButton {
                            objectName: "documentWithdraw"
                            visible: card.withdrawShown
                            outlined: true
                            text: "Отозвать подтверждение"
                            enabled: card.withdrawEnabled
                            onClicked: { withdrawQuestion.row = card.index; withdrawQuestion.open() }
                        }
                    }
                }
            }
        }
    }

    LegalQuestionDialog {
        id: withdrawQuestion
        objectName: "withdrawQuestion"
        property int row: -1
        parent: screen
        title: "Отозвать подтверждение?"
        message: "Сохраним факт отзыва. Уточнить последствия можно в поддержке."
        noLabel: "Отмена"
        yesLabel: "Отозвать"
        onAnswered: (yes) => { if (yes) screenState.withdraw(row) }
    }

    Loader {
        objectName: "documentsPage"
        anchors.fill: parent
        active: screenState.openedPage.heading !== undefined
        onLoaded: (item as Item).forceActiveFocus()
        onActiveChanged: if (!active) screen.forceActiveFocus()
        sourceComponent: LegalDocumentPage {
            barTitle: "Документ"
            heading: screenState.openedPage.heading || ""
            version: screenState.openedPage.version || ""
            text: screenState.openedPage.text || ""
            returnLabel: "Вернуться к подтверждениям"
            onCloseRequested: screenState.closeDocument()
        }
    }
}
