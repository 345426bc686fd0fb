import QtQuick
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The sheet that cannot be closed and collects the required consents. Player mode (no childName):
// laid over the product shell, which stays drawn and takes no input; the host handles accepted()
// (the documents count as accepted) and exit() (sign-out). Representative mode (childName and
// childId): a page of its own for a child; both signals close it. A back request is ignored.
FocusScope {
    id: gate
    objectName: "requiredLegalGate"
    property AuthController controller: null
    property string childId: ""
    property string childName: ""
    // A catalogue the host already loaded (a JS object); unset: the gate loads it.
    property var initialCatalog: undefined
    // Drawn behind the scrim without input; unset: a plain page of the backdrop.
    property Component background: null
    readonly property RequiredLegalGateState gateState: gateState
    signal accepted()
    signal exit()

    focus: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Back)
            event.accepted = true
    }

    LegalDocumentsSource {
        id: source
        controller: gate.controller
        childId: gate.childId
    }
    RequiredLegalGateState {
        id: gateState
        objectName: "requiredLegalGateState"
        source: source
        childName: gate.childName
        initialCatalog: gate.initialCatalog
        onAccepted: gate.accepted()
        onExitRequested: gate.exit()
    }

    Loader {
        objectName: "gateBackground"
        anchors.fill: parent
        enabled: false
        Accessible.ignored: true
        sourceComponent: gate.background !== null ? gate.background : placeholderBackground
    }
    Component {
        id: placeholderBackground
        R4DetailScaffold {
            appBar: Component { LegalTitleBar { title: "Вельмора" } }
            Text {
                x: 20
                y: 12
                text: "Ваш следующий турнир"
                font: ArenaTheme.headlineSmall
                color: ArenaTheme.headlineColor
            }
        }
    }

    Rectangle {
        objectName: "gateScrim"
        anchors.fill: parent
        color: ArenaTheme.flatBackdrop
        opacity: 0.72
    }
    // Holds back every pointer event from whatever lies beneath.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Item {
        id: sheet
        objectName: "gateSheet"
        width: Math.min(560, gate.width)
        height: gate.height * 0.91
        x: (gate.width - width) / 2
        y: gate.height - height + height * (1 - gateState.entrance)

        // Rounded top corners only: the lower rounding is pushed out of the clip.
        Item {
            anchors.fill: parent
            clip: true
            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: -32
                radius: 32
                color: ArenaTheme.sheetSurface
                border.width: ArenaTheme.highContrast ? 1.5 : 1
                border.color: ArenaTheme.highContrast ? "white" : ArenaTheme.line
            }
        }

        ArenaProgressBar {
            objectName: "gateProgress"
            visible: gateState.loadStatus === RequiredLegalGateState.Loading
            anchors.centerIn: parent
            width: 160
            indeterminate: true
        }

        R4State {
            objectName: "gateLoadFailed"
            visible: gateState.loadStatus === RequiredLegalGateState.Failed
            anchors.fill: parent
            icon: "cloud_off"
            title: "Не удалось загрузить документы"
            hasAction: true
            onActionTriggered: gateState.retry()
        }

        Flickable {
            objectName: "gateContent"
            visible: gateState.loadStatus === RequiredLegalGateState.Loaded
            anchors.fill: parent
            anchors.topMargin: 12
            contentHeight: content.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: content
                width: parent.width
                leftPadding: 28
                rightPadding: 28
                bottomPadding: 28
                spacing: 12
                readonly property real inner: width - leftPadding - rightPadding

                Rectangle {
                    width: 44
                    height: 5
                    radius: 3
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: ArenaTheme.muted
                }
                Image {
                    width: 90
                    height: 82
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: R4Layout.assetUrl("assets/production_visuals/flitbird_master.png")
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    Accessible.ignored: true
                }
                ArenaLabel {
                    objectName: "gateTitle"
                    width: content.inner
                    horizontalAlignment: Text.AlignHCenter
                    text: gateState.title
                    font: ArenaTheme.headlineSmall
                    color: ArenaTheme.headlineColor
                }
                ArenaLabel {
                    width: content.inner
                    horizontalAlignment: Text.AlignHCenter
                    text: gateState.subtitle
                    color: ArenaTheme.kitSecondaryText
                }
                ArenaLabel {
                    objectName: "gateUnavailable"
                    visible: !gateState.usable
                    width: content.inner
                    text: gateState.unavailableText
                    font: ArenaTheme.titleMedium
                    color: ArenaTheme.amber
                }
                ArenaLabel {
                    objectName: "gateIdentity"
                    visible: text !== ""
                    width: content.inner
                    text: gateState.identityLine
                    font: ArenaTheme.titleMedium
                    color: ArenaTheme.headlineColor
                }
                ArenaLabel {
                    objectName: "gateGuardianHint"
                    visible: gateState.guardianRequired
                    width: content.inner
                    text: gateState.guardianHint
                    color: ArenaTheme.amber
                }

                Repeater {
                    model: gateState.consentLines
                    delegate: Row {
                        id: line
                        required property int index
                        required property string code
                        required property string title
                        required property string detail
                        required property bool checked
                        required property bool boxEnabled
                        required property bool canOpen
                        objectName: "consent-" + code
                        width: content.inner
                        spacing: 4
                        ArenaCheckBox {
                            objectName: "consentBox-" + line.code
                            anchors.verticalCenter: parent.verticalCenter
                            // The state decides; the box only shows it.
                            checkable: false
                            checked: line.checked
                            enabled: line.boxEnabled
                            Accessible.name: line.title
                            onClicked: gateState.toggle(line.code)
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: line.width - 48
                            Text {
                                objectName: "consentLink-" + line.code
                                width: parent.width
                                readonly property string plainText: line.title
                                // The line's own constant title, underlined as a link.
                                text: "<u>" + line.title + "</u>"
                                textFormat: Text.StyledText
                                font: ArenaTheme.bodyLarge
                                color: ArenaTheme.text
                                wrapMode: Text.WordWrap
                                Accessible.role: Accessible.Link
                                Accessible.name: plainText
                                TapHandler {
                                    enabled: line.canOpen
                                    onTapped: gateState.openDocument(line.index)
                                }
                                HoverHandler { cursorShape: line.canOpen ? Qt.PointingHandCursor : Qt.ArrowCursor }
                            }
                            ArenaLabel {
                                visible: line.detail !== ""
                                width: parent.width
                                text: line.detail
                                font: ArenaTheme.bodySmall
                                color: ArenaTheme.kitSecondaryText
                            }
                        }
                    }
                }

                Column {
                    objectName: "gateParticipation"
                    visible: gateState.participationShown
                    width: content.inner
                    spacing: 8
                    ArenaDivider { width: parent.width }
                    Row {
                        width: parent.width
                        spacing: 8
                        ArenaCheckBox {
                            objectName: "participationBox"
                            width: parent.width - readPolicy.width - 8
                            text: "Разрешаю ребёнку участвовать"
                            checkable: false
                            checked: gateState.participationChecked
                            enabled: gateState.participationEnabled
                            onClicked: gateState.setParticipationTicked(!gateState.participationChecked)
                        }
                        ArenaButton {
                            id: readPolicy
                            objectName: "participationPolicy"
                            anchors.verticalCenter: parent.verticalCenter
                            outlined: true
                            text: "Читать"
                            onClicked: gateState.openPolicy()
                        }
                    }
                    ArenaDivider { width: parent.width }
                    ArenaCheckBox {
                        objectName: "photoBox"
                        width: parent.width
                        text: "Разрешаю личное фото"
                        checkable: false
                        checked: gateState.photoChecked
                        enabled: gateState.photoEnabled
                        onClicked: gateState.setPhotoTicked(!gateState.photoChecked)
                    }
                    ArenaLabel {
                        leftPadding: 40
                        width: parent.width
                        text: "Необязательно · готовые аватары доступны всем"
                        font: ArenaTheme.bodySmall
                        color: ArenaTheme.kitSecondaryText
                    }
                }

                ArenaLabel {
                    objectName: "gateMessage"
                    visible: text !== ""
                    width: content.inner
                    text: gateState.message
                    color: ArenaTheme.error
                    font: ArenaTheme.font(13, 600)
                    Accessible.role: Accessible.AlertMessage
                }

                R4Action {
                    objectName: "gateAccept"
                    width: content.inner
                    label: gateState.acceptText
                    icon: "check"
                    active: gateState.acceptEnabled
                    onTriggered: gateState.submit()
                }
                ArenaButton {
                    objectName: "gateRevoke"
                    visible: gateState.revokeShown
                    width: content.inner
                    outlined: true
                    text: "Отозвать разрешение на участие и фото"
                    enabled: gateState.actionsEnabled
                    onClicked: revokeQuestion.open()
                }
                ArenaButton {
                    objectName: "gateRefresh"
                    width: content.inner
                    outlined: true
                    iconName: "refresh"
                    text: "Обновить статус"
                    enabled: gateState.actionsEnabled
                    onClicked: gateState.refresh()
                }
                ArenaButton {
                    objectName: "gateExit"
                    width: content.inner
                    outlined: true
                    iconName: gateState.representative ? "arrow_back" : "logout"
                    text: gateState.exitText
                    enabled: gateState.actionsEnabled
                    onClicked: gateState.leave()
                }
            }
        }
    }

    LegalQuestionDialog {
        id: revokeQuestion
        objectName: "revokeQuestion"
        parent: gate
        title: "Отозвать разрешение?"
        message: "Ваше разрешение на новые участия и личное фото перестанет действовать. Результаты сохранятся."
        noLabel: "Назад"
        yesLabel: "Отозвать"
        onAnswered: (yes) => { if (yes) gateState.revoke() }
    }

    Loader {
        objectName: "gateDocument"
        anchors.fill: parent
        active: gateState.openedPage.title !== undefined
        onLoaded: (item as Item).forceActiveFocus()
        onActiveChanged: if (!active) gate.forceActiveFocus()
        sourceComponent: LegalDocumentPage {
            barTitle: gateState.openedPage.title || ""
            version: gateState.openedPage.version || ""
            text: gateState.openedPage.text || ""
            onCloseRequested: gateState.closePage()
        }
    }
}
