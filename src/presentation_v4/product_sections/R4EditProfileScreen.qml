import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Мои данные": the player's tournament data and public look. Everything it shows and does comes
// from its state, which the profile makes and hands over.
R4DetailScaffold {
    id: page
    objectName: "editProfilePage"
    required property R4EditProfileScreenState editState
    maxWidth: R4Layout.pageWidth

    Component.onCompleted: {
        editState.view = page
        editState.pageShown()
    }
    Component.onDestruction: editState.dismissed()
    StackView.onRemoved: editState.dismissed()

    Connections {
        target: page.editState
        function onCloseRequested() { Navigator.pop(true) }
        function onSnackTextChanged() {
            if (page.editState.snackText !== "")
                snack.show(page.editState.snackText)
            else
                snack.close()
        }
    }

    appBar: R4TitleBar {
        title: "Мои данные"
        actions: [
            ArenaButton {
                objectName: "editProfileTitleSave"
                text: page.editState.saveText
                enabled: !page.editState.busy
                onClicked: page.editState.startSave()
            }
        ]
    }

    Flickable {
        id: scroller
        objectName: "editProfileScroll"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: body
            x: 20
            y: 8
            width: scroller.width - 40
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                spacing: 16

                T.AbstractButton {
                    id: avatarButton
                    objectName: "editProfileAvatar"
                    implicitWidth: 76
                    implicitHeight: 76
                    enabled: !page.editState.busy
                    onClicked: page.editState.startChangePhoto()
                    Accessible.role: Accessible.Button
                    Accessible.name: "Изменить фото профиля"

                    R4Avatar {
                        anchors.fill: parent
                        visible: !page.editState.hasPendingPhoto
                        size: 76
                        avatarKey: page.editState.avatar
                    }
                    R4PhotoPicture {
                        objectName: "editProfilePendingPhoto"
                        anchors.fill: parent
                        visible: page.editState.hasPendingPhoto
                        // The lint has no description of the image value type.
                        image: page.editState.pendingPhoto // qmllint disable type
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: ArenaTheme.surface
                        opacity: 0.6
                        visible: page.editState.preparingPhoto
                    }
                    ArenaIcon {
                        objectName: "editProfilePreparing"
                        anchors.centerIn: parent
                        visible: page.editState.preparingPhoto
                        name: "autorenew"
                        size: 30
                        color: ArenaTheme.primary
                        RotationAnimator on rotation {
                            from: 0; to: 360; duration: 900; loops: Animation.Infinite
                            running: page.editState.preparingPhoto && !ArenaWindowMedia.disableAnimations
                        }
                    }
                    Rectangle {
                        width: 26
                        height: 26
                        radius: 13
                        x: parent.width - width + 2
                        y: parent.height - height + 2
                        color: ArenaTheme.primary
                        border.width: 2
                        border.color: ArenaTheme.surface
                        ArenaIcon { anchors.centerIn: parent; name: "add_a_photo"; size: 14; color: ArenaTheme.onPrimary }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        text: "Ваш игровой образ"
                        font: ArenaTheme.font(19, 800)
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                    ArenaLabel {
                        Layout.fillWidth: true
                        text: "Имя и аватар, которые видят другие игроки."
                        color: ArenaTheme.label
                    }
                }
            }

            Repeater {
                model: ["Нажмите на фото, чтобы выбрать аватар или свой снимок.",
                        "Для фото действуют отдельные настройки публикации.",
                        "Для турниров укажите имя, фамилию, город и дату рождения. Имя, фамилия и город показываются в рейтингах и результатах после отдельного подтверждения. Дата рождения не публикуется."]
                ArenaLabel {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    font: ArenaTheme.bodySmall
                    color: ArenaTheme.bodySmallColor
                    lineHeightFactor: 1.35
                }
            }

            ArenaTextField {
                objectName: "editProfileName"
                Layout.fillWidth: true
                label: "Имя"
                maximumLength: page.editState.nameLimit
                enabled: !page.editState.saving
                text: page.editState.name
                onTextChanged: page.editState.name = text
            }
            ArenaTextField {
                objectName: "editProfileSurname"
                Layout.fillWidth: true
                label: "Фамилия"
                maximumLength: page.editState.nameLimit
                enabled: !page.editState.saving
                text: page.editState.surname
                onTextChanged: page.editState.surname = text
            }
            ArenaTextField {
                objectName: "editProfileCity"
                Layout.fillWidth: true
                label: "Город"
                maximumLength: page.editState.cityLimit
                enabled: !page.editState.saving
                text: page.editState.city
                onTextChanged: page.editState.city = text
            }

            T.AbstractButton {
                id: birthField
                objectName: "editProfileBirthDate"
                Layout.fillWidth: true
                implicitHeight: 64
                enabled: !page.editState.birthLocked && !page.editState.saving
                onClicked: page.editState.openBirthDatePicker()
                Accessible.role: Accessible.Button
                Accessible.name: "Дата рождения " + page.editState.birthDateLabel

                background: Rectangle {
                    radius: ArenaTheme.radiusSmall
                    color: ArenaTheme.raisedSurface
                    opacity: birthField.enabled ? 1 : 0.55
                    border.width: ArenaTheme.fieldBorderWidth
                    border.color: ArenaTheme.fieldBorder
                }
                leftPadding: 14
                rightPadding: 14
                contentItem: RowLayout {
                    spacing: 12
                    ArenaIcon { name: "calendar_today"; size: 22; color: birthField.enabled ? ArenaTheme.primary : ArenaTheme.muted }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { Layout.fillWidth: true; text: "Дата рождения"; font: ArenaTheme.font(12, 600); color: ArenaTheme.label }
                        Text {
                            objectName: "editProfileBirthDateText"
                            Layout.fillWidth: true
                            text: page.editState.birthDateLabel
                            font: ArenaTheme.font(16, 600)
                            color: birthField.enabled ? ArenaTheme.text : ArenaTheme.muted
                        }
                    }
                }
            }
            ArenaLabel {
                objectName: "editProfileBirthLockedNote"
                Layout.fillWidth: true
                visible: page.editState.birthLocked
                text: "Для исправления даты обратитесь к администратору"
                font: ArenaTheme.bodySmall
                color: ArenaTheme.bodySmallColor
            }

            R4Section { Layout.fillWidth: true; title: "Как вас видят другие игроки" }
            Row {
                spacing: 8
                ArenaSegment {
                    objectName: "editProfileFullName"
                    text: "Имя и фамилия"
                    checkable: false
                    checked: page.editState.displayMode === R4EditProfileScreenState.FullName
                    enabled: !page.editState.saving
                    onClicked: page.editState.displayMode = R4EditProfileScreenState.FullName
                }
                ArenaSegment {
                    objectName: "editProfileNicknameMode"
                    text: "Никнейм"
                    checkable: false
                    checked: page.editState.displayMode === R4EditProfileScreenState.Nickname
                    enabled: !page.editState.saving
                    onClicked: page.editState.displayMode = R4EditProfileScreenState.Nickname
                }
            }
            ArenaTextField {
                objectName: "editProfileNickname"
                Layout.fillWidth: true
                visible: page.editState.displayMode === R4EditProfileScreenState.Nickname
                label: "Никнейм"
                maximumLength: page.editState.nicknameLimit
                enabled: !page.editState.saving
                text: page.editState.nickname
                onTextChanged: page.editState.nickname = text
            }
            ArenaLabel {
                Layout.fillWidth: true
                visible: page.editState.displayMode === R4EditProfileScreenState.Nickname
                text: "Под никнеймом можно играть. По правилам платформы игроки под никнеймом могут не получить награды за результаты в турнирах, лигах и рейтингах."
                font: ArenaTheme.bodySmall
                color: ArenaTheme.bodySmallColor
                lineHeightFactor: 1.35
            }

            R4Section { Layout.fillWidth: true; title: "Отображение" }
            R4Card {
                Layout.fillWidth: true
                insets: 10
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    ArenaSwitch {
                        objectName: "editProfileShowLeague"
                        Layout.fillWidth: true
                        text: "Показывать лигу"
                        checked: page.editState.showLeague
                        onToggled: page.editState.showLeague = checked
                    }
                    ArenaSwitch {
                        objectName: "editProfileShowLevel"
                        Layout.fillWidth: true
                        text: "Показывать уровень"
                        checked: page.editState.showLevel
                        onToggled: page.editState.showLevel = checked
                    }
                    ArenaSwitch {
                        objectName: "editProfileShowBadges"
                        Layout.fillWidth: true
                        text: "Показывать награды"
                        checked: page.editState.showBadges
                        onToggled: page.editState.showBadges = checked
                    }
                }
            }

            R4Action {
                objectName: "editProfileSave"
                Layout.fillWidth: true
                Layout.topMargin: 8
                label: page.editState.saveText
                enabled: !page.editState.saving
                onTriggered: page.editState.startSave()
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "editProfileSnack" }
}
