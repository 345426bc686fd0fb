import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The profile's header: the avatar (a button that opens the photo choice), the name, the city and
// the league line, the edit button, and the rating and tournament count.
R4Card {
    id: header
    property string avatarKey
    property string name
    property string leagueLine
    property string rating
    property string tournaments
    property string city
    signal avatarRequested()
    signal editRequested()

    ColumnLayout {
        width: parent.width
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            T.AbstractButton {
                id: avatarButton
                objectName: "profileAvatar"
                implicitWidth: 60
                implicitHeight: 60
                onClicked: header.avatarRequested()
                Accessible.role: Accessible.Button
                Accessible.name: "Изменить фото профиля"
                background: Rectangle {
                    radius: 30
                    color: ArenaTheme.primary
                    opacity: avatarButton.hovered ? 0.12 : 0
                }
                R4Avatar { anchors.fill: parent; size: 60; avatarKey: header.avatarKey }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "profileName"
                    Layout.fillWidth: true
                    text: header.name
                    font: ArenaTheme.font(22, 800)
                    color: ArenaTheme.headlineColor
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "profileCity"
                    Layout.fillWidth: true
                    visible: header.city !== ""
                    text: header.city
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.muted
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "profileLeagueLine"
                    Layout.fillWidth: true
                    text: header.leagueLine
                    font: ArenaTheme.font(14, 800)
                    color: ArenaTheme.primary
                    elide: Text.ElideRight
                }
            }

            R4RoundIcon {
                id: editButton
                objectName: "profileEdit"
                icon: "edit"
                onTriggered: header.editRequested()
                HoverHandler { id: editHover }
                ArenaToolTip { visible: editHover.hovered; text: "Редактировать профиль" }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: [{ value: header.rating, caption: "Рейтинг", name: "profileRating" },
                        { value: header.tournaments, caption: "Турниров", name: "profileTournaments" }]
                Rectangle {
                    id: figure
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 72
                    radius: ArenaTheme.radiusSmall
                    color: ArenaTheme.raisedSurface
                    border.width: 1
                    border.color: ArenaTheme.line
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Text {
                            objectName: figure.modelData.name
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: figure.modelData.value
                            font: ArenaTheme.font(22, 900)
                            color: ArenaTheme.text
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: figure.modelData.caption
                            font: ArenaTheme.font(12, 600)
                            color: ArenaTheme.muted
                        }
                    }
                }
            }
        }
    }
}
