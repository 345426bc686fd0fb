pragma ComponentBehavior: Bound

import QtQuick
import Velmora

// The author rating panel: the average, the player's own vote and, while voting is open, the ten
// score chips with the send button. Draws nothing while loading, after a failed load, and when
// there is no average and no vote to give.
Item {
    id: root
    objectName: "tournamentFeedback"
    // Made by the page with its token provider, rating client and tournament id.
    required property TournamentFeedbackState feedbackState

    implicitWidth: 560
    implicitHeight: feedbackState.shown ? card.implicitHeight : 0
    visible: feedbackState.shown

    Component.onCompleted: feedbackState.load()

    R4Card {
        id: card
        objectName: "feedbackCard"
        width: parent.width
        height: implicitHeight
        visible: root.feedbackState.shown
        borderColor: ArenaTheme.line

        Column {
            width: parent.width
            spacing: 10

            Text {
                objectName: "feedbackTitle"
                width: parent.width
                text: root.feedbackState.title
                font: ArenaTheme.font(16, 800)
                color: ArenaTheme.text
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "feedbackVotes"
                visible: text !== ""
                text: root.feedbackState.votesText
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.muted
            }
            Text {
                objectName: "feedbackMyScore"
                visible: text !== ""
                text: root.feedbackState.myScoreText
                font: ArenaTheme.font(13, 700)
                color: ArenaTheme.primary
            }
            ArenaLabel {
                objectName: "feedbackHint"
                width: parent.width
                visible: root.feedbackState.canVote
                text: root.feedbackState.hint
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.label
            }
            Flow {
                objectName: "feedbackChips"
                width: parent.width
                spacing: 6
                visible: root.feedbackState.canVote
                Repeater {
                    model: 10
                    ArenaChip {
                        required property int index
                        objectName: "feedbackChip_" + (index + 1)
                        text: String(index + 1)
                        checkable: false
                        checked: root.feedbackState.selectedScore === index + 1
                        enabled: root.feedbackState.chipsEnabled
                        width: 44
                        onClicked: root.feedbackState.toggleScore(index + 1)
                    }
                }
                // qmllint enable unqualified
            }
            ArenaButton {
                objectName: "feedbackSend"
                visible: root.feedbackState.canVote
                outlined: true
                text: root.feedbackState.buttonText
                enabled: root.feedbackState.buttonEnabled
                onClicked: root.feedbackState.submit()
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "feedbackSnack" }
    Connections {
        target: root.feedbackState
        function onSnackTextChanged() {
            if (root.feedbackState.snackText !== "")
                snack.show(root.feedbackState.snackText)
            else
                snack.close()
        }
    }
}
