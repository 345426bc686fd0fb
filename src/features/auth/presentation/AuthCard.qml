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
    readonly property bool login: flowState.variant === "login"
    readonly property string shown: flowState.card
    readonly property bool emailCard: shown === "signIn" || shown === "registration" || shown === "recoveryRequest"
    readonly property bool codeCard: shown === "recoveryCode" || shown === "verification"
    readonly property real topPadding: flowState.hasBack && !wide ? 64 : 20

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, block.height + card.topPadding + 28)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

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

            Text {
                objectName: "cardTitle"
                width: parent.width
                text: card.flowState.title
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: ArenaTheme.headlineColor
                font: ArenaTheme.font(30, 700, -0.6)
                lineHeight: 1.2
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "cardSubtitle"
                width: parent.width
                text: card.flowState.subtitle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: "#AFBAD4"
                font: ArenaTheme.font(14, 400)
                lineHeight: 1.5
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
                        visible: card.emailCard
                        width: parent.width
                        label: "Электронная почта"
                        iconName: "alternate_email"
                        text: card.flowState.email
                        onTextChanged: card.flowState.email = text
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                        onAccepted: {
                            if (card.flowState.emailSubmits)
                                card.flowState.submit()
                            else
                                passwordField.forceActiveFocus()
                        }
                    }
                    ArenaTextField {
                        id: codeField
                        objectName: "codeField"
                        visible: card.codeCard
                        width: parent.width
                        label: card.flowState.codeLabel
                        iconName: "pin"
                        maximumLength: 6
                        text: card.flowState.code
                        onTextChanged: card.flowState.code = text
                        inputMethodHints: Qt.ImhDigitsOnly
                        onAccepted: {
                            if (passwordField.visible)
                                passwordField.forceActiveFocus()
                            else
                                card.flowState.submit()
                        }
                    }
                    AuthPasswordField {
                        id: passwordField
                        objectName: card.shown === "recoveryCode" ? "newPasswordField" : "passwordField"
                        visible: card.flowState.passwordLabel !== ""
                        width: parent.width
                        isNew: card.flowState.passwordIsNew
                        text: card.shown === "recoveryCode" ? card.flowState.newPassword : card.flowState.password
                        onTextChanged: {
                            if (card.shown === "recoveryCode")
                                card.flowState.newPassword = text
                            else if (card.shown === "signIn" || card.shown === "registration")
                                card.flowState.password = text
                        }
                        submitAction: function() { card.flowState.submit() }
                    }
                    Text {
                        objectName: "cardError"
                        visible: text !== ""
                        width: parent.width
                        text: card.flowState.errorText
                        wrapMode: Text.WordWrap
                        color: ArenaTheme.error
                        font: ArenaTheme.font(13, 600)
                        lineHeight: 1.3
                    }
                    R4Action {
                        objectName: "cardAction"
                        width: parent.width
                        label: card.flowState.buttonLabel
                        icon: card.flowState.buttonIcon
                        action: card.flowState.buttonEnabled ? function() { card.flowState.submit() } : null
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
                            onClicked: {
                                if (card.shown === "recoveryCode")
                                    card.flowState.requestNewCode()
                                else
                                    card.flowState.toggleRegistration()
                            }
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
                        onClicked: Navigator.push(Navigator.GuestJourney)
                    }
                }
            }

            Item { width: 1; height: 14; visible: card.login }
            Row {
                objectName: "secureLine"
                visible: card.login
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 7
                ArenaIcon { name: "shield"; size: 15; color: "#9BF5D0"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Защищённое соединение"
                    color: "#AFBAD4"
                    font: ArenaTheme.font(11, 500)
                }
            }
        }
    }

    AuthIconButton {
        objectName: "cardBack"
        visible: card.flowState.hasBack
        x: card.wide ? 28 : 12
        y: card.wide ? 20 : 8
        iconName: "arrow_back"
        toolTip: "Назад"
        onClicked: card.flowState.back()
    }
}
