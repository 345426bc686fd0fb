import QtQuick
import Velmora

// Stands where the live game screen goes until it is built, with the same construction: the
// token provider, a GameplayApi, the launch map ("sessionId", "tournamentId", "streams",
// "moduleId") and the optional callbacks.
R4DetailScaffold {
    id: root
    objectName: "liveGameScreen"
    required property QtObject tokenProvider
    required property GameplayApi api
    required property var launch
    property var finishedAction: null
    property var leftAction: null

    R4State {
        anchors.fill: parent
        icon: "sports_esports"
        title: "Игра началась"
        message: "Экран игры скоро появится."
    }
}
