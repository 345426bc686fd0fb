import QtQuick
import Velmora

// Stands where the signed-in product goes until it is built: says that the player is signed in
// and offers the way out.
R4DetailScaffold {
    id: shell
    objectName: "productShell"
    property AuthController controller: null
    maxWidth: 920

    R4State {
        anchors.fill: parent
        icon: "verified_user"
        title: "Вы вошли в Вельмору"
        message: "Здесь появятся турниры, рейтинг и ваш кабинет."
    }

    ArenaButton {
        objectName: "signOutButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        outlined: true
        iconName: "logout"
        text: "Выйти"
        onClicked: if (shell.controller) shell.controller.signOut()
    }
}
