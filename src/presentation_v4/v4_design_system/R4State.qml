import QtQuick
import QtQuick.Templates as T
import Velmora

// A whole-page loading, empty or error panel, centred in the available height. With hasAction, or
// a load that failed, it offers the one button "Повторить": it reloads the failed load and emits
// actionTriggered(). A load shows a moving bar while its loading panel shows, and its failure
// sentence as the message unless one is given.
ArenaScrollArea {
    id: root
    property string icon
    property string title
    property string message: loadFailed ? load.errorText : ""
    property bool hasAction: false
    property LoadState load: null
    readonly property bool loadFailed: load !== null && load.shown === LoadState.Failed
    readonly property bool loading: load !== null && load.shown === LoadState.Loading
    signal actionTriggered()
    property string actionLabel: "Повторить"
    property string image

    implicitWidth: 340
    implicitHeight: panel.height
    contentHeight: Math.max(height, panel.height)

    Column {
        id: panel
        width: Math.min(340, root.width)
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(0, (root.contentHeight - height) / 2)
        topPadding: 32
        bottomPadding: 32
        leftPadding: 24
        rightPadding: 24
        readonly property real inner: width - leftPadding - rightPadding

        Item {
            width: panel.inner
            height: root.image !== "" ? 108 : 36
            R4RoundPicture {
                visible: root.image !== ""
                anchors.fill: parent
                asset: root.image
                round: false
                fit: true
            }
            ArenaIcon {
                objectName: "stateIcon"
                visible: root.image === ""
                anchors.horizontalCenter: parent.horizontalCenter
                name: root.icon
                size: 36
                color: ArenaTheme.kitSecondaryText
            }
        }
        Item { width: 1; height: 20 }
        ArenaLabel {
            objectName: "stateTitle"
            width: panel.inner
            text: root.title
            textStyle: ArenaTheme.TitleLarge
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 8; visible: root.message !== "" }
        ArenaLabel {
            objectName: "stateMessage"
            visible: root.message !== ""
            width: panel.inner
            text: root.message
            font: ArenaTheme.font(14, 400)
            color: ArenaTheme.kitSecondaryText
            lineHeightFactor: 1.5
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 18; visible: stateAction.visible || stateProgress.visible }
        ArenaProgressBar {
            id: stateProgress
            objectName: "stateProgress"
            visible: root.loading
            width: panel.inner
            indeterminate: true
        }
        R4Action {
            id: stateAction
            objectName: "stateAction"
            visible: root.hasAction || root.loadFailed
            width: panel.inner
            // The label is fixed whatever actionLabel holds.
            label: "Повторить"
            icon: "arrow_forward"
            onTriggered: {
                if (root.loadFailed)
                    root.load.reload()
                root.actionTriggered()
            }
        }
    }
}
