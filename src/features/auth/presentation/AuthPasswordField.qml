import QtQuick
import Velmora

// The password input of the sign-in cards: hidden behind "•" until the eye button shows it.
// Return in it emits accepted; the card decides what that does.
ArenaTextField {
    id: field
    property bool isNew: false
    property bool obscured: true

    label: isNew ? "Новый пароль" : "Пароль"
    iconName: "lock"
    rightPadding: 52
    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                      | (obscured ? Qt.ImhHiddenText : 0)

    ArenaIconButton {
        objectName: "passwordToggle"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        iconName: field.obscured ? "visibility" : "visibility_off"
        toolTip: field.obscured ? "Показать пароль" : "Скрыть пароль"
        iconColor: ArenaTheme.muted
        // Reached with Tab right after the input, as it stands at the input's end.
        focusPolicy: Qt.TabFocus
        onClicked: field.obscured = !field.obscured
    }
}
