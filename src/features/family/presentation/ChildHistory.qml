import QtQuick
import Velmora

// Lint: its delegates and components reach this file's ids, which the lint cannot tell (Qt 6.4 has no bound components).
// qmllint disable unqualified

// "История ребёнка": the child's tournaments and places.
R4DetailScaffold {
    id: page
    objectName: "childHistory"
    property ProductClients clients: null
    property string childId
    readonly property ChildHistoryState screenState: history
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "История ребёнка" }

    ChildHistoryState {
        id: history
        clients: page.clients
        childId: page.childId
    }

    R4State {
        objectName: "childHistoryPanel"
        anchors.fill: parent
        visible: history.load.shown !== LoadState.Ready || history.rows.length === 0
        icon: history.load.shown === LoadState.Failed ? "lock"
            : history.load.shown === LoadState.Ready ? "emoji_events" : "history"
        title: history.load.shown === LoadState.Failed ? "История недоступна"
             : history.load.shown === LoadState.Ready ? "Турниров пока нет" : "Загружаем результаты"
        message: history.load.shown === LoadState.Failed ? "Проверьте разрешения и подключение." : ""
    }

    Flickable {
        objectName: "childHistoryList"
        anchors.fill: parent
        visible: history.load.shown === LoadState.Ready && history.rows.length > 0
        contentHeight: rows.height + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: rows
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10
            Repeater {
                model: history.rows
                delegate: R4Card {
                    required property var modelData
                    required property int index
                    width: rows.width
                    implicitHeight: entry.implicitHeight + 2 * insets
                    insets: 16
                    Column {
                        id: entry
                        width: parent.width
                        spacing: 4
                        Text {
                            objectName: "childHistoryTitle_" + index
                            width: parent.width
                            text: modelData.title
                            font: ArenaTheme.font(16, 800)
                            color: ArenaTheme.headlineColor
                            wrapMode: Text.WordWrap
                        }
                        Text {
                            objectName: "childHistoryPlace_" + index
                            text: modelData.place
                            font: ArenaTheme.font(14, 600)
                            color: ArenaTheme.muted
                        }
                    }
                }
            }
        }
    }
}
