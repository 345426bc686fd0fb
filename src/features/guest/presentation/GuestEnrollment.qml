import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The guest enrolment form of one tournament: the name shown to the other players and an
// optional promo code. Made by the guest page with the catalogue entry and the journey.
R4DetailScaffold {
    id: page
    objectName: "guestEnrollment"
    required property var tournament
    required property GuestJourneyState journey
    readonly property alias form: form
    // The page stack shows this page (or is bringing it in).
    readonly property bool onTop: T.StackView.status === T.StackView.Active || T.StackView.status === T.StackView.Activating
    maxWidth: 520

    GuestEnrollmentState {
        id: form
        objectName: "guestEnrollmentState"
        tournament: page.tournament
        journey: page.journey
        shown: page.onTop
    }

    appBar: Component {
        R4TitleBar { title: form.title }
    }

    ArenaScrollArea {
        anchors.fill: parent
        contentHeight: column.implicitHeight

        Column {
            id: column
            x: 16
            width: parent.width - 32
            topPadding: 6
            bottomPadding: 24
            spacing: 14

            Text {
                width: parent.width
                text: "Гостевое участие"
                font: ArenaTheme.font(24, 800)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            ArenaLabel {
                width: parent.width
                text: "Как к вам обращаться? Это имя будет видно участникам турнира."
                font: ArenaTheme.font(14, 400)
                color: ArenaTheme.kitSecondaryText
                lineHeightFactor: 1.4
            }
            Column {
                width: parent.width
                spacing: 4
                ArenaTextField {
                    objectName: "guestName"
                    width: parent.width
                    label: "Имя в турнире"
                    iconName: "person"
                    maximumLength: form.nameLimit
                    text: form.name
                    onTextChanged: form.name = text
                    onAccepted: form.join()
                }
                Text {
                    objectName: "guestNameCounter"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    text: form.nameCounter
                    font: ArenaTheme.font(12, 600)
                    color: ArenaTheme.muted
                }
            }
            ArenaTextField {
                objectName: "guestPromo"
                width: parent.width
                label: "Промокод, если требуется"
                iconName: "confirmation_number"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
                text: form.promoCode
                onTextChanged: form.promoCode = text
                onAccepted: form.join()
            }
            ArenaLabel {
                objectName: "guestMessage"
                visible: form.message !== ""
                width: parent.width
                text: form.message
                font: ArenaTheme.font(14, 600)
                color: ArenaTheme.error
            }
            R4Action {
                objectName: "guestJoin"
                width: parent.width
                label: form.buttonText
                icon: "arrow_forward"
                active: !form.busy
                onTriggered: form.join()
            }
        }
    }
}
