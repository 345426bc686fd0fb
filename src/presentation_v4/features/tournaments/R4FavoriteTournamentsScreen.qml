import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// "Избранные турниры": the favourite tournaments of this device.
R4DetailScaffold {
    id: page
    objectName: "favoriteTournamentsScreen"
    property ProductClients clients: null
    // A tapped card: the tournament page opens over this one.
    signal tournamentOpened(string tournamentId)
    onTournamentOpened: (tournamentId) => favorites.openTournament(tournamentId)
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Избранные турниры" }

    FavoriteTournamentsScreenState {
        id: favorites
        objectName: "favoritesState"
        clients: page.clients
    }

    R4State {
        objectName: "favoritesPanel"
        anchors.fill: parent
        visible: !favorites.loaded || list.count === 0
        icon: "favorite"
        title: favorites.loaded ? "Пока ничего не добавлено" : "Загружаем избранное"
        message: favorites.loaded ? "Нажмите на сердце в карточке турнира — он появится здесь." : ""
    }

    ListView {
        id: list
        objectName: "favoritesList"
        anchors.fill: parent
        visible: favorites.loaded && count > 0
        model: favorites.model
        topMargin: 20
        bottomMargin: 20
        leftMargin: 20
        rightMargin: 20
        spacing: 10
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        delegate: R4Card {
            id: card
            required property int index
            required property string tournamentId
            required property string title
            required property string trophy
            objectName: "favoriteCard_" + index
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: 66 + 2 * insets
            insets: 18
            borderColor: ArenaTheme.line
            tappable: true
            onTapped: page.tournamentOpened(card.tournamentId)

            RowLayout {
                anchors.fill: parent
                spacing: 16
                R4RoundPicture {
                    Layout.preferredWidth: 58
                    Layout.preferredHeight: 66
                    asset: card.trophy
                    round: false
                    fit: true
                }
                Text {
                    Layout.fillWidth: true
                    text: card.title
                    font: ArenaTheme.font(16, 800)
                    color: ArenaTheme.headlineColor
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                R4FavoriteButton {
                    objectName: "favoriteHeart_" + card.index
                    tournamentId: card.tournamentId
                    changed: function() { favorites.reload() }
                }
            }
        }
    }
}
