import QtQuick
import QtQuick.Templates as T
import Velmora

// Stands where the guest journey goes until it is built.
R4DetailScaffold {
    id: page
    objectName: "guestJourney"
    maxWidth: 920

    R4State {
        anchors.fill: parent
        icon: "sports_esports"
        title: "Игра без профиля"
        message: "Здесь появятся тренировка и турниры, открытые для гостей."
    }

    T.AbstractButton {
        id: back
        objectName: "guestBack"
        x: 12
        y: 8
        width: 48
        height: 48
        onClicked: Navigator.pop()
        Accessible.name: "Назад"
        contentItem: ArenaIcon { name: "arrow_back"; size: 24 }
        ArenaToolTip { visible: back.hovered; text: "Назад" }
    }
}
