import QtQuick
import QtQuick.Templates as T
import Velmora

// One sign-in card: the brand mark or an icon, the title and subtitle, and the fields, all taken
// from the flow's state.
R4Background {
    id: card
    objectName: "authCard"
    property AuthFlowState flowState: null
    property bool reducedMotion: false
    readonly property bool wide: width >= 700
    readonly property bool login: flowState.variant === ApprovedAuthVariant.Login
    readonly property real topPadding: flowState.hasBack && !wide ? 64 : 20
    // Each card opens with its password hidden, and the keyboard starts again at its top: the
    // next Tab reaches its first control.
    readonly property int shownCard: flowState.card
    onShownCardChanged: {
        passwordField.obscured = true
        if (Window.activeFocusItem)
            card.forceActiveFocus()
    }

    // First in the tree so that Tab reaches it first, as it stands first in reading order.
    ArenaIconButton {
        objectName: "cardBack"
        z: 1
        visible: card.flowState.hasBack
        x: card.wide ? 28 : 12
        y: card.wide ? 20 : 8
        iconName: "arrow_back"
        toolTip: "Назад"
        onClicked: card.flowState.back()
    }

    ArenaScrollArea {
        id: scroller
        objectName: "cardScroller"
        anchors.fill: parent
        contentHeight: Math.max(height, block.height + card.topPadding + 28)

        Column {
            id: block
            width: Math.min(430, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: card.topPadding + Math.max(0, (scroller.contentHeight - card.topPadding - 28 - height) / 2)

            Item { width: 1; height: 18; visible: card.login }
            AuthBrandMark {
                visible: card.login
                anchors.horizontalCenter: parent.horizontalCenter
                reducedMotion: card.reducedMotion
            }
            Item { width: 1; height: 24; visible: card.login }

            ArenaIcon {
                objectName: "cardIcon"
                visible: !card.login
                anchors.horizontalCenter: parent.horizontalCenter
                name: card.flowState.icon
                size: 58
                color: card.flowState.accent
            }
            Item { width: 1; height: 20; visible: !card.login }

            ArenaLabel {
                objectName: "cardTitle"
                width: parent.width
                text: card.flowState.title
                horizontalAlignment: Text.AlignHCenter
                textStyle: ArenaTheme.HeadlineLarge
                font: ArenaTheme.font(30, 700, -0.6)
                lineHeightFactor: 1.2
            }
            Item { width: 1; height: 8 }
            ArenaLabel {
                objectName: "cardSubtitle"
                width: parent.width
                text: card.flowState.subtitle
                horizontalAlignment: Text.AlignHCenter
                color: ArenaTheme.kitSecondaryText
                font: ArenaTheme.font(14, 400)
                lineHeightFactor: 1.5
            }
            Item { width: 1; height: 28 }

            AuthReveal {
                width: parent.width
                height: fields.height
                reducedMotion: card.reducedMotion

                Column {
                    id: fields
                    width: parent.width
                    spacing: 12
                    bottomPadding: 12

                    ArenaTextField {
                        id: emailField
                        objectName: "emailField"
                        visible: card.flowState.showsEmail
                        width: parent.width
                        label: "Электронная почта"
                        iconName: "alternate_email"
                        text: card.flowState.email
                        onTextChanged: card.flowState.email = text
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        onAccepted: if (card.flowState.accept(AuthFlowState.Email)) passwordField.forceActiveFocus()
                    }
                    ArenaTextField {
                        id: codeField
                        objectName: "codeField"
                        visible: card.flowState.showsCode
                        width: parent.width
                        label: card.flowState.codeLabel
                        iconName: "pin"
                        maximumLength: 6
                        text: card.flowState.code
                        onTextChanged: card.flowState.code = text
                        inputMethodHints: Qt.ImhDigitsOnly
                        onAccepted: if (card.flowState.accept(AuthFlowState.Code)) passwordField.forceActiveFocus()
                    }
                    AuthPasswordField {
                        id: passwordField
                        objectName: card.flowState.card === AuthFlowState.RecoveryCode ? "newPasswordField" : "passwordField"
                        visible: card.flowState.passwordLabel !== ""
                        width: parent.width
                        isNew: card.flowState.passwordIsNew
                        text: card.flowState.passwordText
                        onTextChanged: card.flowState.passwordText = text
                        onAccepted: card.flowState.accept(AuthFlowState.Password)
                    }
                    ArenaLabel {
                        objectName: "cardError"
                        visible: text !== ""
                        width: parent.width
                        text: card.flowState.errorText
                        color: ArenaTheme.error
                        font: ArenaTheme.font(13, 600)
                        lineHeightFactor: 1.3
                        Accessible.role: Accessible.AlertMessage
                    }
                    R4Action {
                        objectName: "cardAction"
                        width: parent.width
                        label: card.flowState.buttonLabel
                        icon: card.flowState.buttonIcon
                        active: card.flowState.buttonEnabled
                        onTriggered: card.flowState.submit()
                    }
                    Flow {
                        id: links
                        visible: card.flowState.firstLink !== "" || card.flowState.secondLink !== ""
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width, implicitLinksWidth)
                        readonly property real implicitLinksWidth: firstLink.implicitWidth + secondLink.implicitWidth + spacing
                        spacing: 8
                        AuthTextLink {
                            id: firstLink
                            objectName: "firstLink"
                            visible: text !== ""
                            text: card.flowState.firstLink
                            onClicked: card.flowState.followFirstLink()
                        }
                        AuthTextLink {
                            id: secondLink
                            objectName: "secondLink"
                            visible: text !== ""
                            text: card.flowState.secondLink
                            onClicked: card.flowState.toggleRecovery()
                        }
                    }
                    ArenaButton {
                        objectName: "guestButton"
                        visible: card.flowState.showGuest
                        width: parent.width
                        outlined: true
                        iconName: "person"
                        text: "Участвовать как гость"
                        onClicked: Navigator.push(Navigator.GuestJourney, { controller: card.flowState.controller })
                    }
                }
            }

            Item { width: 1; height: 14; visible: card.login }
            Row {
                objectName: "secureLine"
                visible: card.login
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 7
                ArenaIcon { name: "shield"; size: 15; color: ArenaTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Защищённое соединение"
                    color: ArenaTheme.kitSecondaryText
                    font: ArenaTheme.font(11, 500)
                }
            }
        }
    }
}
