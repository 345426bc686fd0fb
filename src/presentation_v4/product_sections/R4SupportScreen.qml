import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// "Обратная связь": one message to support; the page closes once the server has taken it.
R4DetailScaffold {
    id: page
    objectName: "supportScreen"
    property ProductClients clients: null
    readonly property SupportScreenState screenState: screen
    maxWidth: R4Layout.pageWidth

    appBar: R4TitleBar { title: "Обратная связь" }

    SupportScreenState {
        id: screen
        objectName: "supportState"
        clients: page.clients
        onSnack: function(text) { snack.show(text) }
        onSent: Navigator.pop()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 20
            y: 16
            width: parent.width - 40
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: "Мы на связи"
                font: ArenaTheme.font(26, 900, -0.3)
                color: ArenaTheme.headlineColor
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: "Расскажите, что произошло, или поделитесь идеей. Если вопрос об игре, укажите название турнира."
                font: ArenaTheme.font(15, 500)
                color: ArenaTheme.muted
                wrapMode: Text.WordWrap
                lineHeight: 1.3
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: 176
                radius: ArenaTheme.radiusSmall
                color: ArenaTheme.raisedSurface
                border.width: message.activeFocus ? ArenaTheme.fieldFocusedBorderWidth : ArenaTheme.fieldBorderWidth
                border.color: message.activeFocus ? ArenaTheme.primary : ArenaTheme.fieldBorder

                Text {
                    x: 15
                    y: 7
                    text: "Сообщение"
                    font: ArenaTheme.font(12, 500)
                    color: ArenaTheme.label
                }
                Flickable {
                    id: messageScroll
                    anchors.fill: parent
                    anchors.topMargin: 26
                    anchors.leftMargin: 15
                    anchors.rightMargin: 15
                    anchors.bottomMargin: 10
                    contentHeight: message.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    T.TextArea {
                        id: message
                        objectName: "supportMessage"
                        width: messageScroll.width
                        // Templates leave the size to the style.
                        implicitHeight: contentHeight + topPadding + bottomPadding
                        height: Math.max(implicitHeight, messageScroll.height)
                        padding: 0
                        wrapMode: TextEdit.Wrap
                        font: ArenaTheme.bodyLarge
                        color: ArenaTheme.text
                        selectionColor: ArenaTheme.primary
                        selectedTextColor: ArenaTheme.onPrimary
                        text: screen.message
                        onTextChanged: {
                            screen.message = text
                            // The limit is the state's: a longer paste is cut back at once.
                            if (text !== screen.message) {
                                const at = Math.min(cursorPosition, screen.message.length)
                                text = screen.message
                                cursorPosition = at
                            }
                        }
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y < messageScroll.contentY)
                                messageScroll.contentY = cursorRectangle.y
                            else if (cursorRectangle.y + cursorRectangle.height > messageScroll.contentY + messageScroll.height)
                                messageScroll.contentY = cursorRectangle.y + cursorRectangle.height - messageScroll.height
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.fillWidth: true
                    text: "Не указывайте пароли и платёжные данные"
                    font: ArenaTheme.font(12, 500)
                    color: ArenaTheme.muted
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "supportCounter"
                    text: screen.counterText
                    font: ArenaTheme.font(12, 600)
                    color: ArenaTheme.muted
                }
            }

            R4Action {
                objectName: "supportSend"
                Layout.fillWidth: true
                Layout.topMargin: 6
                icon: "send"
                label: screen.sendText
                active: !screen.sending
                onTriggered: screen.startSend()
            }
        }
    }

    ArenaSnackBar { id: snack; objectName: "supportSnack" }
}
