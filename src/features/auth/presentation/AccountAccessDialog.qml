import QtQuick
import QtQuick.Templates as T
import Velmora

// The two-step dialog that changes the sign-in e-mail or sets a first password. Everything it
// shows comes from its state; opened by showAccountAccessDialog.
ArenaDialog {
    id: dialog
    focus: true
    objectName: "accountAccessDialog"
    required property AccountAccessDialogState dialogState

    title: dialogState.title
    // A press outside never closes it; escape only while no request runs.
    closePolicy: dialogState.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape

    onOpened: {
        if (emailField.visible)
            emailField.forceActiveFocus()
        else if (currentPasswordField.visible)
            currentPasswordField.forceActiveFocus()
    }
    onClosed: dialogState.dismissed()

    Connections {
        target: dialog.dialogState
        function onFinished() { dialog.close() }
        function onChanged() {
            if (dialog.dialogState.showsCode && !codeField.activeFocus && codeField.text === "")
                codeField.forceActiveFocus()
        }
    }

    // Made at once rather than deferred: the dialog's fields are reached by id from above.
    contentItem: ArenaScrollArea { // qmllint disable deferred-property-id
        objectName: "accountAccessBody"
        implicitHeight: body.implicitHeight
        contentHeight: body.implicitHeight

        Column {
            id: body
            width: parent.width
            topPadding: 4

            ArenaLabel {
                objectName: "accountAccessMessage"
                width: parent.width
                text: dialog.dialogState.message
                color: ArenaTheme.dialogBody
                lineHeightFactor: 1.4
            }

            Item {
                width: 1
                height: 16
                visible: fields.visibleChildren.length > 0
            }

            Column {
                id: fields
                width: parent.width
                spacing: 12

                ArenaTextField {
                    id: emailField
                    objectName: "accountAccessEmail"
                    width: parent.width
                    visible: dialog.dialogState.showsEmail
                    enabled: !dialog.dialogState.busy
                    label: "Новая электронная почта"
                    iconName: "mail_outline"
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: dialog.dialogState.email
                    onTextChanged: dialog.dialogState.email = text
                }
                ArenaTextField {
                    id: currentPasswordField
                    objectName: "accountAccessCurrentPassword"
                    width: parent.width
                    visible: dialog.dialogState.showsCurrentPassword
                    enabled: !dialog.dialogState.busy
                    label: "Текущий пароль"
                    iconName: "lock_outline"
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: dialog.dialogState.currentPassword
                    onTextChanged: dialog.dialogState.currentPassword = text
                }
                ArenaTextField {
                    id: codeField
                    objectName: "accountAccessCode"
                    width: parent.width
                    visible: dialog.dialogState.showsCode
                    enabled: !dialog.dialogState.busy
                    label: "Код из письма"
                    iconName: "dialpad"
                    maximumLength: dialog.dialogState.codeLength
                    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                    text: dialog.dialogState.code
                    onTextChanged: dialog.dialogState.code = text
                }
                ArenaTextField {
                    objectName: "accountAccessNewPassword"
                    width: parent.width
                    visible: dialog.dialogState.showsNewPassword
                    enabled: !dialog.dialogState.busy
                    label: "Новый пароль"
                    iconName: "lock_outline"
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: dialog.dialogState.newPassword
                    onTextChanged: dialog.dialogState.newPassword = text
                }
                ArenaTextField {
                    objectName: "accountAccessRepeatPassword"
                    width: parent.width
                    visible: dialog.dialogState.showsNewPassword
                    enabled: !dialog.dialogState.busy
                    label: "Повторите пароль"
                    iconName: "lock_outline"
                    echoMode: TextInput.Password
                    passwordCharacter: "•"
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: dialog.dialogState.repeatPassword
                    onTextChanged: dialog.dialogState.repeatPassword = text
                }
            }

            Item {
                width: 1
                height: 12
                visible: error.visible
            }

            ArenaLabel {
                id: error
                objectName: "accountAccessError"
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
                objectName: "accountAccessCancel"
                text: dialog.dialogState.cancelText
                outlined: true
                enabled: !dialog.dialogState.busy
                onClicked: dialog.dialogState.cancel()
            }
            ArenaButton {
                objectName: "accountAccessMain"
                text: dialog.dialogState.mainText
                enabled: !dialog.dialogState.busy
                onClicked: dialog.dialogState.submit()
            }
        }
    }
}
