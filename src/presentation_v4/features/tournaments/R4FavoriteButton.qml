import QtQuick
import QtQuick.Templates as T
import Velmora

// The heart that adds a tournament to the favourites of this device or removes it.
T.ToolButton {
    id: root
    property string tournamentId
    // Called with the new state after a toggle.
    property var changed: null
    readonly property bool favorite: heart.favorite

    implicitWidth: 40
    implicitHeight: 40
    Accessible.name: heart.tooltip
    onClicked: heart.toggle()

    R4FavoriteButtonState {
        id: heart
        tournamentId: root.tournamentId
        onToggled: function(now) { if (root.changed) root.changed(now) }
    }

    contentItem: ArenaIcon {
        objectName: "favoriteIcon"
        name: heart.favorite ? "favorite" : "favorite_border"
        size: 22
        color: heart.favorite ? R4Layout.favoritePink : R4Layout.lightLabel
    }
    background: Rectangle {
        radius: width / 2
        color: ArenaTheme.primary
        opacity: root.down ? 0.16 : (root.visualFocus ? 0.22 : (root.hovered ? 0.08 : 0))
    }
    ArenaToolTip {
        visible: root.hovered
        text: heart.tooltip
    }
}
