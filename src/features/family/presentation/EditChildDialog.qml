import QtQuick
import QtQuick.Templates as T
import Velmora

// "Анкета ребёнка": the child's name, surname, nickname and city; the birth date stays fixed.
ArenaDialog {
    id: dialog
    objectName: "editChildDialog"
    focus: true
    required property EditChildDialogState dialogState

    title: "Анкета ребёнка"
    width: Math.min(500, parent ? parent.width - 48 : 500)
    closePolicy: dialogState.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape
    onOpened: nameField.forceActiveFocus()
    onClosed: dialogState.dismissed()

    Connections {
        target: dialog.dialogState
        function onFinished() { dialog.close() }
    }

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: ArenaScrollArea { // qmllint disable deferred-property-id
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight

        Column {
            id: body
            width: parent.width
            topPadding: 4
            spacing: 12

            ArenaTextField {
                id: nameField
                objectName: "editChildName"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Имя"
                maximumLength: 39
                text: dialog.dialogState.name
                onTextChanged: dialog.dialogState.name = text
            }
            ArenaTextField {
                objectName: "editChildSurname"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Фамилия"
                maximumLength: 40
                text: dialog.dialogState.surname
                onTextChanged: dialog.dialogState.surname = text
            }
            ArenaTextField {
                objectName: "editChildNickname"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Никнейм"
                maximumLength: 80
                text: dialog.dialogState.nickname
                onTextChanged: dialog.dialogState.nickname = text
            }
            ArenaTextField {
                objectName: "editChildCity"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Город"
                maximumLength: 120
                text: dialog.dialogState.city
                onTextChanged: dialog.dialogState.city = text
            }
            ArenaLabel {
                width: parent.width
                text: "Дата рождения зафиксирована. Для исправления обратитесь к администратору."
                font: ArenaTheme.bodySmall
                color: ArenaTheme.bodySmallColor
            }
            ArenaLabel {
                objectName: "editChildError"
                width: parent.width
                visible: text !== ""
                text: dialog.dialogState.errorText
                color: ArenaTheme.error
                font: ArenaTheme.font(13, 600)
                Accessible.role: Accessible.AlertMessage
            }
        }
    }
    // qmllint enable deferred-property-id

    footer: Item {
        implicitHeight: actions.implicitHeight
        Row {
            id: actions
            anchors.right: parent.right
            spacing: 10
            padding: 24
            topPadding: 8
            ArenaButton {
                objectName: "editChildCancel"
                text: "Отмена"
                outlined: true
                enabled: !dialog.dialogState.busy
                onClicked: dialog.close()
            }
            ArenaButton {
                objectName: "editChildSave"
                text: dialog.dialogState.saveText
                enabled: !dialog.dialogState.busy
                onClicked: dialog.dialogState.save()
            }
        }
    }
}
