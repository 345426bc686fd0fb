import QtQuick
import Velmora

// "Фото профиля": a ready avatar or an own photo. Answers "avatar" or "photo"; "Отмена" and any
// other way of closing answer nothing.
ArenaSheet {
    id: sheet
    objectName: "photoSourceSheet"
    signal answered(var value)

    height: contentItem.implicitHeight + topPadding + bottomPadding

    contentItem: Column {
        spacing: 6
        Text {
            text: "Фото профиля"
            font: ArenaTheme.font(20, 800)
            color: ArenaTheme.headlineColor
            bottomPadding: 8
        }
        ArenaListTile {
            objectName: "photoSourceAvatar"
            width: parent.width
            iconName: "face"
            text: "Выбрать аватар"
            subtitle: "Готовые образы Вельморы"
            onClicked: sheet.answered("avatar")
        }
        ArenaListTile {
            objectName: "photoSourcePhoto"
            width: parent.width
            iconName: "photo_library"
            text: "Загрузить своё фото"
            subtitle: "Выбрать изображение из галереи"
            onClicked: sheet.answered("photo")
        }
        Item { width: 1; height: 8 }
        ArenaButton {
            objectName: "photoSourceCancel"
            width: parent.width
            outlined: true
            text: "Отмена"
            onClicked: sheet.close()
        }
    }
}
