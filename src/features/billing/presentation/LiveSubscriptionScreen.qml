import QtQuick
import QtQuick.Layouts
import Velmora

// Lint: the body is made by a Loader and reaches this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Мой абонемент" or "Абонемент ребёнка": the membership of the own account or of one child.
// Outside production builds the page is empty and sends nothing.
Item {
    id: page
    objectName: "liveSubscriptionScreen"
    // The AuthController.
    property QtObject controller: null
    property BillingClient repository: null
    // Empty for the own account.
    property string childId: ""
    property string childName: ""
    readonly property LiveSubscriptionState subscriptionState: sub

    LiveSubscriptionState {
        id: sub
        objectName: "subscriptionState"
        controller: page.controller
        repository: page.repository
        childId: page.childId
        childName: page.childName
    }

    Loader {
        anchors.fill: parent
        active: sub.pilotEnabled
        sourceComponent: R4DetailScaffold {
            maxWidth: R4Layout.pageWidth
            appBar: R4TitleBar { title: sub.title }

            Flickable {
                id: scroll
                anchors.fill: parent
                contentHeight: column.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: column
                    readonly property bool formShown: sub.lower === LiveSubscriptionCards.CheckoutForm
                    x: 20
                    width: scroll.width - 40
                    // At least the visible height, so that the form stands at the bottom.
                    height: Math.max(scroll.height, implicitHeight)
                    spacing: 14

                    Item { Layout.preferredHeight: 6 }

                    LiveSubscriptionDetails {
                        objectName: "subscriptionDetails"
                        Layout.fillWidth: true
                        visible: sub.mainCard === LiveSubscriptionCards.Details
                        autoRenew: sub.autoRenew
                        childName: sub.detailsChildName
                        paidUntil: sub.paidUntil
                        tariffTitle: sub.tariffTitle
                        badgeLabel: sub.badgeLabel
                        badgeIcon: sub.badgeIcon
                        badgeTint: sub.badgeTint
                        cancelEnabled: sub.canCancelRenewal
                        onCancelRenewal: sub.cancelRenewal()
                    }

                    R4Card {
                        objectName: "tariffHeading"
                        Layout.fillWidth: true
                        visible: sub.mainCard === LiveSubscriptionCards.TariffHeading
                        Column {
                            width: parent.width
                            spacing: 6
                            Text {
                                width: parent.width
                                text: "Выберите срок абонемента"
                                font: ArenaTheme.font(22, 800, -0.3)
                                color: ArenaTheme.headlineColor
                                wrapMode: Text.WordWrap
                            }
                            Text {
                                objectName: "tariffHeadingLine"
                                width: parent.width
                                text: sub.headingLine
                                font: ArenaTheme.font(14, 500)
                                color: ArenaTheme.kitSecondaryText
                                wrapMode: Text.WordWrap
                            }
                        }
                    }

                    SubscriptionOffer {
                        objectName: "subscriptionOffer"
                        Layout.fillWidth: true
                        visible: sub.mainCard === LiveSubscriptionCards.Offer
                        price: sub.priceRub
                        title: sub.offerTitle
                        headline: sub.offerHeadline
                        recipient: sub.offerRecipient
                        note: sub.offerNote
                        forChild: sub.forChild
                    }

                    ArenaProgressBar {
                        objectName: "subscriptionBusy"
                        Layout.fillWidth: true
                        visible: sub.busy
                        indeterminate: true
                    }

                    Text {
                        objectName: "subscriptionFailure"
                        Layout.fillWidth: true
                        visible: sub.failed
                        text: sub.failureSentence
                        font: ArenaTheme.font(14, 600)
                        color: ArenaTheme.amber
                        wrapMode: Text.WordWrap
                        Accessible.role: Accessible.AlertMessage
                        Accessible.name: text
                    }

                    Text {
                        objectName: "subscriptionStatus"
                        Layout.fillWidth: true
                        visible: sub.lower === LiveSubscriptionCards.AttemptStatus && sub.statusLine !== ""
                        text: sub.statusLine
                        font: ArenaTheme.font(15, 600)
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                    RatingTextButton {
                        objectName: "subscriptionReturn"
                        // The label, not the padding, lines up with the texts above.
                        Layout.leftMargin: -8
                        visible: sub.lower === LiveSubscriptionCards.AttemptStatus && sub.showsReturnToPayment
                        text: "Вернуться к оплате"
                        onClicked: sub.returnToPayment()
                    }

                    Column {
                        objectName: "tariffRows"
                        Layout.fillWidth: true
                        visible: column.formShown
                        spacing: 4
                        Repeater {
                            model: sub.tariffRows
                            delegate: ArenaRadioRow {
                                id: row
                                required property int index
                                required property var modelData
                                objectName: "tariffRow_" + index
                                width: parent.width
                                checked: row.modelData.selected
                                enabled: sub.inputsEnabled
                                text: row.modelData.title + row.modelData.price
                                subtitle: row.modelData.subtitle
                                onClicked: sub.selectTariff(row.modelData.code)
                                contentItem: Column {
                                    leftPadding: row.indicator.width + row.spacing
                                    spacing: 2
                                    Row {
                                        Text {
                                            text: row.modelData.title
                                            font: ArenaTheme.font(16, 500)
                                            color: row.enabled ? ArenaTheme.text : ArenaTheme.muted
                                        }
                                        Text {
                                            text: row.modelData.price
                                            font: ArenaTheme.font(16, 800)
                                            color: row.enabled ? ArenaTheme.text : ArenaTheme.muted
                                        }
                                    }
                                    Text {
                                        width: row.availableWidth - parent.leftPadding
                                        text: row.subtitle
                                        font: ArenaTheme.bodySmall
                                        color: ArenaTheme.bodySmallColor
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }
                        }
                    }

                    Text {
                        objectName: "subscriptionExplanation"
                        Layout.fillWidth: true
                        visible: sub.lower === LiveSubscriptionCards.Explanation
                        text: sub.explanation
                        font: ArenaTheme.font(14, 500)
                        color: ArenaTheme.kitSecondaryText
                        wrapMode: Text.WordWrap
                    }

                    RatingTextButton {
                        objectName: "subscriptionRefresh"
                        Layout.leftMargin: -8
                        visible: sub.showsRefresh
                        enabled: !sub.busy
                        text: "Обновить статус"
                        onClicked: sub.refresh()
                    }

                    // Pushes the form to the bottom of the visible height.
                    Item { Layout.fillHeight: true }

                    ArenaTextField {
                        objectName: "subscriptionEmail"
                        Layout.fillWidth: true
                        visible: column.formShown
                        enabled: sub.inputsEnabled
                        label: "Ваша почта для чеков"
                        iconName: "mail"
                        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                        text: sub.receiptEmail
                        onTextChanged: sub.receiptEmail = text
                    }
                    R4Action {
                        objectName: "subscriptionPay"
                        Layout.fillWidth: true
                        visible: column.formShown
                        label: sub.payLabel
                        active: sub.payEnabled
                        onTriggered: sub.purchase()
                    }

                    ArenaCheckBox {
                        objectName: "subscriptionRenewal"
                        Layout.fillWidth: true
                        visible: column.formShown && sub.showsRenewalChoice
                        enabled: sub.inputsEnabled
                        checked: sub.renewalChoice
                        text: sub.renewalLabel
                        onToggled: sub.renewalChoice = checked
                    }
                    Item { Layout.preferredHeight: column.formShown ? 12 : 20 }
                }
            }
        }
    }
}
