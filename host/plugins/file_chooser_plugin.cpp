/*
 * Answers a pick-image call in two halves: handle() parks the reply in m_pending and starts the
 * chooser, and answer() later takes the reply out and turns the chosen path into file details,
 * null or an error. A filled m_pending is also the mark that a chooser is open. The handler and
 * the callback hold the plugin through QPointer, so either one does nothing once the window has
 * destroyed it.
 */
#include "plugins/file_chooser_plugin.h"

#include "platform/file_chooser_channel.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

void FileChooserPlugin::registerWith(ChannelRegistry &registry, QWindow *window, Chooser chooser)
{
    registry.registerPlugin(pluginName);
    QPointer<FileChooserPlugin> plugin = new FileChooserPlugin(window, std::move(chooser));
    registry.setHandler(FileChooserChannel::name, [plugin](const QString &method, const QVariant &arguments, ChannelReply reply) {
        if (plugin)
            plugin->handle(method, arguments, std::move(reply));
    });
}

FileChooserPlugin::FileChooserPlugin(QWindow *window, Chooser chooser)
    : QObject(window), m_window(window), m_chooser(std::move(chooser))
{
    if (!m_chooser)
        m_chooser = [this](QWindow *parent, std::function<void(const QString &)> chosen) { openDialog(parent, std::move(chosen)); };
}

void FileChooserPlugin::handle(const QString &method, const QVariant &, ChannelReply reply)
{
    if (method != FileChooserChannel::methodPickImage) {
        reply(ChannelNotImplemented{});
        return;
    }
    if (m_pending) {
        reply(ChannelError{FileChooserChannel::errorBusy, QStringLiteral("a file chooser is already open"), {}});
        return;
    }
    // Parked before the chooser runs, because a chooser may call back at once: answer() would then
    // find no reply, and the one stored afterwards would keep the plugin busy.
    m_pending = std::move(reply);
    QPointer<FileChooserPlugin> self = this;
    m_chooser(m_window, [self](const QString &path) {
        if (self)
            self->answer(path);
    });
}

void FileChooserPlugin::answer(const QString &path)
{
    // Emptied before replying, so a new pick can start even from inside the reply; a repeated
    // callback finds nothing and returns.
    ChannelReply reply = std::exchange(m_pending, {});
    if (!reply)
        return;
    if (path.isEmpty()) {
        reply(QVariant());
        return;
    }
    // Opened only to learn that it can be read; the bytes stay on disk until App asks for them.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reply(ChannelError{FileChooserChannel::errorUnreadable, file.errorString(), {}});
        return;
    }
    reply(QVariantMap{{FileChooserChannel::keyName, QFileInfo(path).fileName()},
                      {FileChooserChannel::keyPath, QFileInfo(path).absoluteFilePath()},
                      {FileChooserChannel::keySize, qint64(file.size())}});
}

void FileChooserPlugin::openDialog(QWindow *parent, std::function<void(const QString &path)> chosen)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    auto *dialog = new QFileDialog(nullptr, QStringLiteral("Выберите изображение"), pictures,
                                   QStringLiteral("Изображения (*.png *.jpg *.jpeg *.webp *.gif *.bmp)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog is a widget and the main window is not: tie them through the native windows.
    dialog->winId();
    // Creating the native window through winId() comes first, since windowHandle() may be null
    // until then.
    if (parent && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(parent);
    // The dialog has no parent object, so this connection is what removes an open dialog together
    // with the plugin.
    connect(this, &QObject::destroyed, dialog, &QObject::deleteLater);
    // Emitted for acceptance and rejection alike; value(0) gives an empty text when nothing is
    // selected, which counts as a cancel.
    connect(dialog, &QDialog::finished, this, [dialog, chosen = std::move(chosen)](int result) {
        chosen(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
    });
    dialog->open();
}
