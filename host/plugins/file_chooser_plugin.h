#pragma once

#include "platform/channel_registry.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

// The file chooser behind App's image picker: the file-open panel for one image, read-only; the
// answer carries the file's name, path and size, never its bytes.
class FileChooserPlugin : public QObject {
    Q_OBJECT
public:
    static inline const QString pluginName = QStringLiteral("file_chooser");

    // Asks the user for one file over parent and calls chosen exactly once with its path, or with an
    // empty text when the user cancelled.
    using Chooser = std::function<void(QWindow *parent, std::function<void(const QString &path)> chosen)>;

    // Registers the plugin; it lives as long as window. An empty chooser opens QFileDialog.
    static void registerWith(ChannelRegistry &registry, QWindow *window, Chooser chooser = {});

    FileChooserPlugin(QWindow *window, Chooser chooser);

    void handle(const QString &method, const QVariant &arguments, ChannelReply reply);

private:
    void openDialog(QWindow *parent, std::function<void(const QString &path)> chosen);
    void answer(const QString &path);

    QPointer<QWindow> m_window;
    Chooser m_chooser;
    ChannelReply m_pending;
};
