import QtQuick
import Velmora

// The still page shown while the session is being read. Its message is announced to screen
// readers; nothing on it moves.
Item {
    id: scene
    objectName: "authLoadingScene"

    R4Background { objectName: "loadingBackdrop"; anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        padding: 24
        spacing: 16

        Image {
            objectName: "loadingLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 190
            height: 150
            source: AuthAssets.logo
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Фьюлик — символ Вельморы"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "ВЕЛЬМОРА"
            color: ArenaTheme.text
            font: ArenaTheme.font(24, 800, 3)
        }
        Text {
            id: message
            objectName: "loadingMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Открываем ваш игровой мир…"
            color: ArenaTheme.kitSecondaryText
            horizontalAlignment: Text.AlignHCenter
            font: ArenaTheme.font(16)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Announcer { objectName: "loadingAnnouncer"; target: message; text: message.text }
}
