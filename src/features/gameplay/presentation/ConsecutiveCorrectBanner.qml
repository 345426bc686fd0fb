import QtQuick
import Velmora

// The banner of the quick-choice mode: tells that a streak of right answers earns a bonus.
// Shown by the live game page through GamePresentationRegistry, never placed directly.
Rectangle {
    id: banner
    objectName: "consecutiveCorrectBanner"
    implicitWidth: label.implicitWidth + 28
    implicitHeight: label.implicitHeight + 20
    radius: 12
    color: Qt.rgba(ArenaTheme.violet.r, ArenaTheme.violet.g, ArenaTheme.violet.b, 0.14)
    border.width: 1
    border.color: ArenaTheme.violet
    Accessible.role: Accessible.StaticText
    Accessible.name: "Локальная механика игрового режима"

    ArenaLabel {
        id: label
        objectName: "consecutiveCorrectBannerText"
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        verticalAlignment: Text.AlignVCenter
        text: "Бонус за серию правильных ответов активен"
        font: ArenaTheme.font(13, 700)
        color: ArenaTheme.text
        Accessible.ignored: true
    }
}
