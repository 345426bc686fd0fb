import QtQuick
import Velmora

// Stands where the practice screen goes until it is built: opened from Home's practice card with
// the shell's clients.
R4DetailScaffold {
    id: page
    objectName: "practicePlaceholder"
    property ProductClients clients: null
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Практика" }

    R4State {
        anchors.fill: parent
        icon: "psychology"
        title: "Практика скоро появится"
        message: "Здесь будут тренировочные раунды."
    }
}
