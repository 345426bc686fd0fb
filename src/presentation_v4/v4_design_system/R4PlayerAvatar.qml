import QtQuick
import Velmora

// The round player avatar: the picture of the avatar key, or for a player without one a built-in
// picture chosen by the seed.
Item {
    id: root
    property int seed: 0
    property real size: 40
    property string avatarKey
    readonly property bool keyed: avatarKey !== ""

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    R4RoundPicture {
        objectName: "builtInAvatar"
        anchors.fill: parent
        visible: !root.keyed
        asset: root.keyed ? "" : R4Layout.playerPicture(root.seed)
        zoom: R4Layout.playerPictureScale(root.seed)
    }

    // The keyed picture is drawn through the circle clip.
    Item {
        id: keyedHolder
        anchors.fill: parent
        property Item picture: null

        function rebuild() {
            if (picture)
                picture.destroy()
            picture = null
            if (!root.keyed)
                return
            try {
                picture = Qt.createQmlObject(
                    "import Velmora; ProfileAvatarImage { anchors.fill: parent }", keyedHolder, "R4PlayerAvatar")
                picture.avatarKey = Qt.binding(function() { return root.avatarKey })
                picture.size = Qt.binding(function() { return root.size })
            } catch (e) {
                picture = fallback.createObject(keyedHolder)
            }
        }
        Component {
            id: fallback
            R4RoundPicture {
                anchors.fill: parent
                asset: "assets/production_visuals/v4/profile_avatars/avatar-neon-bird.webp"
            }
        }
        Component.onCompleted: rebuild()
        Connections {
            target: root
            function onKeyedChanged() { keyedHolder.rebuild() }
        }
    }
    ShaderEffectSource {
        id: keyedSource
        anchors.fill: parent
        sourceItem: keyedHolder
        hideSource: true
        textureMirroring: ShaderEffectSource.NoMirroring
        visible: false
    }
    R4RoundClip {
        objectName: "keyedAvatar"
        anchors.fill: parent
        visible: root.keyed
        source: keyedSource
        radius: root.size / 2
    }
}
