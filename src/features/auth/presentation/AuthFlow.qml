import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// What the window shows once the version check has passed: one page per session status.
Item {
    id: flow
    objectName: "authFlow"
    property AuthController controller: null

    AuthFlowState {
        id: authState
        objectName: "authFlowState"
        controller: flow.controller
        reducedMotion: ArenaWindowMedia.disableAnimations
        onReleaseFocus: flow.forceActiveFocus()
    }

    Loader {
        id: pageLoader
        objectName: "authPage"
        anchors.fill: parent
        sourceComponent: {
            switch (authState.page) {
            case "intro": return introPage
            case "card": return cardPage
            case "signedIn": return shellPage
            case "expired":
            case "suspended":
            case "offline": return statePage
            default: return loadingPage
            }
        }
    }

    Component {
        id: introPage
        AuthIntro {
            reducedMotion: ArenaWindowMedia.disableAnimations
            onDone: authState.markIntroDone()
        }
    }
    Component { id: loadingPage; AuthLoadingScene {} }
    Component {
        id: cardPage
        AuthCard { flowState: authState; reducedMotion: ArenaWindowMedia.disableAnimations }
    }
    Component { id: statePage; AuthStatePage { flowState: authState } }
    // Built once per signed-in period: a silent token refresh leaves the page as it is.
    Component { id: shellPage; ProductV4App { controller: flow.controller } }
    // qmllint enable unqualified
}
