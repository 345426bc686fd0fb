import QtQuick
import Velmora

// The connection's state while it is not live: a red card after a loss, otherwise a spinner line.
Item {
    id: root
    property LiveGameScreenState game
    visible: game.bannerVisible
    implicitHeight: visible ? (game.bannerLost ? lostCard.implicitHeight : line.implicitHeight) : 0
    Accessible.role: Accessible.StaticText
    Accessible.name: game.bannerTitle

    R4Card {
        id: lostCard
        objectName: "connectionLost"
        visible: root.game.bannerLost
        width: parent.width
        borderColor: "#FF4F78"
        color: Qt.rgba(1, 0x4F / 255, 0x78 / 255, 0.12)
        implicitHeight: lostBody.implicitHeight + 2 * insets
        Row {
            id: lostBody
            width: parent.width
            spacing: 14
            ArenaIcon { id: lostIcon; name: "signal_wifi_off"; size: 28; color: "#FF4F78" }
            Column {
                width: parent.width - lostIcon.width - retryNow.width - 2 * parent.spacing
                spacing: 4
                Text {
                    text: root.game.bannerTitle
                    font: ArenaTheme.font(16, 800)
                    color: ArenaTheme.text
                }
                Text {
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: root.game.bannerMessage
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.kitSecondaryText
                }
            }
            ArenaButton {
                id: retryNow
                objectName: "connectionRetryNow"
                anchors.verticalCenter: parent.verticalCenter
                text: root.game.bannerActionLabel
                onClicked: root.game.retry()
            }
        }
    }

    Row {
        id: line
        objectName: "connectionLine"
        visible: !root.game.bannerLost
        spacing: 10
        ArenaIcon {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            name: "autorenew"
            size: 20
            color: ArenaTheme.kitSecondaryText
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 1200; loops: Animation.Infinite
                running: root.visible && !root.game.bannerLost && !ArenaWindowMedia.disableAnimations
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.game.bannerTitle
            font: ArenaTheme.font(14, 700)
            color: ArenaTheme.kitSecondaryText
        }
        ArenaButton {
            objectName: "connectionRetry"
            visible: root.game.bannerActionLabel !== ""
            outlined: true
            text: root.game.bannerActionLabel
            onClicked: root.game.retry()
        }
    }
    Announcer { target: root.visible ? root : null; text: root.game.bannerTitle }
}
