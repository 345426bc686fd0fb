import QtQuick
import QtQuick.Layouts
import Velmora

// The confirmed membership: its state, tariff and paid period, then the renewal switch's card.
ColumnLayout {
    id: details
    property bool autoRenew: false
    property string childName
    property string paidUntil
    property string tariffTitle
    property string badgeLabel
    property string badgeIcon
    property color badgeTint: R4Layout.mint
    property bool cancelEnabled: false
    signal cancelRenewal()
    spacing: 14

    R4Card {
        Layout.fillWidth: true
        insets: 22
        ColumnLayout {
            width: parent.width
            spacing: 10
            R4Badge {
                objectName: "detailsBadge"
                icon: details.badgeIcon
                label: details.badgeLabel
                tint: details.badgeTint
            }
            Text {
                visible: details.tariffTitle !== ""
                text: "Тариф"
                font: ArenaTheme.font(13, 600)
                color: ArenaTheme.kitSecondaryText
            }
            Text {
                objectName: "detailsTitle"
                Layout.fillWidth: true
                text: details.tariffTitle !== "" ? details.tariffTitle : "Абонемент оформлен"
                font: ArenaTheme.font(26, 900, -0.4)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "detailsChild"
                visible: details.childName !== ""
                Layout.fillWidth: true
                text: "Для ребёнка: " + details.childName
                font: ArenaTheme.font(14, 600)
                color: ArenaTheme.kitSecondaryText
                elide: Text.ElideRight
            }
            ArenaDivider { visible: details.paidUntil !== ""; Layout.fillWidth: true; Layout.topMargin: 4 }
            RowLayout {
                objectName: "detailsPaidUntil"
                visible: details.paidUntil !== ""
                Layout.fillWidth: true
                spacing: 12
                ArenaIcon { name: "event"; size: 22; color: R4Layout.mint }
                Text {
                    Layout.fillWidth: true
                    text: "Оплаченный период до"
                    font: ArenaTheme.font(14, 500)
                    color: ArenaTheme.kitSecondaryText
                }
                Text {
                    objectName: "detailsPaidUntilDate"
                    text: details.paidUntil
                    font: ArenaTheme.font(16, 800)
                    color: ArenaTheme.headlineColor
                }
            }
        }
    }

    R4Card {
        Layout.fillWidth: true
        insets: 22
        ColumnLayout {
            width: parent.width
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ArenaIcon { name: "autorenew"; size: 22; color: ArenaTheme.headlineColor }
                Text {
                    Layout.fillWidth: true
                    text: "Автопродление"
                    font: ArenaTheme.font(16, 700)
                    color: ArenaTheme.headlineColor
                }
                Text {
                    objectName: "detailsRenewal"
                    text: details.autoRenew ? "Включено" : "Отключено"
                    font: ArenaTheme.font(15, 800)
                    color: details.autoRenew ? R4Layout.mint : ArenaTheme.kitSecondaryText
                }
            }
            ArenaButton {
                objectName: "detailsCancelRenewal"
                visible: details.autoRenew
                Layout.fillWidth: true
                outlined: true
                enabled: details.cancelEnabled
                text: "Отключить автопродление"
                onClicked: details.cancelRenewal()
            }
            Text {
                visible: details.autoRenew
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "При отключении оплаченный срок сохранится."
                font: ArenaTheme.font(13, 500)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
        }
    }
}
