import QtQuick
import Velmora

// The picture of an avatar key: a catalogue picture, or an uploaded photo with the catalogue's
// default picture in its place while it loads and when it fails.
Item {
    id: root

    property string avatarKey
    property real size: 48

    readonly property url photoSource: ProfileAvatarCatalog.uploadedAvatarUrl(
        DependenciesScope.dependencies ? DependenciesScope.dependencies.apiBaseUrl : "", avatarKey)
    readonly property bool showsPhoto: photo.status === Image.Ready
    readonly property url shownSource: showsPhoto ? photo.source : builtIn.source

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Image {
        id: builtIn
        objectName: "profileAvatarBuiltIn"
        anchors.fill: parent
        source: ProfileAvatarCatalog.pictureSource(root.avatarKey)
        visible: !root.showsPhoto
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
    }

    Image {
        id: photo
        objectName: "profileAvatarPhoto"
        anchors.fill: parent
        source: root.photoSource
        visible: root.showsPhoto
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        smooth: true
        mipmap: true
        Accessible.ignored: true
    }
}
