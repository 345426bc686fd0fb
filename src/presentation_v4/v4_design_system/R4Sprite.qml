import QtQuick
import Velmora

// The bird picture clipped to a 46 by 46 box.
Item {
    id: root
    property string asset: R4Layout.birdPicture
    property int column: 0
    property int row: 1
    property int frames: 1
    property real size: 46
    implicitWidth: 46
    implicitHeight: 46
    width: 46
    height: 46
    clip: true

    R4RoundPicture {
        x: 0
        y: 0
        width: 46
        height: 46
        asset: R4Layout.birdPicture
        round: false
    }
}
