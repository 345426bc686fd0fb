import QtQuick
import Velmora

// The profile's "Правила и конфиденциальность": the documents-and-consents page of the player.
// Until that page is built, the page that stands for unbuilt pages shows in its place.
PendingPage {
    objectName: "legalScreen"
    title: "Правила и конфиденциальность"
}
