pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// "Выберите аватар": the catalogue avatars in a grid, the current one marked. Answers the tapped
// tile's key; the close button and any other way of closing answer nothing.
ArenaSheet {
    id: sheet
    objectName: "avatarPickerSheet"
    property string currentKey
    signal answered(var value)

    height: parent ? parent.height * 0.7 : 560

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: "Выберите аватар"
                font: ArenaTheme.font(20, 800)
                color: ArenaTheme.headlineColor
            }
            R4RoundIcon {
                id: closeButton
                objectName: "avatarPickerClose"
                icon: "close"
                onTriggered: sheet.close()
                HoverHandler { id: closeHover }
                ArenaToolTip { visible: closeHover.hovered; text: "Закрыть выбор аватара" }
            }
        }
        ArenaLabel {
            Layout.fillWidth: true
            text: "Выбор появится в анкете. Для применения нажмите «Сохранить»."
            font: ArenaTheme.bodySmall
            color: ArenaTheme.bodySmallColor
        }
        GridView {
            id: grid
            objectName: "avatarPickerGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 4
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            readonly property int gap: 12
            readonly property int columns: Math.max(1, Math.ceil((width + gap) / (140 + gap)))
            cellWidth: width / columns
            cellHeight: (cellWidth - gap) / 0.85 + gap
            model: ProfileAvatarCatalog.options

            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                readonly property bool current: modelData.key === sheet.currentKey
                width: grid.cellWidth
                height: grid.cellHeight

                T.AbstractButton {
                    id: tile
                    objectName: "avatarTile_" + cell.modelData.key
                    width: grid.cellWidth - grid.gap
                    height: grid.cellHeight - grid.gap
                    onClicked: sheet.answered(cell.modelData.key)
                    Accessible.role: Accessible.Button
                    Accessible.name: "Аватар " + cell.modelData.label
                    Accessible.selected: cell.current

                    background: Rectangle {
                        radius: ArenaTheme.radiusSmall
                        color: cell.current ? Qt.rgba(ArenaTheme.primary.r, ArenaTheme.primary.g, ArenaTheme.primary.b, 0.14)
                                            : (tile.hovered ? ArenaTheme.raisedSurface : "transparent")
                        border.width: cell.current ? 2 : 1
                        border.color: cell.current ? ArenaTheme.primary : ArenaTheme.line
                    }
                    contentItem: ColumnLayout {
                        spacing: 8
                        R4PlayerAvatar {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 10
                            seed: cell.index
                            size: 76
                            avatarKey: cell.modelData.key
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.leftMargin: 6
                            Layout.rightMargin: 6
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData.label
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: ArenaTheme.font(13, cell.current ? 800 : 600)
                            color: cell.current ? ArenaTheme.primary : ArenaTheme.text
                        }
                        Item { Layout.fillHeight: true }
                    }
                    Rectangle {
                        visible: cell.current
                        width: 24
                        height: 24
                        radius: 12
                        x: parent.width - width - 8
                        y: 8
                        color: ArenaTheme.primary
                        ArenaIcon { anchors.centerIn: parent; name: "check"; size: 16; color: ArenaTheme.onPrimary }
                    }
                }
            }
        }
    }
}
