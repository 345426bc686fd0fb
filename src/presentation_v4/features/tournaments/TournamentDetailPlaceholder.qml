import QtQuick
import Velmora

// Stands where the tournament page goes until the tournament detail is built: opened with the
// shell's clients and a tournament id by the catalogue, the favourites and the notifications.
R4DetailScaffold {
    id: page
    objectName: "tournamentDetailPlaceholder"
    property ProductClients clients: null
    property string tournamentId
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Турнир" }

    R4State {
        anchors.fill: parent
        icon: "emoji_events"
        title: "Страница турнира скоро появится"
        message: "Здесь будут описание, правила и запись на турнир."
    }
}
