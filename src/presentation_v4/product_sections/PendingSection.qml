import QtQuick
import Velmora

// Stands where Rating and Profile go until each section is built: the section's title and what
// will come there.
R4Page {
    id: section
    property ProductClients clients: null
    property bool sectionVisible: false
    property string message
    // The profile's "Выйти", the product's one way out until the profile is built.
    property var signOutAction: null

    R4State {
        anchors.fill: parent
        icon: "construction"
        title: "Раздел скоро появится"
        message: section.message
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
