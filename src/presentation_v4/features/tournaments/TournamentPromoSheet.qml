import QtQuick
import QtQuick.Templates as T
import Velmora

// The dialog "Промокод турнира": one field, kept trimmed by the page's state; "Участвовать"
// enrols with it, "Отмена" or dismissing does nothing.
ArenaDialog {
    id: sheet
    objectName: "promoSheet"
    required property TournamentDetailState detail
    title: "Промокод турнира"
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onOpened: {
        field.text = ""
        field.forceActiveFocus()
    }

    // Made at once rather than deferred: the field is reached by id.
    contentItem: Column { // qmllint disable deferred-property-id
        topPadding: 8
        ArenaTextField {
            id: field
            objectName: "promoField"
            width: parent.width
            label: "Промокод"
            iconName: "confirmation_number"
            maximumLength: 128
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData
            onTextChanged: sheet.detail.promoCode = text
            onAccepted: submit.clicked()
        }
    }

    footer: Item {
        implicitHeight: 76
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            ArenaButton {
                objectName: "promoCancel"
                outlined: true
                text: "Отмена"
                onClicked: sheet.close()
            }
            ArenaButton {
                id: submit
                objectName: "promoSubmit"
                text: "Участвовать"
                onClicked: {
                    sheet.close()
                    sheet.detail.submitPromo()
                }
            }
        }
    }
}
