import QtQuick
import Velmora

// Stands where the live game goes until it is built: the shell's whole content while the player
// is back in an unfinished game. It takes the game's launch map and the shell's two callbacks,
// finished and left (as onFinished and onLeft), as the live game will.
R4DetailScaffold {
    id: page
    objectName: "liveGamePlaceholder"
    property ProductClients clients: null
    property var launch: ({})
    property var finishedAction: null
    property var leftAction: null
    maxWidth: R4Layout.pageWidth

    R4State {
        anchors.fill: parent
        icon: "sports_esports"
        title: "Игра продолжается"
        message: "Экран игры скоро появится."
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 12
        ArenaButton { objectName: "liveGameFinished"; text: "Игра окончена"; onClicked: if (page.finishedAction) page.finishedAction() }
        ArenaButton { objectName: "liveGameLeft"; outlined: true; text: "Покинуть игру"; onClicked: if (page.leftAction) page.leftAction() }
    }
}
