import QtQuick
import Velmora

// Lint: its delegates and components reach this file's ids, which the lint cannot tell (Qt 6.4 has no bound components).
// qmllint disable unqualified

// "Профиль ребёнка": one child's profile, what the child still needs before tournaments, and the
// parent's actions on the account.
R4DetailScaffold {
    id: page
    objectName: "familyChildScreen"
    property ProductClients clients: null
    property string childId
    readonly property FamilyChildScreenState screenState: child
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Профиль ребёнка" }

    FamilyChildScreenState {
        id: child
        objectName: "familyChildState"
        clients: page.clients
        childId: page.childId
        onSnack: function(text) { snack.show(text) }
    }

    Component { id: historyPage; ChildHistory {} }

    R4State {
        objectName: "childLoadingPanel"
        anchors.fill: parent
        visible: child.load.shown === LoadState.Idle || child.load.shown === LoadState.Loading
        load: child.load
        icon: "family_restroom"
        title: "Проверяем данные и доступ"
    }

    // A failed load still lets the parent end the link.
    Flickable {
        objectName: "childRestricted"
        anchors.fill: parent
        visible: child.load.shown === LoadState.Failed
        contentHeight: restricted.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: restricted
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
            R4State {
                objectName: "childRestrictedPanel"
                width: parent.width
                height: implicitHeight
                load: child.load
                icon: "shield"
                title: "Доступ к профилю ограничен"
                message: child.failureText
            }
            ArenaButton {
                objectName: "childRestrictedUnlink"
                anchors.horizontalCenter: parent.horizontalCenter
                outlined: true
                iconName: "link_off"
                text: "Отключить семейную связь"
                enabled: !child.busy
                onClicked: child.unlink()
            }
        }
    }

    FamilyRefreshList {
        objectName: "childContent"
        anchors.fill: parent
        visible: child.load.shown === LoadState.Ready
        load: child.load

        Column {
            width: parent.width
            spacing: 2
            Text {
                objectName: "childHeading"
                width: parent.width
                text: child.displayName
                font: ArenaTheme.font(26, 800, -0.3)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                text: "Отдельный аккаунт ребёнка"
                font: ArenaTheme.font(14, 500)
                color: ArenaTheme.kitSecondaryText
            }
        }

        R4Card {
            objectName: "childProfileCard"
            width: parent.width
            implicitHeight: profile.implicitHeight + 2 * insets
            Column {
                id: profile
                width: parent.width
                spacing: 6
                Repeater {
                    model: child.profileLines
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "childProfileLine_" + index
                        width: profile.width
                        text: modelData
                        font: ArenaTheme.font(15, index === 5 ? 800 : 600)
                        color: index === 5 ? ArenaTheme.primary : ArenaTheme.text
                        wrapMode: Text.WordWrap
                    }
                }
                Text {
                    width: parent.width
                    text: "Дата рождения зафиксирована. Для исправления обратитесь к администратору."
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.muted
                    wrapMode: Text.WordWrap
                    topPadding: 4
                }
                FamilyTextButton {
                    objectName: "childEdit"
                    iconName: "edit"
                    text: "Изменить данные профиля"
                    enabled: !child.busy
                    onClicked: child.edit()
                }
            }
        }

        Text {
            width: parent.width
            text: "Что нужно для участия"
            font: ArenaTheme.font(20, 800)
            color: ArenaTheme.headlineColor
            topPadding: 8
        }
        FamilyCheckRow { objectName: "childCheckProfile"; width: parent.width; check: child.profileCheck }
        FamilyCheckRow { objectName: "childCheckContact"; width: parent.width; check: child.contactCheck }
        R4Action {
            objectName: "childConfirmContact"
            width: parent.width
            visible: !child.contactVerified
            icon: "mail_outline"
            label: child.contactActionText
            active: !child.busy
            onTriggered: child.confirmContact()
        }
        FamilyCheckRow { objectName: "childCheckPermission"; width: parent.width; check: child.permissionCheck }
        ArenaListTile {
            objectName: "childDocuments"
            width: parent.width
            iconName: "policy"
            text: "Документы и согласия"
            chevron: true
            enabled: !child.busy
            onClicked: child.openDocuments()
        }
        FamilyCheckRow { objectName: "childCheckStatus"; width: parent.width; check: child.statusCheck }

        R4Card {
            objectName: "childSubscription"
            width: parent.width
            visible: child.subscriptionShown
            implicitHeight: subscription.implicitHeight + 2 * insets
            Column {
                id: subscription
                width: parent.width
                spacing: 6
                Text { text: "Абонемент ребёнка"; font: ArenaTheme.font(18, 800); color: ArenaTheme.headlineColor }
                Text {
                    objectName: "childSubscriptionLine"
                    width: parent.width
                    text: child.subscriptionLine
                    font: ArenaTheme.font(15, 700)
                    color: ArenaTheme.text
                    wrapMode: Text.WordWrap
                }
                Text {
                    width: parent.width
                    text: child.recipientLine
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.muted
                    wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "childSubscriptionAccess"
                    width: parent.width
                    visible: child.billingVisible
                    text: child.accessLine
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.muted
                    wrapMode: Text.WordWrap
                }
                FamilyTextButton {
                    objectName: "childSubscriptionManage"
                    visible: child.billingVisible
                    text: "Управлять абонементом ребёнка"
                    onClicked: child.openSubscription()
                }
            }
        }

        Text {
            width: parent.width
            text: "Допуск проверяется при записи на выбранный турнир. Разрешение родителя не заменяет остальные условия участия."
            font: ArenaTheme.font(13, 500)
            color: ArenaTheme.muted
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            text: "Ребёнок входит на своём устройстве с подтверждённой почтой и паролем. Родительский кабинет не является входом в игру от его имени."
            font: ArenaTheme.font(13, 500)
            color: ArenaTheme.muted
            wrapMode: Text.WordWrap
        }
        FamilyTextButton {
            objectName: "childHistoryButton"
            iconName: "history"
            text: "История турниров ребёнка"
            onClicked: Navigator.push(historyPage, { clients: page.clients, childId: page.childId })
        }
        ArenaButton {
            objectName: "childUnlink"
            outlined: true
            iconName: "link_off"
            text: "Отключить семейную связь"
            enabled: !child.busy
            onClicked: child.unlink()
        }
    }

    ArenaSnackBar { id: snack; objectName: "childSnack" }
}
