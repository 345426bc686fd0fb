import QtQuick
import QtQuick.Layouts
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// One news item, opened from Home; its share button puts the title and excerpt on the clipboard.
R4DetailScaffold {
    id: page
    objectName: "newsDetail"
    property var news: ({})
    readonly property NewsDetailState newsState: detail
    maxWidth: R4Layout.pageWidth

    NewsDetailState {
        id: detail
        objectName: "newsDetailState"
        news: page.news
        onNotice: function(text) { snack.show(text) }
    }

    appBar: R4TitleBar {
        title: "Новости"
        actions: [
            R4RoundIcon {
                objectName: "newsShare"
                icon: "share"
                tint: ArenaTheme.kitSecondaryText
                Accessible.name: "Поделиться"
                onTriggered: detail.share()
                HoverHandler { id: shareHover }
                ArenaToolTip { text: "Поделиться"; visible: shareHover.hovered }
            }
        ]
    }

    ArenaSnackBar { id: snack; objectName: "newsSnack" }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: scroller.width
            y: 8
            spacing: 12

            Text {
                text: "ВЕЛЬМОРА · НОВОСТИ"
                font: ArenaTheme.font(12, 800, 1.2)
                color: R4Layout.mint
            }
            Text {
                objectName: "newsTitle"
                Layout.fillWidth: true
                text: detail.title
                font: ArenaTheme.font(26, 900, -0.5)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            RowLayout {
                visible: detail.hasDate
                spacing: 6
                ArenaIcon { name: "calendar_today"; size: 16; color: ArenaTheme.muted }
                Text {
                    objectName: "newsDate"
                    text: detail.date
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.muted
                }
            }
            Text {
                objectName: "newsExcerpt"
                visible: detail.excerpt !== ""
                Layout.fillWidth: true
                text: detail.excerpt
                font: ArenaTheme.font(17, 500)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Text {
                objectName: "newsBody"
                Layout.fillWidth: true
                text: detail.body
                font: ArenaTheme.font(15, 400)
                color: ArenaTheme.bodyColor
                wrapMode: Text.WordWrap
                lineHeight: 1.35
            }
        }
    }
}
