import QtQuick
import Velmora

// Stands where the live standings, the progress grid, the final standings and the author rating
// go until they are built: a titled card listing the rows it is given as plain lines.
R4Card {
    id: root
    property string title
    property var rows: []
    property int maxRows: 8

    implicitHeight: list.implicitHeight + 2 * insets
    Column {
        id: list
        width: parent.width
        spacing: 6
        Text {
            text: root.title
            font: ArenaTheme.font(13, 800, 0.8)
            color: ArenaTheme.kitSecondaryText
        }
        Repeater {
            model: root.rows.slice(0, root.maxRows)
            Text {
                required property var modelData
                required property int index
                width: list.width
                elide: Text.ElideRight
                font: ArenaTheme.font(14, modelData.isSelf || modelData.own ? 800 : 500)
                color: modelData.isSelf || modelData.own ? "#9BF5D0" : ArenaTheme.text
                text: typeof modelData === "object"
                      ? (modelData.place !== undefined ? modelData.place : index + 1) + ". "
                        + (modelData.displayName || modelData.topic || "Участник")
                        + (modelData.totalScore !== undefined ? " — " + modelData.totalScore : "")
                        + (modelData.status ? " · " + modelData.status : "")
                      : String(modelData)
            }
        }
    }
}
