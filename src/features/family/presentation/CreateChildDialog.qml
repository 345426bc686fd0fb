import QtQuick
import QtQuick.Templates as T
import Velmora

// "Детский аккаунт": the form of a new child account. Everything it shows comes from its state;
// the family cabinet opens it and waits for the new child's id.
ArenaDialog {
    id: dialog
    objectName: "createChildDialog"
    focus: true
    required property CreateChildDialogState dialogState

    title: "Детский аккаунт"
    width: Math.min(520, parent ? parent.width - 48 : 520)
    // A press outside never closes it; escape only while no request runs.
    closePolicy: dialogState.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape
    onOpened: nameField.forceActiveFocus()
    onClosed: dialogState.dismissed()

    Connections {
        target: dialog.dialogState
        function onCreated() { dialog.close() }
    }

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: ArenaScrollArea { // qmllint disable deferred-property-id
        objectName: "createChildBody"
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight

        Column {
            id: body
            width: parent.width
            topPadding: 4
            spacing: 12

            ArenaLabel {
                width: parent.width
                text: "От 6 до 14 лет. С 14 лет можно создать самостоятельный аккаунт. Дата рождения определяет лигу; после сохранения её исправляет только администратор. Затем подтвердите почту ребёнка и отдельно разрешите участие."
                color: ArenaTheme.dialogBody
                lineHeightFactor: 1.4
                bottomPadding: 4
            }
            ArenaTextField {
                id: nameField
                objectName: "createChildName"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Имя ребёнка"
                iconName: "person_outline"
                text: dialog.dialogState.name
                onTextChanged: dialog.dialogState.name = text
            }
            ArenaTextField {
                objectName: "createChildCity"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Город ребёнка"
                iconName: "location_city"
                text: dialog.dialogState.city
                onTextChanged: dialog.dialogState.city = text
            }
            ArenaTextField {
                objectName: "createChildEmail"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Электронная почта ребёнка"
                iconName: "mail_outline"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                text: dialog.dialogState.email
                onTextChanged: dialog.dialogState.email = text
            }
            ArenaTextField {
                objectName: "createChildPassword"
                width: parent.width
                enabled: !dialog.dialogState.busy
                label: "Пароль"
                iconName: "lock_outline"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                text: dialog.dialogState.password
                onTextChanged: dialog.dialogState.password = text
            }
            ArenaTextField {
                id: birthField
                objectName: "createChildBirthDate"
                width: parent.width
                enabled: !dialog.dialogState.busy
                readOnly: true
                label: "Дата рождения"
                placeholderText: "ГГГГ-ММ-ДД"
                iconName: "calendar_today"
                text: dialog.dialogState.birthDate
                Accessible.role: Accessible.Button
                TapHandler { onTapped: dialog.dialogState.openBirthDatePicker(birthField) }
                Keys.onSpacePressed: dialog.dialogState.openBirthDatePicker(birthField)
            }
            ArenaLabel {
                objectName: "createChildError"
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

    // "Отмена" stands left of the main button and comes first with Tab.
    footer: Item {
        implicitHeight: actions.implicitHeight
        Row {
            id: actions
            anchors.right: parent.right
            spacing: 10
            padding: 24
            topPadding: 8
            ArenaButton {
                objectName: "createChildCancel"
                text: "Отмена"
                outlined: true
                enabled: !dialog.dialogState.busy
                onClicked: dialog.close()
            }
            ArenaButton {
                objectName: "createChildSubmit"
                text: dialog.dialogState.createText
                enabled: !dialog.dialogState.busy
                onClicked: dialog.dialogState.submit()
            }
        }
    }
}
