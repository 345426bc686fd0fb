import QtQuick
import Velmora

// Stands where Home, Rating and Profile go until each section is built: the section's title and
// what will come there. Home also offers the way back into a running game, which the shell gives
// it while the server reports one.
R4Page {
    id: section
    property ProductClients clients: null
    property bool sectionVisible: false
    property string message
    // Present only while a game is running.
    property var resumeAction: null
    // The profile's "Выйти", the product's one way out until the profile is built.
    property var signOutAction: null

    R4State {
        anchors.fill: parent
        icon: "construction"
        title: "Раздел скоро появится"
        message: section.message
    }
    R4Action {
        objectName: section.resumeAction !== null ? "resumeGame" : ""
        visible: section.resumeAction !== null
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(340, parent.width)
        label: "Вернуться в игру"
        icon: "play_arrow"
        energetic: true
        action: section.resumeAction
    }
    ArenaButton {
        objectName: section.signOutAction !== null ? "signOutButton" : ""
        visible: section.signOutAction !== null
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        outlined: true
        iconName: "logout"
        text: "Выйти"
        onClicked: section.signOutAction()
    }
}
