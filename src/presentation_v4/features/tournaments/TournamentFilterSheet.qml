pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// The catalogue's filter sheet: opens at 82 % of the window's height and can be dragged by its
// grip between 60 % and 94 %. Everything it shows comes from its state; opened by
// showR4TournamentFilters.
T.Popup {
    id: sheet
    objectName: "tournamentFilterSheet"
    required property TournamentFilterSheetState sheetState
    property real fraction: 0.82

    component FilterTitle: Text {
        topPadding: 20
        bottomPadding: 10
        font: ArenaTheme.font(17, 800)
        color: ArenaTheme.headlineColor
    }
    component ChoiceWrap: Flow {
        id: wrap
        property string selected
        property var choices: []
        property string namePrefix
        signal chosen(string key)
        width: parent ? parent.width : 0
        spacing: 8
        Repeater {
            model: wrap.choices
            ArenaChip {
                required property var modelData
                objectName: wrap.namePrefix + modelData.key
                text: modelData.label
                checked: modelData.key === wrap.selected
                onClicked: { checked = Qt.binding(function() { return modelData.key === wrap.selected }); wrap.chosen(modelData.key) }
            }
        }
    }

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    x: 0
    width: parent ? parent.width : 0
    height: parent ? Math.round(parent.height * fraction) : 0
    y: parent ? parent.height - height : 0
    padding: 0
    onClosed: sheetState.dismissed()

    Connections {
        target: sheet.sheetState
        function onFinished() { sheet.close() }
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ArenaWindowMedia.disableAnimations ? 0 : 200 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: ArenaWindowMedia.disableAnimations ? 0 : 160 }
    }

    T.Overlay.modal: Rectangle { color: "#B3000000" }

    background: Item {
        clip: true
        // Rounded at the top only: the lower corners stand below the window's edge.
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -30
            radius: 30
            color: ArenaTheme.sky
        }
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1.5
            anchors.bottomMargin: -30
            radius: 30
            color: R4Layout.filterSheetPanel
        }
    }

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: Flickable { // qmllint disable deferred-property-id
        id: scroller
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 12 + 28
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 22
            y: 12
            width: scroller.width - 44

            Item {
                id: grip
                objectName: "filterSheetGrip"
                width: parent.width
                height: 24
                Rectangle {
                    anchors.centerIn: parent
                    width: 76
                    height: 13
                    radius: height / 2
                    color: ArenaTheme.primary
                    opacity: 0.18
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 64
                    height: 5
                    radius: height / 2
                    color: ArenaTheme.primary
                }
                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    property real startFraction: sheet.fraction
                    onActiveChanged: if (active) startFraction = sheet.fraction
                    onTranslationChanged: {
                        if (!active || !sheet.parent)
                            return
                        const wanted = startFraction - translation.y / sheet.parent.height
                        sheet.fraction = Math.max(0.6, Math.min(0.94, wanted))
                    }
                }
            }

            RowLayout {
                width: parent.width
                Text {
                    Layout.fillWidth: true
                    text: "Фильтры"
                    font: ArenaTheme.font(27, 800)
                    color: ArenaTheme.headlineColor
                }
                ArenaButton {
                    objectName: "filterReset"
                    outlined: true
                    text: "Сбросить"
                    onClicked: sheet.sheetState.reset()
                }
            }

            FilterTitle { text: "Дата" }
            ChoiceWrap {
                namePrefix: "periodChip_"
                selected: sheet.sheetState.period
                choices: sheet.sheetState.periodChoices
                onChosen: function(key) { sheet.sheetState.period = key }
            }

            FilterTitle { text: "Лига" }
            ChoiceWrap {
                namePrefix: "leagueChip_"
                selected: sheet.sheetState.league
                choices: sheet.sheetState.leagueChoices
                onChosen: function(key) { sheet.sheetState.league = key }
            }

            FilterTitle { text: "Формат" }
            ChoiceWrap {
                namePrefix: "formatChip_"
                selected: sheet.sheetState.format
                choices: sheet.sheetState.formatChoices
                onChosen: function(key) { sheet.sheetState.format = key }
            }

            Item { width: 1; height: 16 }
            ArenaSwitch {
                objectName: "availableOnlySwitch"
                width: parent.width
                text: "Только доступные мне"
                checked: sheet.sheetState.availableOnly
                onToggled: sheet.sheetState.availableOnly = checked
            }

            FilterTitle { text: "Количество вопросов" }
            RowLayout {
                width: parent.width
                spacing: 12
                Text {
                    objectName: "questionsLow"
                    Layout.preferredWidth: 28
                    text: Math.round(sheet.sheetState.lowQuestions)
                    font: ArenaTheme.font(15, 700)
                    color: ArenaTheme.text
                    horizontalAlignment: Text.AlignRight
                }
                T.RangeSlider {
                    id: range
                    objectName: "questionsRange"
                    Layout.fillWidth: true
                    implicitHeight: 40
                    padding: 10
                    from: 0
                    to: 80
                    stepSize: 10
                    snapMode: T.RangeSlider.SnapAlways
                    first.value: sheet.sheetState.lowQuestions
                    second.value: sheet.sheetState.highQuestions
                    first.onMoved: sheet.sheetState.setQuestions(first.value, second.value)
                    second.onMoved: sheet.sheetState.setQuestions(first.value, second.value)

                    background: Rectangle {
                        x: range.leftPadding
                        y: range.topPadding + range.availableHeight / 2 - height / 2
                        width: range.availableWidth
                        height: 6
                        radius: 3
                        color: ArenaTheme.raisedSurface
                        Rectangle {
                            x: range.first.visualPosition * parent.width
                            width: (range.second.visualPosition - range.first.visualPosition) * parent.width
                            height: parent.height
                            radius: 3
                            color: ArenaTheme.primary
                        }
                    }
                    first.handle: Rectangle {
                        x: range.leftPadding + range.first.visualPosition * (range.availableWidth - width)
                        y: range.topPadding + range.availableHeight / 2 - height / 2
                        width: 22
                        height: 22
                        radius: 11
                        color: ArenaTheme.primary
                        border.width: range.first.pressed ? 3 : 0
                        border.color: ArenaTheme.onPrimary
                    }
                    second.handle: Rectangle {
                        x: range.leftPadding + range.second.visualPosition * (range.availableWidth - width)
                        y: range.topPadding + range.availableHeight / 2 - height / 2
                        width: 22
                        height: 22
                        radius: 11
                        color: ArenaTheme.primary
                        border.width: range.second.pressed ? 3 : 0
                        border.color: ArenaTheme.onPrimary
                    }
                }
                Text {
                    objectName: "questionsHigh"
                    Layout.preferredWidth: 28
                    text: Math.round(sheet.sheetState.highQuestions)
                    font: ArenaTheme.font(15, 700)
                    color: ArenaTheme.text
                }
            }

            Item { width: 1; height: 24 }
            R4Action {
                objectName: "filterApply"
                width: parent.width
                label: "Показать турниры"
                icon: "tune"
                onTriggered: sheet.sheetState.apply()
            }
        }
    }
    // qmllint enable deferred-property-id
}
