pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The Tournaments section: tabs, search, filters and the cards. Its state decides what shows.
R4Page {
    id: section
    objectName: "tournamentsSection"
    property ProductClients clients: null
    // True while the shell shows this section.
    property bool sectionVisible: false
    readonly property TournamentsSectionState sectionState: tournaments

    title: "Турниры"
    actions: [
        R4RoundIcon {
            objectName: "tournamentsRefresh"
            icon: "refresh"
            tint: ArenaTheme.kitSecondaryText
            onTriggered: tournaments.refresh()
        },
        R4RoundIcon {
            objectName: "tournamentsFilters"
            icon: tournaments.filtersActive ? "filter_alt" : "tune"
            tint: tournaments.filtersActive ? ArenaTheme.primary : ArenaTheme.kitSecondaryText
            onTriggered: tournaments.openFilters(section)
        }
    ]

    TournamentsSectionState {
        id: tournaments
        objectName: "tournamentsState"
        clients: section.clients
        sectionVisible: section.sectionVisible
        detailPage: detailPage
        onMessage: function(text) { snack.show(text) }
    }

    Component {
        id: detailPage
        R4TournamentDetail {}
    }

    ArenaSnackBar { id: snack; objectName: "tournamentsSnack" }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Row {
            id: tabs
            Layout.fillWidth: true
            Repeater {
                model: ["Предстоящие", "Мои", "Завершённые"]
                T.AbstractButton {
                    id: tab
                    required property int index
                    required property string modelData
                    readonly property bool selectedTab: tournaments.selected === index
                    objectName: "tournamentTab_" + index
                    width: tabs.width / 3
                    height: 42
                    checkable: false
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    Accessible.checkable: true
                    Accessible.checked: selectedTab
                    onClicked: tournaments.selectTab(index)
                    contentItem: Text {
                        text: tab.modelData
                        font: ArenaTheme.font(11, 600)
                        color: tab.selectedTab ? R4Layout.lightLabel : ArenaTheme.kitSecondaryText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: tab.selectedTab ? 2 : 1
                            color: tab.selectedTab ? ArenaTheme.primary : ArenaTheme.line
                        }
                    }
                }
            }
        }

        ArenaTextField {
            id: search
            objectName: "tournamentSearch"
            Layout.fillWidth: true
            placeholderText: "Найти турнир"
            iconName: "search"
            onTextChanged: tournaments.query = text
            Connections {
                target: tournaments
                function onChanged() { if (tournaments.query === "" && search.text !== "") search.clear() }
            }
        }

        T.Button {
            id: reset
            objectName: "tournamentsReset"
            visible: tournaments.offersReset
            Layout.alignment: Qt.AlignLeft
            implicitHeight: 32
            implicitWidth: resetRow.implicitWidth + 12
            onClicked: tournaments.resetSearchAndFilters()
            // Made at once rather than deferred: its parts are reached by id.
            contentItem: Row { // qmllint disable deferred-property-id
                id: resetRow
                spacing: 6
                leftPadding: 6
                ArenaIcon { name: "close"; size: 16; color: ArenaTheme.primary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "Сбросить поиск и фильтры"
                    font: ArenaTheme.font(13, 700)
                    color: ArenaTheme.primary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            // qmllint enable deferred-property-id
            background: Rectangle {
                radius: 8
                color: ArenaTheme.primary
                opacity: reset.down ? 0.14 : (reset.hovered ? 0.06 : 0)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            R4State {
                objectName: "tournamentsLoading"
                anchors.fill: parent
                visible: tournaments.panel === TournamentsSectionState.Loading
                icon: "emoji_events"
                title: "Загружаем турниры"
            }
            R4State {
                objectName: "tournamentsFailed"
                anchors.fill: parent
                visible: tournaments.panel === TournamentsSectionState.Failed
                icon: "cloud_off"
                title: "Не удалось загрузить турниры"
                message: "Проверьте соединение и повторите запрос."
                hasAction: true
                onActionTriggered: tournaments.retry()
            }
            R4State {
                objectName: "tournamentsEmpty"
                anchors.fill: parent
                visible: tournaments.panel === TournamentsSectionState.Empty
                icon: "search_off"
                image: R4Layout.emptyArenaPicture
                title: tournaments.emptyTitle
                message: tournaments.emptyMessage
            }

            // One list per tab, so that each keeps its own scroll position.
            Repeater {
                model: 3
                ListView {
                    id: list
                    required property int index
                    objectName: "tournamentList_" + index
                    anchors.fill: parent
                    visible: tournaments.selected === index && tournaments.panel === TournamentsSectionState.List
                    model: tournaments.model(index)
                    spacing: 12
                    clip: true
                    reuseItems: false
                    boundsBehavior: Flickable.StopAtBounds
                    cacheBuffer: 400
                    delegate: R4TournamentCard {
                        width: ListView.view.width
                        openable: true
                        onOpened: function(tournamentId) { tournaments.open(tournamentId) }
                    }
                }
            }
        }
    }
}
