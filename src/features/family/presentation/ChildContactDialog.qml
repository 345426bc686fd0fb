import QtQuick
import QtQuick.Templates as T
import Velmora

// "Подтвердите почту ребёнка": the six-digit code from the letter sent to the child's address.
ArenaDialog {
    id: dialog
    objectName: "childContactDialog"
    focus: true
    required property ChildContactDialogState dialogState

    title: "Подтвердите почту ребёнка"
    closePolicy: dialogState.busy ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape
    onOpened: codeField.forceActiveFocus()
    onClosed: dialogState.dismissed()

    Connections {
        target: dialog.dialogState
        function onFinished() { dialog.close() }
    }

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: Column { // qmllint disable deferred-property-id
        spacing: 14
        ArenaLabel {
            width: parent.width
            text: "Код отправлен на почту, указанную в детской анкете. Он действует 15 минут. Подтверждение почты не заменяет разрешение на участие."
            color: ArenaTheme.dialogBody
            lineHeightFactor: 1.4
        }
        ArenaTextField {
            id: codeField
            objectName: "childContactCode"
            width: parent.width
            enabled: !dialog.dialogState.busy
            label: "Код из письма"
            iconName: "dialpad"
            maximumLength: 6
            // Offered to the system as a one-time code.
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
            text: dialog.dialogState.code
            onTextChanged: dialog.dialogState.code = text
            onAccepted: dialog.dialogState.confirm()
        }
        ArenaLabel {
            objectName: "childContactError"
            width: parent.width
            visible: text !== ""
            text: dialog.dialogState.errorText
            color: ArenaTheme.error
            font: ArenaTheme.font(13, 600)
            Accessible.role: Accessible.AlertMessage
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
                objectName: "childContactLater"
                text: "Позже"
                outlined: true
                enabled: !dialog.dialogState.busy
                onClicked: dialog.close()
            }
            ArenaButton {
                objectName: "childContactConfirm"
                text: dialog.dialogState.confirmText
                enabled: !dialog.dialogState.busy
                onClicked: dialog.dialogState.confirm()
            }
        }
    }
}
