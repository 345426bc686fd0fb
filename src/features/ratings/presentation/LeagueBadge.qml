import QtQuick
import QtQuick.Shapes
import Velmora

// A league's badge: the picture of its tier, or the cyan octagon with a shield when there is no
// tier or the picture fails to load.
Item {
    id: root
    objectName: "leagueBadge"
    // The tier as the server names it (possibly with "league-" in it); optional.
    property var badgeKey
    property string code
    property real size: 52
    readonly property string asset: Leagues.leagueBadgeAsset(badgeKey, code)
    readonly property bool showsPicture: asset !== "" && picture.status !== Image.Error

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Image {
        id: picture
        objectName: "leagueBadgePicture"
        anchors.fill: parent
        visible: root.showsPicture
        source: root.asset !== "" ? R4Layout.assetUrl(root.asset) : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }

    VelmoraHexagon {
        objectName: "leagueBadgeFallback"
        anchors.centerIn: parent
        visible: !root.showsPicture
        size: root.size
        color: ArenaTheme.cyan
        Item {
            // An outlined shield, 18 across, drawn on a 24 grid.
            Shape {
                objectName: "leagueBadgeShield"
                anchors.centerIn: parent
                width: 18
                height: 18
                ShapePath {
                    strokeColor: ArenaTheme.cyan
                    strokeWidth: 2
                    fillColor: "transparent"
                    joinStyle: ShapePath.RoundJoin
                    scale: Qt.size(0.75, 0.75)
                    PathSvg { path: "M12 2.5 L19.5 5.6 V11 C19.5 15.8 16.3 19.9 12 21.5 C7.7 19.9 4.5 15.8 4.5 11 V5.6 Z" }
                }
            }
        }
    }
}
