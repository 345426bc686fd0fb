import QtQuick
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The page "Турнир" of one tournament: its facts, the one main action and the enrolment. Opened
// with the session controller, a TournamentApi and the tournament's id; everything it shows and
// does is decided by its state.
R4DetailScaffold {
    id: root
    objectName: "tournamentDetail"
    required property AuthController controller
    required property TournamentApi tournamentApi
    required property string tournamentId
    readonly property alias detail: detail
    readonly property bool tall: height >= 700
    maxWidth: 920

    TournamentDetailState {
        id: detail
        objectName: "tournamentDetailState"
        controller: root.controller
        tournamentApi: root.tournamentApi
        tournamentId: root.tournamentId
        onNotice: function(text) { snackBar.show(text) }
        onPromoRequested: promoSheet.open()
    }

    appBar: Component {
        R4TitleBar {
            title: "Турнир"
            actions: [R4FavoriteButton { objectName: "detailFavorite"; tournamentId: root.tournamentId }]
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: detail.load.shown === LoadState.Ready ? body : panel
    }

    Component {
        id: panel
        R4State {
            objectName: "detailState"
            readonly property bool failed: detail.load.shown === LoadState.Failed
            icon: failed ? "cloud_off" : "emoji_events"
            title: failed ? "Не удалось открыть турнир" : "Загружаем турнир"
            message: failed ? "Турнир может быть недоступен. Попробуйте ещё раз или вернитесь в каталог." : ""
            load: detail.load
        }
    }

    Component {
        id: body
        Flickable {
            id: scroller
            objectName: "detailBody"
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: Math.min(scroller.width - 32, 640)
                x: (scroller.width - width) / 2
                y: Math.max(0, (scroller.contentHeight - implicitHeight) / 2)
                topPadding: 12
                bottomPadding: 24
                spacing: 14

                R4Badge {
                    objectName: "detailStatus"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "emoji_events"
                    label: detail.statusText
                    tint: ArenaTheme.amber
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16
                    Image {
                        objectName: "detailTrophy"
                        width: 80
                        height: root.tall ? 96 : 64
                        fillMode: Image.PreserveAspectFit
                        source: detail.trophy !== "" ? R4Layout.assetUrl(detail.trophy) : ""
                        visible: detail.trophy !== ""
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "detailTitle"
                        width: Math.min(implicitWidth, column.width - 96)
                        anchors.verticalCenter: parent.verticalCenter
                        text: detail.title
                        font: ArenaTheme.font(23, 800)
                        lineHeight: 1.15
                        color: ArenaTheme.headlineColor
                        wrapMode: Text.WordWrap
                    }
                }

                Text {
                    objectName: "detailAccess"
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: detail.accessLine
                    font: ArenaTheme.font(14, 600)
                    color: ArenaTheme.primary
                }

                Text {
                    objectName: "detailAuthor"
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: detail.authorLine
                    font: ArenaTheme.font(14, 700)
                    color: R4Layout.authorGold
                }

                ArenaButton {
                    objectName: "detailDescription"
                    visible: detail.description !== ""
                    anchors.horizontalCenter: parent.horizontalCenter
                    outlined: true
                    background: null
                    text: "Описание турнира"
                    onClicked: descriptionDialog.open()
                }

                R4Card {
                    objectName: "detailFacts"
                    width: parent.width
                    borderColor: ArenaTheme.sky
                    insets: 18

                    Column {
                        width: parent.width
                        spacing: 14
                        Repeater {
                            model: [[0, 1], [2, 3], [4, 5], [-1], [6, 7]]
                            Item {
                                required property var modelData
                                width: parent.width
                                height: modelData[0] < 0 ? 1 : factRow.implicitHeight
                                ArenaDivider { anchors.fill: parent; visible: modelData[0] < 0 }
                                Row {
                                    id: factRow
                                    visible: modelData[0] >= 0
                                    width: parent.width
                                    Repeater {
                                        model: modelData[0] >= 0 ? modelData : []
                                        Column {
                                            required property int modelData
                                            readonly property var fact: detail.facts[modelData]
                                            width: factRow.width / 2
                                            spacing: 4
                                            Row {
                                                spacing: 6
                                                ArenaIcon { name: fact.icon; size: 16; color: ArenaTheme.kitSecondaryText }
                                                Text {
                                                    text: fact.label
                                                    font: ArenaTheme.font(11, 500)
                                                    color: ArenaTheme.kitSecondaryText
                                                }
                                            }
                                            Text {
                                                objectName: "fact_" + modelData
                                                width: parent.width - 8
                                                text: fact.value
                                                font: ArenaTheme.font(14, 600)
                                                color: R4Layout.lightLabel
                                                elide: Text.ElideRight
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Rectangle {
                            objectName: "detailProgress"
                            width: parent.width
                            height: 5
                            radius: 2.5
                            color: ArenaTheme.line
                            Rectangle {
                                width: parent.width * detail.progress
                                height: parent.height
                                radius: parent.radius
                                color: ArenaTheme.primary
                            }
                        }
                    }
                }

                ArenaButton {
                    objectName: "detailRules"
                    anchors.horizontalCenter: parent.horizontalCenter
                    outlined: true
                    background: null
                    iconName: "description"
                    text: "Правила турнира"
                    onClicked: detail.openRules()
                }

                R4Action {
                    objectName: "detailMain"
                    visible: detail.showsMain
                    width: parent.width
                    label: detail.mainLabel
                    icon: detail.mainIcon
                    energetic: detail.mainEnergetic
                    large: detail.mainLarge
                    active: detail.mainEnabled
                    onTriggered: detail.activateMain()
                }

                R4Action {
                    objectName: "detailSubscription"
                    visible: detail.offersSubscription
                    width: parent.width
                    large: true
                    label: "Оформить абонемент · 500 ₽/мес."
                    icon: "workspace_premium"
                    active: !detail.busy
                    onTriggered: detail.openSubscription()
                }

                ArenaButton {
                    objectName: "detailPromoOutlined"
                    visible: detail.offersPromo && detail.offersSubscription
                    width: parent.width
                    height: 48
                    outlined: true
                    iconName: "confirmation_number"
                    text: "Ввести промокод"
                    enabled: !detail.busy
                    onClicked: detail.enterPromo()
                }

                R4Action {
                    objectName: "detailPromo"
                    visible: detail.offersPromo && !detail.offersSubscription
                    width: parent.width
                    label: "Ввести промокод"
                    icon: "confirmation_number"
                    active: !detail.busy
                    onTriggered: detail.enterPromo()
                }

                ArenaButton {
                    objectName: "detailSpectator"
                    visible: detail.spectatorEnabled
                    width: parent.width
                    outlined: true
                    iconName: "visibility"
                    text: "Смотреть турнир"
                    onClicked: detail.openSpectator()
                }

                Text {
                    objectName: "detailExplanation"
                    visible: detail.explanationVisible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: detail.explanation
                    font: ArenaTheme.font(13, 500)
                    color: ArenaTheme.kitSecondaryText
                }
            }
        }
    }

    ArenaDialog {
        id: descriptionDialog
        objectName: "descriptionDialog"
        title: "О турнире"
        // Made at once rather than deferred: its parts are reached by id.
        contentItem: Flickable { // qmllint disable deferred-property-id
            implicitHeight: Math.min(descriptionText.implicitHeight, 360)
            contentHeight: descriptionText.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ArenaLabel {
                id: descriptionText
                width: parent.width
                text: detail.description
                color: ArenaTheme.highContrast ? "white" : ArenaTheme.label
                lineHeightFactor: 1.4
            }
        }
        footer: Item {
            implicitHeight: 72
            ArenaButton {
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                text: "Понятно"
                onClicked: descriptionDialog.close()
            }
        }
    }

    TournamentPromoSheet {
        id: promoSheet
        detail: detail
    }

    ArenaSnackBar { id: snackBar; objectName: "detailSnackBar" }
}
