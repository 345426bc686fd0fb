import QtQuick
import QtQuick.Templates as T
import Velmora

// A vertically scrolling area: a thin indicator shows while the content is taller than the
// area, and a control inside that takes the keyboard focus is scrolled into view.
Flickable {
    id: area
    property real focusMargin: 16
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    clip: true

    function reveal(item) {
        let up = item
        while (up && up !== area.contentItem)
            up = up.parent
        if (!up || contentHeight <= height)
            return
        const top = item.mapToItem(area.contentItem, 0, 0).y - focusMargin
        const bottom = top + item.height + 2 * focusMargin
        if (top < contentY)
            contentY = Math.max(0, top)
        else if (bottom > contentY + height)
            contentY = Math.min(contentHeight - height, bottom - height)
    }

    Connections {
        target: area.Window.window
        function onActiveFocusItemChanged() {
            const item = area.Window.window.activeFocusItem
            if (item)
                area.reveal(item)
        }
    }

    T.ScrollIndicator.vertical: T.ScrollIndicator {
        id: indicator
        objectName: "scrollIndicator"
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        padding: 3
        contentItem: Rectangle {
            implicitWidth: 4
            implicitHeight: 24
            radius: 2
            color: ArenaTheme.muted
            // Always there while the page scrolls; stronger while it moves.
            visible: area.contentHeight > area.height + 0.5
            opacity: indicator.active ? 0.9 : 0.55
        }
    }
}
