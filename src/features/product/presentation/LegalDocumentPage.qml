import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// One document's text over the legal screen that opened it: the title bar, an optional heading,
// the revision and the selectable text, optionally a button back. Closes through closeRequested.
FocusScope {
    id: page
    objectName: "legalDocumentPage"
    property string barTitle
    property string heading
    property string version
    property string text
    property string returnLabel
    signal closeRequested()

    focus: true
    Keys.onEscapePressed: page.closeRequested()
    Keys.onBackPressed: page.closeRequested()
    // Nothing beneath the page takes the pointer while it is open.
    MouseArea { anchors.fill: parent; hoverEnabled: true; acceptedButtons: Qt.AllButtons; onWheel: (wheel) => wheel.accepted = true }

    R4DetailScaffold {
        anchors.fill: parent
        appBar: Component {
            LegalTitleBar { title: page.barTitle; hasBack: true; onBackRequested: page.closeRequested() }
        }

        Flickable {
            objectName: "legalDocumentBody"
            anchors.fill: parent
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: parent.width
                leftPadding: 20
                rightPadding: 20
                topPadding: 8
                bottomPadding: 32
                spacing: 12
                readonly property real inner: width - leftPadding - rightPadding

                ArenaLabel {
                    objectName: "legalDocumentHeading"
                    visible: page.heading !== ""
                    width: column.inner
                    text: page.heading
                    font: ArenaTheme.headlineSmall
                    color: ArenaTheme.headlineColor
                }
                ArenaLabel {
                    objectName: "legalDocumentVersion"
                    width: column.inner
                    text: page.version
                    font: ArenaTheme.labelLarge
                    color: ArenaTheme.kitSecondaryText
                }
                TextEdit {
                    objectName: "legalDocumentText"
                    width: column.inner
                    text: page.text
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: ArenaTheme.bodyLarge
                    color: ArenaTheme.bodyColor
                    selectionColor: ArenaTheme.primary
                    selectedTextColor: ArenaTheme.onPrimary
                }
                Item { width: 1; height: 8; visible: page.returnLabel !== "" }
                ArenaButton {
                    objectName: "legalDocumentReturn"
                    visible: page.returnLabel !== ""
                    outlined: true
                    iconName: "arrow_back"
                    text: page.returnLabel
                    onClicked: page.closeRequested()
                }
            }
        }
    }
}
