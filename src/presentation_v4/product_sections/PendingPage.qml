import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// Stands for each page the shell opens that is not built yet (notifications, the rating hub, a
// result's detail, the seasons, the security page, the documents, and from the tournament page
// the identity page, the profile editor and the subscription page), until that page is built.
R4DetailScaffold {
    id: page
    objectName: "pendingPage"
    property string title
    // What the page was opened with (the shell's clients, an id).
    property var arguments: ({})
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: page.title }

    R4State {
        anchors.fill: parent
        icon: "construction"
        title: "Страница скоро появится"
    }
}
