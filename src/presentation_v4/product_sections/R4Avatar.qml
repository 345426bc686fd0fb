import QtQuick
import Velmora

// The shell's avatar: the player's picture of an avatar key, with the first built-in picture.
R4PlayerAvatar {
    seed: 0
}
