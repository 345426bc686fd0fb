import QtQuick
import Velmora

// One leaderboard row: place, avatar, name with city (and "Вы"), total.
Item {
    id: root
    required property string place
    required property string name
    required property string detail
    required property string total
    required property string avatarKey
    required property bool own
    required property int tone
    readonly property color toneColor: tone === RatingRowsModel.Gold ? ArenaTheme.amber
                                      : tone === RatingRowsModel.Own ? ArenaTheme.primary : ArenaTheme.kitSecondaryText

    implicitHeight: 58

    Row {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        Text {
            width: 28
            anchors.verticalCenter: parent.verticalCenter
            text: root.place
            font: ArenaTheme.font(15, 800)
            color: root.toneColor
        }
        R4PlayerAvatar {
            anchors.verticalCenter: parent.verticalCenter
            seed: 0
            size: 38
            avatarKey: root.avatarKey
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - 38 - 54 - 30
            Text {
                width: parent.width
                text: root.name
                font: ArenaTheme.font(15, 700)
                color: ArenaTheme.text
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                Text {
                    visible: root.detail !== ""
                    text: root.detail
                    font: ArenaTheme.font(12, 500)
                    color: ArenaTheme.muted
                }
                Text {
                    objectName: "ownMark"
                    visible: root.own
                    text: "Вы"
                    font: ArenaTheme.font(12, 700)
                    color: ArenaTheme.primary
                }
            }
        }
        Text {
            width: 54
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: root.total
            font: ArenaTheme.font(15, 800)
            color: root.toneColor
        }
    }
}
