import QtQuick
import QtQuick.Layouts
import Velmora

// The "Кабинет" section, titled "Профиль": the header, the player's data, what tournaments still
// need, the league summary, the quick links and the service rows. Its state decides every text.
Item {
    id: root
    objectName: "profileSection"
    // The session controller and the clients, as the shell hands them down.
    property ProductClients clients: null
    // True while the profile is the selected section.
    property bool sectionVisible: true
    // Opens the notification inbox (the shell's).
    signal notificationsRequested()
    readonly property R4ProfileState profileState: state

    R4ProfileState {
        id: state
        clients: root.clients
        sectionVisible: root.sectionVisible
    }

    R4Page {
        anchors.fill: parent
        title: "Профиль"

        R4State {
            objectName: "profileLoading"
            anchors.fill: parent
            visible: state.load.shown === LoadState.Idle || state.load.shown === LoadState.Loading
            icon: "person"
            title: "Загружаем профиль"
        }
        R4State {
            objectName: "profileFailed"
            anchors.fill: parent
            visible: state.load.shown === LoadState.Failed
            icon: "cloud_off"
            title: "Не удалось загрузить профиль"
            hasAction: true
            onActionTriggered: state.reload()
        }

        Flickable {
            id: scroller
            objectName: "profileContent"
            anchors.fill: parent
            visible: state.load.shown === LoadState.Ready
            contentHeight: list.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: list
                width: scroller.width
                spacing: 12

                ArenaProfileHeader {
                    objectName: "profileHeader"
                    Layout.fillWidth: true
                    avatarKey: state.avatarKey
                    name: state.name
                    leagueLine: state.leagueLine
                    rating: state.ratingText
                    tournaments: state.tournamentsText
                    city: state.city
                    onAvatarRequested: state.edit(true)
                    onEditRequested: state.edit(false)
                }

                R4Card {
                    objectName: "profileData"
                    Layout.fillWidth: true
                    insets: 10
                    ColumnLayout {
                        width: parent.width
                        spacing: 0
                        Text {
                            Layout.leftMargin: 14
                            Layout.topMargin: 6
                            Layout.bottomMargin: 4
                            text: "Мои данные"
                            font: ArenaTheme.font(16, 800)
                            color: ArenaTheme.headlineColor
                        }
                        ProfileLinkRow {
                            objectName: "profileDataName"
                            Layout.fillWidth: true
                            iconName: "badge"
                            text: "Имя"
                            subtitle: state.nameRow
                            onClicked: state.edit(false)
                        }
                        ProfileLinkRow {
                            objectName: "profileDataCity"
                            Layout.fillWidth: true
                            iconName: "location_city"
                            text: "Город"
                            subtitle: state.cityRow
                            onClicked: state.edit(false)
                        }
                        ProfileLinkRow {
                            objectName: "profileDataBirthDate"
                            Layout.fillWidth: true
                            iconName: "cake"
                            text: "Дата рождения"
                            subtitle: state.birthDateRow
                            onClicked: state.edit(false)
                        }
                        ArenaLabel {
                            Layout.fillWidth: true
                            Layout.margins: 14
                            text: "Фото меняется по нажатию на аватар. Город и дата рождения не видны другим игрокам."
                            font: ArenaTheme.bodySmall
                            color: ArenaTheme.bodySmallColor
                        }
                    }
                }

                R4ProfileReadiness {
                    Layout.fillWidth: true
                    // The list's spacing stands for the space after the card.
                    Layout.bottomMargin: -12
                    // The lint has no description of the JSON object type.
                    profile: state.profile // qmllint disable type
                    onTapped: state.edit(false)
                }

                R4LeagueSummary {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    controller: root.clients ? root.clients.controller : null
                    ratingClient: root.clients ? root.clients.ratings : null
                }

                R4Section { Layout.fillWidth: true; title: "Личный кабинет" }
                R4Card {
                    objectName: "profileQuickLinks"
                    Layout.fillWidth: true
                    insets: 8
                    ColumnLayout {
                        width: parent.width
                        spacing: 0
                        ProfileLinkRow {
                            objectName: "quickProfile"; Layout.fillWidth: true
                            iconName: "manage_accounts"; text: "Профиль"; subtitle: "Имя, город, дата рождения и аватар"
                            onClicked: state.edit(false)
                        }
                        ProfileLinkRow {
                            objectName: "quickFavorites"; Layout.fillWidth: true
                            iconName: "favorite_border"; text: "Избранное"; subtitle: "Сохранённые турниры"
                            onClicked: state.open(R4ProfileState.Favorites)
                        }
                        ProfileLinkRow {
                            objectName: "quickHistory"; Layout.fillWidth: true
                            iconName: "history"; text: "История"; subtitle: "Игры и результаты"
                            onClicked: state.open(R4ProfileState.History)
                        }
                        ProfileLinkRow {
                            objectName: "quickLeagues"; Layout.fillWidth: true
                            iconName: "military_tech"; text: "Мои лиги"; subtitle: "Стандартные лиги и заявки в специальные"
                            onClicked: state.open(R4ProfileState.Leagues)
                        }
                        ProfileLinkRow {
                            objectName: "quickNotifications"; Layout.fillWidth: true
                            iconName: "notifications_none"; text: "Уведомления"; subtitle: "События турниров"
                            onClicked: root.notificationsRequested()
                        }
                        ProfileLinkRow {
                            objectName: "quickFamily"; Layout.fillWidth: true
                            iconName: "family_restroom"; text: "Семья"; subtitle: "Детские профили"
                            onClicked: state.open(R4ProfileState.Family)
                        }
                    }
                }

                R4Section { Layout.fillWidth: true; title: "Сервис и безопасность" }
                R4Card {
                    objectName: "profileService"
                    Layout.fillWidth: true
                    insets: 8
                    ColumnLayout {
                        width: parent.width
                        spacing: 0
                        ProfileLinkRow {
                            objectName: "serviceSubscription"; Layout.fillWidth: true
                            visible: state.subscriptionShown
                            iconName: "card_membership"; text: "Мой абонемент"
                            onClicked: state.open(R4ProfileState.Subscription)
                        }
                        ArenaDivider { Layout.fillWidth: true; visible: state.subscriptionShown }
                        ProfileLinkRow {
                            objectName: "serviceSettings"; Layout.fillWidth: true
                            iconName: "settings"; text: "Настройки"
                            onClicked: state.open(R4ProfileState.Settings)
                        }
                        ArenaDivider { Layout.fillWidth: true }
                        ProfileLinkRow {
                            objectName: "serviceSecurity"; Layout.fillWidth: true
                            iconName: "shield"; text: "Безопасность"
                            onClicked: state.open(R4ProfileState.Security)
                        }
                        ArenaDivider { Layout.fillWidth: true }
                        ProfileLinkRow {
                            objectName: "serviceLegal"; Layout.fillWidth: true
                            iconName: "gavel"; text: "Правила и конфиденциальность"
                            onClicked: state.open(R4ProfileState.Legal)
                        }
                        ArenaDivider { Layout.fillWidth: true }
                        ProfileLinkRow {
                            objectName: "serviceSupport"; Layout.fillWidth: true
                            iconName: "support_agent"; text: "Обратная связь"
                            onClicked: state.open(R4ProfileState.Support)
                        }
                        ArenaDivider { Layout.fillWidth: true }
                        ProfileLinkRow {
                            objectName: "serviceSignOut"; Layout.fillWidth: true
                            iconName: "logout"; text: "Выйти"; danger: true
                            onClicked: state.signOut()
                        }
                    }
                }
            }
        }
    }
}
