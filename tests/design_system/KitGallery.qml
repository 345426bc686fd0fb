import QtQuick
import QtQuick.Layouts
import Velmora

// Every kit component on one page, for looking at in both theme variants.
R4Background {
    id: root
    width: 1600
    height: 1040

    RowLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 28

        // Controls
        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.alignment: Qt.AlignTop
            spacing: 12
            R4Section { title: "Элементы управления"; Layout.fillWidth: true }
            RowLayout {
                spacing: 10
                ArenaButton { text: "Сохранить" }
                ArenaButton { text: "Отмена"; outlined: true }
                ArenaButton { text: "Недоступно"; enabled: false }
            }
            ArenaTextField { Layout.fillWidth: true; label: "Электронная почта"; iconName: "mail"; text: "игрок@вельмора.рф" }
            ArenaTextField { Layout.fillWidth: true; label: "Пароль"; iconName: "lock"; echoMode: TextInput.Password; text: "секрет"; errorText: "Неверный пароль" }
            Item { height: 14; width: 1 }
            ArenaTextField { Layout.fillWidth: true; placeholderText: "Поиск турниров" ; iconName: "search" }
            ArenaSwitch { Layout.fillWidth: true; text: "Меньше движения"; checked: true }
            ArenaSwitch { Layout.fillWidth: true; text: "Высокий контраст" }
            ArenaCheckBox { text: "Принимаю правила турнира"; checked: true }
            ArenaCheckBox { text: "Получать новости" }
            ArenaRadioRow { Layout.fillWidth: true; text: "Младшая лига"; subtitle: "7–10 лет"; checked: true }
            ArenaRadioRow { Layout.fillWidth: true; text: "Старшая лига"; subtitle: "11–14 лет" }
            ArenaSlider { Layout.fillWidth: true; value: 0.6 }
            ArenaProgressBar { Layout.fillWidth: true; value: 0.45 }
            ArenaDivider { Layout.fillWidth: true }
            Row {
                spacing: 8
                ArenaChip { text: "Все"; checked: true }
                ArenaChip { text: "Бесплатные" }
                ArenaChip { text: "Семейные" }
            }
            Row {
                spacing: 6
                ArenaSegment { text: "Неделя"; checked: true }
                ArenaSegment { text: "Месяц" }
                ArenaSegment { text: "Сезон" }
            }
            ArenaListTile { Layout.fillWidth: true; iconName: "shield"; text: "Безопасность"; subtitle: "Пароль и сеансы"; chevron: true }
        }

        // Cards, actions, badges
        ColumnLayout {
            Layout.preferredWidth: 430
            Layout.alignment: Qt.AlignTop
            spacing: 14
            R4Section { title: "Карточки и кнопки"; Layout.fillWidth: true }
            R4Card {
                Layout.fillWidth: true
                Column {
                    spacing: 6
                    Text { text: "Весенний кубок знатоков"; font: ArenaTheme.titleMedium; color: ArenaTheme.headlineColor }
                    ArenaLabel { width: 380; text: "Старт в субботу в 12:00. Двадцать вопросов, десять секунд на ответ."; color: ArenaTheme.bodySmallColor }
                    Row {
                        spacing: 8
                        R4Badge { icon: "schedule"; label: "Скоро"; tint: ArenaTheme.amber }
                        R4Badge { icon: "groups"; label: "128 игроков"; tint: ArenaTheme.sky }
                        R4Badge { icon: "sensors"; label: "В эфире"; tint: ArenaTheme.coral }
                    }
                }
            }
            R4Card {
                Layout.fillWidth: true
                borderColor: ArenaTheme.primary
                tappable: true
                Row {
                    spacing: 12
                    ArenaIcon { name: "emoji_events"; color: ArenaTheme.primary; size: 28 }
                    Text { text: "Выбранная карточка"; font: ArenaTheme.titleMedium; color: ArenaTheme.headlineColor; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            R4Action { Layout.fillWidth: true; label: "Войти"; icon: "login" }
            R4Action { Layout.fillWidth: true; label: "Играть сейчас"; icon: "bolt"; energetic: true; large: true }
            R4Action { Layout.fillWidth: true; label: "Регистрация закрыта"; icon: "block"; energetic: true; active: false }
            Row {
                spacing: 6
                R4RoundIcon { icon: "notifications" }
                R4RoundIcon { icon: "settings"; tint: ArenaTheme.primary }
                R4RoundIcon { icon: "close"; tint: ArenaTheme.coral }
                R4Sprite { anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                spacing: 10
                Repeater {
                    model: 6
                    R4PlayerAvatar { required property int index; seed: index; size: 52 }
                }
                R4PlayerAvatar { size: 52; avatarKey: "avatar-wizard-cat" }
            }
            Row {
                spacing: 14
                VelmoraHexagon { size: 76; color: ArenaTheme.primary; ArenaIcon { name: "star"; color: ArenaTheme.primary; size: 30; width: undefined; height: undefined } }
                VelmoraHexagon { size: 76; color: ArenaTheme.secondary; Text { text: "II"; font: ArenaTheme.font(22, 900); color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter } }
                VelmoraHexagon { size: 76; color: ArenaTheme.amber; Text { text: "12"; font: ArenaTheme.font(22, 900); color: ArenaTheme.amber; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter } }
                ArenaFigures { text: "12:40"; anchors.verticalCenter: parent.verticalCenter }
            }
            // Full-bleed: the bars run into the card's rounded corners, which clip them.
            R4Card {
                Layout.fillWidth: true
                Layout.preferredHeight: 214
                insets: 0
                ArenaTitleBar {
                    id: titleBar
                    width: parent.width
                    title: "Рейтинг"
                    showsBack: true
                    R4RoundIcon { icon: "share" }
                }
                ArenaTabBar {
                    anchors.top: titleBar.bottom
                    x: 16
                    width: parent.width - 32
                    ArenaTabButton { text: "Неделя" }
                    ArenaTabButton { text: "Месяц" }
                    ArenaTabButton { text: "Сезон" }
                }
                ArenaNavigationBar {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    currentIndex: 1
                    ArenaNavigationItem { iconName: "home"; text: "Главная" }
                    ArenaNavigationItem { iconName: "emoji_events"; text: "Турниры" }
                    ArenaNavigationItem { iconName: "leaderboard"; text: "Рейтинг" }
                    ArenaNavigationItem { iconName: "person"; text: "Профиль" }
                }
            }
        }

        // Page frames and panels
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 14
            R4Section { title: "Панели и окна"; Layout.fillWidth: true }
            R4Card {
                Layout.fillWidth: true
                Layout.preferredHeight: 330
                insets: 0
                R4State {
                    anchors.fill: parent
                    icon: "cloud_off"
                    title: "Не удалось загрузить турниры"
                    message: "Подключитесь к сети и повторите попытку."
                    actionLabel: "Ещё раз"
                    hasAction: true
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: dialogColumn.implicitHeight + 48
                color: ArenaTheme.sheetSurface
                radius: ArenaTheme.radiusDialog
                border.color: ArenaTheme.line
                Column {
                    id: dialogColumn
                    x: 24; y: 24
                    width: parent.width - 48
                    spacing: 12
                    Text { text: "Покинуть турнир?"; font: ArenaTheme.font(21, 800); color: ArenaTheme.headlineColor }
                    ArenaLabel { width: parent.width; text: "Место освободится для другого игрока. Вернуться можно до начала игры."; color: ArenaTheme.dialogBody; lineHeightFactor: 1.4 }
                    Row {
                        spacing: 10
                        anchors.right: parent.right
                        ArenaButton { text: "Остаться"; outlined: true }
                        ArenaButton { text: "Покинуть" }
                    }
                }
            }
            R4Card {
                Layout.fillWidth: true
                Layout.fillHeight: true
                insets: 0
                R4Page {
                    anchors.fill: parent
                    title: "Турниры"
                    actions: [
                        R4RoundIcon { icon: "filter_list" },
                        R4RoundIcon { icon: "favorite_border"; tint: ArenaTheme.coral }
                    ]
                    Column {
                        anchors.fill: parent
                        spacing: 8
                        ArenaLabel { width: parent.width; text: "Страница раздела: заголовок, действия и содержимое с отступами."; color: ArenaTheme.bodySmallColor }
                        R4Badge { icon: "emoji_events"; label: "Сезон весна"; tint: ArenaTheme.lilac }
                    }
                }
            }
        }
    }
}
