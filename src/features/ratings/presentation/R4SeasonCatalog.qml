import QtQuick
import Velmora

// Stands here until the season catalogue is built.
R4DetailScaffold {
    required property QtObject controller
    required property RatingClient ratingClient
    property string destinationSeason
}
