import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page "Имя, фамилия и город в турнирах": what tournaments would publish, and the decision to
// confirm or withdraw it. The back arrow and escape emit closeRequested() and, when the
// page stands on the page stack, pop it.
FocusScope {
    id: screen
    objectName: "tournamentIdentityScreen"
    property AuthController controller: null
    readonly property TournamentIdentityScreenState screenState: screenState
    signal closeRequested()

    function close() {
        screen.closeRequested()
        if (T.StackView.view)
            Navigator.pop()
    }

    focus: true
    Keys.onEscapePressed: screen.close()

    LegalDocumentsSource {
        id: source
        controller: screen.controller
    }
    TournamentIdentityScreenState {
        id: screenState
        objectName: "tournamentIdentityState"
        source: source
    }

    R4DetailScaffold {
        anchors.fill: parent
        appBar: Component {
            LegalTitleBar { title: "Имя, фамилия и город в турнирах"; hasBack: true; onBackRequested: screen.close() }
        }

        ArenaProgressBar {
            objectName: "identityProgress"
            visible: screenState.view === TournamentIdentityScreenState.Loading
            anchors.centerIn: parent
            width: 160
            indeterminate: true
        }
        R4State {
            objectName: "identityFailed"
            visible: screenState.view === TournamentIdentityScreenState.Failed
            anchors.fill: parent
            icon: "cloud_off"
            title: "Не удалось загрузить подтверждение"
            hasAction: true
            onActionTriggered: screenState.retry()
        }

        Flickable {
            objectName: "identityContent"
            visible: screenState.view !== TournamentIdentityScreenState.Loading
                     && screenState.view !== TournamentIdentityScreenState.Failed
            anchors.fill: parent
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: parent.width
                leftPadding: 20
                rightPadding: 20
                topPadding: 8
                bottomPadding: 24
                spacing: 14
                readonly property real inner: width - leftPadding - rightPadding
                readonly property bool form: screenState.view === TournamentIdentityScreenState.Form

                ArenaLabel {
                    objectName: "identityNotice"
                    visible: !column.form
                    width: column.inner
                    text: screenState.notice
                    font: ArenaTheme.bodyLarge
                }
                R4Card {
                    visible: column.form
                    width: column.inner
                    Column {
                        width: column.inner - 36
                        spacing: 14
                        ArenaLabel {
                            objectName: "identityLine"
                            width: parent.width
                            text: screenState.identityLine
                            font: ArenaTheme.headlineSmall
                            color: ArenaTheme.headlineColor
                        }
                        ArenaLabel {
                            objectName: "identityExplanation"
                            width: parent.width
                            text: screenState.explanation
                        }
                        ArenaLabel {
                            width: parent.width
                            text: screenState.onceText
                            font: ArenaTheme.bodySmall
                            color: ArenaTheme.kitSecondaryText
                        }
                        ArenaLabel {
                            objectName: "identityConfirmed"
                            visible: screenState.confirmed
                            width: parent.width
                            text: screenState.confirmedText
                            font: ArenaTheme.titleMedium
                            color: ArenaTheme.primary
                        }
                        ArenaCheckBox {
                            objectName: "identityBox"
                            visible: !screenState.confirmed
                            width: parent.width
                            text: "Подтверждаю показ моих данных"
                            checkable: false
                            checked: screenState.ticked
                            enabled: screenState.boxEnabled
                            onClicked: screenState.setTicked(!screenState.ticked)
                        }
                        ArenaLabel {
                            objectName: "identityMessage"
                            visible: text !== ""
                            width: parent.width
                            text: screenState.message
                            color: ArenaTheme.error
                            font: ArenaTheme.font(13, 600)
                            Accessible.role: Accessible.AlertMessage
                        }
                        ArenaButton {
                            objectName: "identityDecide"
                            outlined: screenState.confirmed
                            text: screenState.buttonText
                            enabled: screenState.buttonEnabled
                            onClicked: screenState.press()
                        }
                    }
                }
            }
        }
    }
}
