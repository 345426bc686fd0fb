import QtQuick
import Velmora

// Stands for the notification preferences until that screen is built.
PendingPage {
    objectName: "notificationPreferences"
    title: "Уведомления"
}
