import QtQuick
import Velmora

// The profile's "Правила и конфиденциальность": the player's documents-and-consents page.
LegalConfirmationsScreen {
    objectName: "legalScreen"
}
