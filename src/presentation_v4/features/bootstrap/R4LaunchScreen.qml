import QtQuick
import Velmora

// The first page: the bird, the wordmark and the preparing line, while the version check runs.
R4Background {
    id: root
    objectName: "launchScreen"

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 28
        anchors.rightMargin: 28

        readonly property real fixedHeight: bird.height + 20 + wordmark.height + 8 + tagline.height + 28
                                            + slogan.height + bar.height + 16 + preparing.height + version.height + 20
        readonly property real free: Math.max(0, height - fixedHeight)

        Column {
            width: parent.width
            Item { width: 1; height: content.free * 2 / 5 }
            R4RoundPicture {
                id: bird
                objectName: "launchBird"
                anchors.horizontalCenter: parent.horizontalCenter
                width: R4Layout.launchBirdWidth(content.width)
                height: content.height * 0.3
                asset: R4Layout.birdPicture
                round: false
                fit: true
            }
            Item { width: 1; height: 20 }
            Text {
                id: wordmark
                anchors.horizontalCenter: parent.horizontalCenter
                text: "ВЕЛЬМОРА"
                font: ArenaTheme.launchTextFont(ArenaTheme.LaunchWordmark)
                color: ArenaTheme.headlineColor
                // Scaled down, never up, to fit the width.
                scale: Math.min(1, content.width / Math.max(1, implicitWidth))
                height: implicitHeight * scale
                verticalAlignment: Text.AlignVCenter
            }
            Item { width: 1; height: 8 }
            Text {
                id: tagline
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "И Н Т Е Л Л Е К Т У А Л Ь Н Ы Е   И Г Р Ы"
                font: ArenaTheme.launchTextFont(ArenaTheme.LaunchTagline)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: 28 }
            Text {
                id: slogan
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Интеллект. Скорость. Точность."
                font: ArenaTheme.launchTextFont(ArenaTheme.LaunchSlogan)
                color: ArenaTheme.kitSecondaryText
                wrapMode: Text.WordWrap
            }
            Item { width: 1; height: content.free * 2 / 5 }
            Item {
                id: bar
                width: parent.width
                height: 4
                // A soft mint glow drawn as widening translucent pills.
                Repeater {
                    model: 6
                    Rectangle {
                        required property int index
                        anchors.centerIn: parent
                        width: parent.width + (index + 1) * 4
                        height: 4 + (index + 1) * 4
                        radius: height / 2
                        color: ArenaTheme.withAlpha(ArenaTheme.primary, 0.042)
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 99
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: R4Layout.launchBarColors[0] }
                        GradientStop { position: 0.25; color: R4Layout.launchBarColors[1] }
                        GradientStop { position: 0.5; color: R4Layout.launchBarColors[2] }
                        GradientStop { position: 0.75; color: R4Layout.launchBarColors[3] }
                        GradientStop { position: 1; color: R4Layout.launchBarColors[4] }
                    }
                }
            }
            Item { width: 1; height: 16 }
            Text {
                id: preparing
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Подготовка платформы…"
                font: ArenaTheme.launchTextFont(ArenaTheme.LaunchPreparing)
                color: ArenaTheme.kitSecondaryText
            }
            Item { width: 1; height: content.free / 5 }
            Text {
                id: version
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Версия 1.1.0"
                font: ArenaTheme.launchTextFont(ArenaTheme.LaunchVersion)
                color: ArenaTheme.muted
            }
        }
    }
}
