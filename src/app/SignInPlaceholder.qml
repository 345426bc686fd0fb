import QtQuick
import Velmora

// Stands where the sign-in flow goes until it is built.
R4DetailScaffold {
    id: root
    objectName: "signInPlaceholder"
    property var controller: null
    maxWidth: 920

    R4State {
        anchors.fill: parent
        icon: "login"
        title: "Вход в Вельмору"
        message: "Здесь появится вход по электронной почте и игра в гостях."
    }
}
