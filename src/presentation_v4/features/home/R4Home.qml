import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// Home: the greeting, the way back into a running game, the promotion, practice, what the
// profile lacks, every upcoming tournament by day and the first news. Its state decides what shows.
Item {
    id: home
    objectName: "homeSection"
    property ProductClients clients: null
    property bool sectionVisible: false
    // Present only while the server reports a running game.
    // Whether an unfinished game can be resumed; the button emits resumeRequested().
    property bool canResume: false
    signal resumeRequested()
    signal allTournamentsRequested()
    signal notificationsRequested()
    readonly property HomeSectionState homeState: homeData

    // A text button in the primary colour.
    component TextLink: T.Button {
        id: link
        implicitHeight: 36
        implicitWidth: label.implicitWidth + 16
        // Made at once rather than deferred: its parts are reached by id.
        contentItem: Text { // qmllint disable deferred-property-id
            id: label
            text: link.text
            font: ArenaTheme.font(14, 700)
            color: ArenaTheme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: ArenaTheme.primary
            opacity: link.down ? 0.14 : (link.hovered ? 0.06 : 0)
        }
    }

    HomeSectionState {
        id: homeData
        objectName: "homeState"
        clients: home.clients
        sectionVisible: home.sectionVisible
        detailPage: detailPage
        newsPage: newsPage
        onMessage: function(text) { snack.show(text) }
    }

    Component { id: detailPage; R4TournamentDetail {} }
    Component { id: newsPage; R4NewsDetail {} }

    ArenaSnackBar { id: snack; objectName: "homeSnack" }

    R4State {
        objectName: "homeLoading"
        anchors.fill: parent
        visible: homeData.panel === HomeSectionState.Loading
        icon: "radar"
        title: "Загружаем турниры"
    }
    R4State {
        objectName: "homeFailed"
        anchors.fill: parent
        visible: homeData.panel === HomeSectionState.Failed
        icon: "cloud_off"
        title: "Главная временно недоступна"
        hasAction: true
        onActionTriggered: homeData.reload()
    }

    Flickable {
        id: scroller
        objectName: "homeContent"
        anchors.fill: parent
        visible: homeData.panel === HomeSectionState.Content
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(scroller.width - 40, R4Layout.pageWidth)
            x: (scroller.width - width) / 2
            y: 20
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                R4Avatar { size: 52; avatarKey: homeData.avatarKey }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "homeGreeting"
                        Layout.fillWidth: true
                        text: homeData.greeting
                        font: ArenaTheme.font(24, 900, -0.5)
                        color: ArenaTheme.headlineColor
                        elide: Text.ElideRight
                    }
                    Text {
                        text: "Твой путь к вершине"
                        font: ArenaTheme.font(14, 500)
                        color: ArenaTheme.kitSecondaryText
                    }
                }
                R4RoundIcon {
                    objectName: "homeNotifications"
                    icon: "notifications"
                    tint: ArenaTheme.kitSecondaryText
                    Accessible.name: "Уведомления"
                    onTriggered: home.notificationsRequested()
                }
            }

            Item { implicitHeight: 16 }

            R4Card {
                objectName: "resumeCard"
                visible: home.canResume
                Layout.fillWidth: true
                borderColor: ArenaTheme.amber
                insets: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    Text {
                        Layout.fillWidth: true
                        text: "Ваша игра продолжается"
                        font: ArenaTheme.font(17, 800)
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Вернитесь к текущему вопросу."
                        font: ArenaTheme.font(14, 400)
                        color: ArenaTheme.kitSecondaryText
                        wrapMode: Text.WordWrap
                    }
                    Item { implicitHeight: 6 }
                    R4Action {
                        objectName: "resumeGame"
                        Layout.fillWidth: true
                        label: "Вернуться в игру"
                        icon: "arrow_forward"
                        energetic: true
                        onTriggered: home.resumeRequested()
                    }
                }
            }

            Item { implicitHeight: 12; visible: home.canResume && homeData.promotionShown }

            R4Card {
                objectName: "promotionCard"
                visible: homeData.promotionShown
                Layout.fillWidth: true
                borderColor: R4Layout.mint
                insets: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 0
                    // Only an https picture is loaded; any other address shows the placeholder.
                    Item {
                        id: picture
                        readonly property bool failed: image.status === Image.Error
                        visible: homeData.promotionHasPicture && !failed
                        Layout.fillWidth: true
                        implicitHeight: String(homeData.promotionPicture) !== "" ? Math.max(image.implicitHeight > 0 ? width * image.implicitHeight / Math.max(1, image.implicitWidth) : 0, 0) : 120
                        Image {
                            id: image
                            anchors.fill: parent
                            source: homeData.promotionPicture
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        Rectangle {
                            objectName: "promotionPlaceholder"
                            anchors.fill: parent
                            visible: String(homeData.promotionPicture) === ""
                            radius: 14
                            color: ArenaTheme.raisedSurface
                            ArenaIcon { anchors.centerIn: parent; name: "image"; size: 40; color: ArenaTheme.muted }
                        }
                    }
                    Item {
                        implicitHeight: 12
                        visible: picture.visible && (homeData.promotionTitle !== "" || homeData.promotionBody !== "")
                    }
                    Text {
                        objectName: "promotionTitle"
                        visible: homeData.promotionTitle !== ""
                        Layout.fillWidth: true
                        text: homeData.promotionTitle
                        font: ArenaTheme.font(19, 800)
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                    Item { implicitHeight: 6; visible: homeData.promotionTitle !== "" && homeData.promotionBody !== "" }
                    Text {
                        objectName: "promotionBody"
                        visible: homeData.promotionBody !== ""
                        Layout.fillWidth: true
                        text: homeData.promotionBody
                        font: ArenaTheme.font(14, 400)
                        color: ArenaTheme.bodyColor
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Item { implicitHeight: 12; visible: home.canResume || homeData.promotionShown }

            PracticeEntry { Layout.fillWidth: true; config: home.clients ? home.clients.config : null }

            Item { implicitHeight: 12 }

            R4ProfileReadiness {
                Layout.fillWidth: true
                profile: homeData.profile
                onTapped: homeData.editProfile()
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Text {
                    Layout.fillWidth: true
                    text: "Ближайшие турниры"
                    font: ArenaTheme.font(18, 800)
                    color: ArenaTheme.headlineColor
                }
                TextLink {
                    objectName: "allTournaments"
                    text: "Все турниры"
                    onClicked: home.allTournamentsRequested()
                }
            }

            R4Card {
                objectName: "noUpcoming"
                visible: homeData.noUpcoming
                Layout.fillWidth: true
                Layout.topMargin: 8
                insets: 16
                Text {
                    width: parent.width
                    text: "Новые турниры появятся здесь."
                    font: ArenaTheme.font(14, 500)
                    color: ArenaTheme.kitSecondaryText
                    wrapMode: Text.WordWrap
                }
            }

            // Rows made by a Repeater sit in a plain column: Qt 6.4's layouts can keep a pointer
            // to a row the Repeater has deleted.
            Column {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: homeData.groups
                    Column {
                        id: dayGroup
                        required property var modelData
                        required property int index
                        width: parent.width
                        topPadding: 8
                        spacing: 10
                        Text {
                            objectName: "dayHeading_" + dayGroup.index
                            width: parent.width
                            topPadding: 6
                            text: dayGroup.modelData.heading
                            font: ArenaTheme.font(14, 700)
                            color: ArenaTheme.kitSecondaryText
                        }
                        Repeater {
                            model: dayGroup.modelData.model
                            R4TournamentCard {
                                width: dayGroup.width
                                openable: true
                                onOpened: function(tournamentId) { homeData.openTournament(tournamentId) }
                            }
                        }
                    }
                }
            }

            Text {
                visible: homeData.news.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 20
                Layout.bottomMargin: 10
                text: "Новости"
                font: ArenaTheme.font(18, 800)
                color: ArenaTheme.headlineColor
            }
            Column {
                Layout.fillWidth: true
                Layout.bottomMargin: homeData.news.length > 0 ? 10 : 0
                spacing: 10
                Repeater {
                    model: homeData.news
                    R4Card {
                        id: newsCard
                        required property var modelData
                        required property int index
                        objectName: "newsCard_" + index
                        width: parent.width
                        insets: 14
                        tappable: true
                        onTapped: homeData.openNews(newsCard.modelData.slug)
                        RowLayout {
                            width: parent.width
                            spacing: 12
                            ArenaIcon { name: "newspaper"; size: 24; color: R4Layout.mint }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "newsTitle_" + newsCard.index
                                    Layout.fillWidth: true
                                    text: newsCard.modelData.title
                                    font: ArenaTheme.font(15, 700)
                                    color: ArenaTheme.headlineColor
                                    wrapMode: Text.WordWrap
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: newsCard.modelData.excerpt
                                    font: ArenaTheme.font(13, 400)
                                    color: ArenaTheme.kitSecondaryText
                                    wrapMode: Text.WordWrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                            ArenaIcon { name: "chevron_right"; size: 22; color: ArenaTheme.muted }
                        }
                    }
                }
            }
            TextLink {
                objectName: "newsRetry"
                visible: homeData.newsUnavailable
                Layout.topMargin: 12
                text: "Новости не загрузились · Повторить"
                onClicked: homeData.reload()
            }
        }
    }
}
