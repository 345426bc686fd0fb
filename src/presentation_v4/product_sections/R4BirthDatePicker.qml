import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora

// Components here are made by a Loader, which in Qt 6.4 refuses bound components; they reach
// this file's ids, which the lint cannot tell.
// qmllint disable unqualified

// The date picker of the birth date: a Russian month calendar from Monday between the first and
// the last date, opened on the initial date, with a typed "ДД.ММ.ГГГГ" field. Answers the chosen
// date as "YYYY-MM-DD"; "Отмена" and any other way of closing answer nothing.
ArenaDialog {
    id: dialog
    objectName: "birthDatePicker"
    property alias firstDate: picker.firstDate
    property alias lastDate: picker.lastDate
    property alias initialDate: picker.initialDate
    signal answered(var value)

    title: "Дата рождения"
    width: Math.min(420, parent ? parent.width - 48 : 420)
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    R4DatePickerState { id: picker }

    // Made at once rather than deferred: its parts are reached by id.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 12

        ArenaTextField {
            id: typed
            objectName: "birthDateTyped"
            Layout.fillWidth: true
            label: "Дата рождения"
            placeholderText: "ДД.ММ.ГГГГ"
            iconName: "edit_calendar"
            inputMethodHints: Qt.ImhDate
            maximumLength: 10
            errorText: picker.typedError
            text: picker.selectedText
            onEditingFinished: if (text !== picker.selectedText) picker.type(text)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            R4RoundIcon {
                objectName: "birthDateBack"
                icon: "chevron_left"
                active: picker.canGoBack
                onTriggered: picker.goBack()
            }
            ArenaComboBox {
                objectName: "birthDateMonth"
                Layout.fillWidth: true
                // The lint reads the state's lists as C++ lists, not script arrays.
                model: picker.monthNames.map(function(name, i) { return { value: i + 1, text: name } }) // qmllint disable type
                currentIndex: picker.shownMonth - 1
                onActivated: function(index) { picker.showMonth(picker.shownYear, index + 1) }
            }
            ArenaComboBox {
                objectName: "birthDateYear"
                Layout.preferredWidth: 116
                model: picker.years.map(function(year) { return { value: year, text: String(year) } }) // qmllint disable type
                currentIndex: picker.years.indexOf(picker.shownYear) // qmllint disable type
                onActivated: function(index) { picker.showMonth(picker.years[index], picker.shownMonth) }
            }
            R4RoundIcon {
                objectName: "birthDateForward"
                icon: "chevron_right"
                active: picker.canGoForward
                onTriggered: picker.goForward()
            }
        }

        // A plain grid: Qt 6.4's layouts can keep a pointer to a cell the Repeater has deleted.
        Grid {
            id: grid
            objectName: "birthDateGrid"
            readonly property real cellWidth: (width - 6 * columnSpacing) / 7
            Layout.fillWidth: true
            columns: 7
            rowSpacing: 2
            columnSpacing: 2

            Repeater {
                model: picker.weekdays
                Text {
                    required property string modelData
                    width: grid.cellWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font: ArenaTheme.font(12, 700)
                    color: ArenaTheme.muted
                }
            }
            Repeater {
                model: picker.cells
                T.AbstractButton {
                    id: day
                    required property var modelData
                    readonly property bool selected: modelData.selected === true
                    objectName: modelData.day > 0 ? "birthDay_" + modelData.date : ""
                    width: grid.cellWidth
                    implicitHeight: 40
                    // A blank cell keeps its place in the grid.
                    opacity: modelData.day > 0 ? 1 : 0
                    enabled: modelData.enabled === true
                    onClicked: picker.select(modelData.date)
                    Accessible.role: Accessible.Button
                    Accessible.name: String(modelData.day)
                    Accessible.selected: selected

                    background: Rectangle {
                        radius: 20
                        color: day.selected ? ArenaTheme.primary : (day.hovered ? ArenaTheme.raisedSurface : "transparent")
                    }
                    contentItem: Text {
                        text: day.modelData.day > 0 ? String(day.modelData.day) : ""
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: ArenaTheme.font(14, day.selected ? 800 : 500)
                        color: day.selected ? ArenaTheme.onPrimary : (day.enabled ? ArenaTheme.text : ArenaTheme.muted)
                        opacity: day.enabled ? 1 : 0.45
                    }
                }
            }
        }
    }

    footer: Row {
        spacing: 10
        layoutDirection: Qt.RightToLeft
        padding: 24
        topPadding: 8
        ArenaButton {
            objectName: "birthDateConfirm"
            text: "Выбрать"
            enabled: picker.selectedDate !== ""
            onClicked: dialog.answered(picker.selectedDate)
        }
        ArenaButton {
            objectName: "birthDateCancel"
            text: "Отмена"
            outlined: true
            onClicked: dialog.close()
        }
    }
}
