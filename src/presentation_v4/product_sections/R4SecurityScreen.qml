import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Безопасность": the sign-in data, the active devices and the password.
R4DetailScaffold {
    id: page
    objectName: "securityScreen"
    property ProductClients clients: null
    readonly property SecurityScreenState screenState: screen
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Безопасность" }

    SecurityScreenState {
        id: screen
        objectName: "securityState"
        clients: page.clients
        onSnack: function(text) { snack.show(text) }
    }

    R4State {
        objectName: "securityPanel"
        anchors.fill: parent
        visible: screen.load.shown !== LoadState.Ready
        load: screen.load
        icon: screen.load.shown === LoadState.Failed ? "cloud_off" : "shield"
        title: screen.load.shown === LoadState.Failed ? "Не удалось проверить устройства" : "Проверяем устройства"
    }

    Flickable {
        objectName: "securityContent"
        anchors.fill: parent
        visible: screen.load.shown === LoadState.Ready
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 20
            y: 8
            width: parent.width - 40
            spacing: 10

            R4Section { title: "Данные для входа"; Layout.fillWidth: true }
            R4Card {
                Layout.fillWidth: true
                implicitHeight: access.implicitHeight + 2 * insets
                Column {
                    id: access
                    width: parent.width
                    spacing: 12
                    Repeater {
                        model: screen.emails
                        delegate: Row {
                            id: email
                            required property var modelData
                            required property int index
                            width: access.width
                            spacing: 12
                            ArenaIcon { name: "alternate_email"; size: 22; color: ArenaTheme.primary }
                            Column {
                                width: parent.width - 34
                                spacing: 2
                                TextEdit {
                                    objectName: "securityEmail_" + email.index
                                    width: parent.width
                                    readOnly: true
                                    selectByMouse: true
                                    text: email.modelData.address
                                    font: ArenaTheme.font(16, 700)
                                    color: ArenaTheme.headlineColor
                                    wrapMode: TextEdit.Wrap
                                }
                                Text {
                                    objectName: "securityEmailStatus_" + email.index
                                    text: email.modelData.status
                                    font: ArenaTheme.font(13, 500)
                                    color: ArenaTheme.muted
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "securityNoEmail"
                        visible: screen.emails.length === 0
                        width: parent.width
                        text: "Почта для входа ещё не указана"
                        font: ArenaTheme.font(15, 600)
                        color: ArenaTheme.text
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        objectName: "securityProviders"
                        visible: text !== ""
                        width: parent.width
                        text: screen.providersLine
                        font: ArenaTheme.font(14, 600)
                        color: ArenaTheme.text
                        wrapMode: Text.WordWrap
                    }
                    ArenaButton {
                        objectName: "securityEmailButton"
                        outlined: true
                        iconName: "edit"
                        text: screen.emailButtonText
                        onClicked: screen.openAccessChange(page, true)
                    }
                    Text {
                        width: parent.width
                        text: "Данные входа видны только вам. При смене почты профиль и результаты сохраняются."
                        font: ArenaTheme.font(13, 500)
                        color: ArenaTheme.muted
                        wrapMode: Text.WordWrap
                    }
                }
            }

            R4Card {
                objectName: "securityIdentifiers"
                Layout.fillWidth: true
                visible: screen.identifiers.length > 0
                implicitHeight: identifiers.implicitHeight + 2 * insets
                Column {
                    id: identifiers
                    width: parent.width
                    Repeater {
                        model: screen.identifiers
                        delegate: Column {
                            id: identifier
                            required property var modelData
                            required property int index
                            width: identifiers.width
                            ArenaDivider { width: parent.width; visible: identifier.index > 0 }
                            RowLayout {
                                width: parent.width
                                height: 58
                                spacing: 12
                                ArenaIcon { name: identifier.modelData.phone ? "phone_iphone" : "alternate_email"; size: 22; color: ArenaTheme.primary }
                                Column {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        objectName: "securityIdentifier_" + identifier.index
                                        text: identifier.modelData.hint
                                        font: ArenaTheme.font(15, 700)
                                        color: ArenaTheme.headlineColor
                                    }
                                    Text {
                                        text: identifier.modelData.status
                                        font: ArenaTheme.font(13, 500)
                                        color: ArenaTheme.muted
                                    }
                                }
                                ArenaIcon {
                                    name: identifier.modelData.verified ? "verified" : "warning_amber"
                                    size: 22
                                    color: identifier.modelData.verified ? ArenaTheme.primary : ArenaTheme.amber
                                }
                            }
                        }
                    }
                }
            }

            R4Section { title: "Активные устройства"; Layout.fillWidth: true }
            Repeater {
                model: screen.sessions
                delegate: R4Card {
                    id: session
                    required property var modelData
                    required property int index
                    objectName: "securitySession_" + session.index
                    Layout.fillWidth: true
                    implicitHeight: sessionRow.implicitHeight + 2 * insets
                    insets: 16
                    RowLayout {
                        id: sessionRow
                        anchors.fill: parent
                        spacing: 14
                        ArenaIcon { name: session.modelData.current ? "smartphone" : "devices_other"; size: 26; color: ArenaTheme.primary }
                        Column {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "securitySessionTitle_" + session.index
                                text: session.modelData.title
                                font: ArenaTheme.font(16, 800)
                                color: ArenaTheme.headlineColor
                            }
                            Text {
                                objectName: "securitySessionSubtitle_" + session.index
                                text: session.modelData.subtitle
                                font: ArenaTheme.font(13, 500)
                                color: ArenaTheme.muted
                            }
                            Text {
                                visible: session.modelData.current
                                text: "Текущее устройство"
                                font: ArenaTheme.font(13, 700)
                                color: ArenaTheme.primary
                            }
                        }
                        R4RoundIcon {
                            objectName: "securityRevoke_" + session.index
                            visible: !session.modelData.current
                            icon: "logout"
                            tooltip: "Завершить сессию"
                            active: !screen.managingSessions
                            onTriggered: screen.startRevoke(session.modelData.sessionId)
                        }
                    }
                }
            }
            ArenaButton {
                objectName: "securityLogoutOthers"
                outlined: true
                iconName: "phonelink_erase"
                text: "Завершить другие сессии"
                enabled: !screen.managingSessions
                onClicked: screen.startLogoutOthers()
            }

            R4Section {
                Layout.fillWidth: true
                title: screen.hasPassword ? "Изменить пароль" : "Пароль для входа"
            }
            ArenaTextField {
                objectName: "securityCurrentPassword"
                Layout.fillWidth: true
                visible: screen.hasPassword
                label: "Текущий пароль"
                iconName: "lock_outline"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                text: screen.currentPassword
                onTextChanged: screen.currentPassword = text
            }
            ArenaTextField {
                objectName: "securityNewPassword"
                Layout.fillWidth: true
                visible: screen.hasPassword
                label: "Новый пароль"
                iconName: "lock_outline"
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                text: screen.newPassword
                onTextChanged: screen.newPassword = text
            }
            Text {
                Layout.fillWidth: true
                visible: !screen.hasPassword
                text: "Вы входите через Apple или Google. Пароль для этого аккаунта ещё не задан."
                font: ArenaTheme.font(14, 500)
                color: ArenaTheme.text
                wrapMode: Text.WordWrap
            }
            R4Action {
                objectName: "securityPasswordAction"
                Layout.fillWidth: true
                Layout.topMargin: 4
                icon: "key"
                label: screen.hasPassword ? screen.passwordText : "Задать пароль"
                active: !screen.hasPassword || !screen.changingPassword
                onTriggered: {
                    if (!screen.hasPassword)
                        screen.openAccessChange(page, false)
                    else
                        screen.startChangePassword()
                }
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "securitySnack" }
}
