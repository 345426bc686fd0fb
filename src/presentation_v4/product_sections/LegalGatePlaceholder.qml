import QtQuick
import Velmora

// Stands where the required-documents gate goes until it is built: it accepts at once. It is
// given what the gate will take: the catalogue the shell loaded and the callbacks accepted and
// exit.
Item {
    id: gate
    objectName: "legalGatePlaceholder"
    property var initialCatalog: ({})
    property var accepted: null
    property var exit: null
    Component.onCompleted: if (gate.accepted) Qt.callLater(gate.accepted)
}
