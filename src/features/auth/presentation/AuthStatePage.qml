import QtQuick
import Velmora

// A whole-page session status: expired, suspended or offline.
R4DetailScaffold {
    id: page
    objectName: "authStatePage"
    property AuthFlowState flowState: null
    maxWidth: 920

    R4State {
        anchors.fill: parent
        icon: page.flowState ? page.flowState.stateIcon : ""
        title: page.flowState ? page.flowState.stateTitle : ""
        message: page.flowState ? page.flowState.stateMessage : ""
        hasAction: page.flowState !== null && page.flowState.stateHasAction
        onActionTriggered: page.flowState.stateAction()
    }
}
