import QtQuick
import Velmora

// The painted backdrop with its children drawn over it.
ArenaBackground {
}
