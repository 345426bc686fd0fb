import QtQuick
import Velmora

// Stands for each page the profile opens that is not built yet (favourites, history, leagues,
// notifications, family, the subscription, settings, security, the documents, support), until that
// page is built.
R4DetailScaffold {
    id: page
    objectName: "profilePendingPage"
    property string title
    maxWidth: R4Layout.pageWidth

    appBar: ProfileTitleBar { title: page.title }

    R4State {
        anchors.fill: parent
        icon: "construction"
        title: "Страница скоро появится"
    }
}
