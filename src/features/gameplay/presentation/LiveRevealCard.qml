import QtQuick
import Velmora

// The outcome of the question just closed; everything it says comes from the game's state.
R4Card {
    id: root
    property LiveGameScreenState game
    borderColor: game.revealColor
    implicitWidth: 520
    implicitHeight: body.implicitHeight + 2 * insets
    insets: 28
    Accessible.role: Accessible.StaticText
    Accessible.name: game.revealTitle + ". " + game.revealPoints

    Column {
        id: body
        width: parent.width
        spacing: 10
        ArenaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.game.revealIcon
            size: 56
            color: root.game.revealColor
        }
        Text {
            objectName: "revealTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.game.revealTitle
            font: ArenaTheme.font(28, 900)
            color: root.game.revealColor
        }
        Text {
            objectName: "revealPoints"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.game.revealPoints
            font: ArenaTheme.font(18, 800)
            color: root.game.revealColor
        }
        Text {
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.game.revealCorrect
            font: ArenaTheme.font(15, 600)
            color: "#9BF5D0"
        }
        Text {
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.game.revealSelected
            font: ArenaTheme.font(15, 500)
            color: ArenaTheme.text
        }
    }
    Announcer { target: root; text: root.Accessible.name }
}
