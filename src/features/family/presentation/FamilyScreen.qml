import QtQuick
import QtQuick.Layouts
import Velmora

// Lint: its delegates and components reach this file's ids, which the lint cannot tell (Qt 6.4 has no bound components).
// qmllint disable unqualified

// "Семейный кабинет": the parent's children, each opening the child's page, and a new child account.
R4DetailScaffold {
    id: page
    objectName: "familyScreen"
    property ProductClients clients: null
    readonly property FamilyScreenState screenState: family
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Семейный кабинет" }

    FamilyScreenState {
        id: family
        objectName: "familyState"
        clients: page.clients
    }

    R4State {
        objectName: "familyPanel"
        anchors.fill: parent
        visible: family.load.shown !== LoadState.Ready
        load: family.load
        icon: family.load.shown === LoadState.Failed ? "cloud_off" : "family_restroom"
        title: family.load.shown === LoadState.Failed ? "Не удалось загрузить семью" : "Загружаем семью"
    }

    FamilyRefreshList {
        objectName: "familyContent"
        anchors.fill: parent
        visible: family.load.shown === LoadState.Ready
        load: family.load

        Text {
            width: parent.width
            text: "Дети под вашим контролем"
            font: ArenaTheme.font(24, 800, -0.3)
            color: ArenaTheme.headlineColor
            wrapMode: Text.WordWrap
        }
        Text {
            objectName: "familySteps"
            width: parent.width
            text: "1. Создайте анкету ребёнка\n2. Подтвердите его почту\n3. Разрешите участие и проверьте доступ"
            font: ArenaTheme.font(15, 500)
            color: ArenaTheme.text
            lineHeight: 1.35
            wrapMode: Text.WordWrap
        }
        R4Action {
            objectName: "familyAddChild"
            width: parent.width
            icon: "person_add"
            label: "Добавить ребёнка"
            active: family.canCreate
            onTriggered: family.create()
        }
        Text {
            objectName: "familyReason"
            width: parent.width
            visible: !family.canCreate
            text: family.reasonText
            font: ArenaTheme.font(14, 600)
            color: ArenaTheme.amber
            wrapMode: Text.WordWrap
        }
        Text {
            width: parent.width
            text: "У каждого ребёнка — свой вход, возрастная лига и результаты. Разрешения на участие и фото оформляются отдельно."
            font: ArenaTheme.font(14, 400)
            color: ArenaTheme.kitSecondaryText
            wrapMode: Text.WordWrap
        }
        R4Card {
            objectName: "familyEmpty"
            width: parent.width
            visible: family.empty
            implicitHeight: emptyRow.implicitHeight + 2 * insets
            RowLayout {
                id: emptyRow
                width: parent.width
                spacing: 14
                ArenaIcon { name: "family_restroom"; size: 28; color: ArenaTheme.primary }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Text { text: "Детей пока нет"; font: ArenaTheme.font(17, 800); color: ArenaTheme.headlineColor }
                    Text { text: "Добавьте ребёнка от 6 до 14 лет."; font: ArenaTheme.font(14, 500); color: ArenaTheme.muted }
                }
            }
        }
        Repeater {
            model: family.children
            delegate: R4Card {
                id: card
                required property int index
                required property string title
                required property string subtitle
                objectName: "familyChild_" + index
                width: parent.width
                implicitHeight: childRow.implicitHeight + 2 * insets
                insets: 16
                tappable: true
                onTapped: family.open(index)
                Accessible.role: Accessible.Button
                Accessible.name: title
                RowLayout {
                    id: childRow
                    width: parent.width
                    spacing: 14
                    ArenaIcon { name: "person"; size: 28; color: ArenaTheme.primary }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "familyChildTitle_" + card.index
                            width: parent.width
                            text: card.title
                            font: ArenaTheme.font(17, 800)
                            color: ArenaTheme.headlineColor
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "familyChildSubtitle_" + card.index
                            width: parent.width
                            text: card.subtitle
                            font: ArenaTheme.font(14, 500)
                            color: ArenaTheme.muted
                            wrapMode: Text.WordWrap
                        }
                    }
                    ArenaIcon { name: "chevron_right"; size: 24; color: ArenaTheme.muted }
                }
            }
        }
        Text {
            width: parent.width
            text: "Уже существующий детский аккаунт не создавайте повторно. Для безопасной привязки обратитесь в поддержку — чужой профиль нельзя присоединить только по ID."
            font: ArenaTheme.font(13, 400)
            color: ArenaTheme.muted
            wrapMode: Text.WordWrap
            topPadding: 4
        }
    }
}
