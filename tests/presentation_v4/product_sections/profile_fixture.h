#pragma once

// A signed-in session against the fake service, the profile's clients on it, a page stack the
// Navigator drives, and a fake file chooser that answers with the file a test names.

#include "../../features/auth/auth_fixture.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "app/navigator.h"
#include "features/auth/application/auth_controller.h"
#include "platform/file_chooser_channel.h"
#include "presentation_v4/product_sections/product_clients.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <optional>

inline QByteArray compactJson(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

struct ProfileFixture {
    TestPlatform platform;
    FakeService service;
    AppConfig config = configFor(service);
    AuthController controller{std::make_shared<AuthApi>(config), SecureSessionStore()};
    ProductClients clients{&controller, config};
    QmlHarness harness;
    QTemporaryDir files;
    // What the file chooser answers next: a path, or nothing for a cancelled panel.
    std::optional<QString> chosenFile;
    // The size the chooser reports; the file's own size when unset.
    std::optional<qint64> reportedSize;
    int chooserCalls = 0;

    ProfileFixture()
    {
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("A1"), QStringLiteral("R1"),
                                                         QDateTime::currentMSecsSinceEpoch() + 3600000)));
        waitTask(controller.login(QStringLiteral("kid@example.org"), QStringLiteral("pw")));
        service.clearScripts();
        service.clearRequests();
        platform.registry.setHandler(FileChooserChannel::name, [this](const QString &, const QVariant &, ChannelReply reply) {
            ++chooserCalls;
            if (!chosenFile) {
                reply(QVariant());
                return;
            }
            const QFileInfo info(*chosenFile);
            reply(QVariantMap{{FileChooserChannel::keyName, info.fileName()},
                              {FileChooserChannel::keyPath, info.absoluteFilePath()},
                              {FileChooserChannel::keySize, reportedSize.value_or(info.size())}});
        });
    }

    std::shared_ptr<ProductRepository> product() const { return {clients.set(), &clients.set()->product()}; }

    // The page stack the profile's pages are pushed on, with an optional first page.
    QQuickItem *loadStack(const QByteArray &firstPage = "R4Background {}")
    {
        QQuickItem *root = harness.loadText("import QtQuick\nimport QtQuick.Controls.Basic\nimport Velmora\n"
                                            "StackView {\n"
                                            "  id: stack\n"
                                            "  property ProductClients clients\n"
                                            "  Component.onCompleted: Navigator.stack = stack\n"
                                            "  initialItem: " + firstPage + "\n"
                                            "}\n",
                                            {{"clients", QVariant::fromValue(&clients)}});
        return root;
    }

    // A picture written as a file of the given format; its path.
    QString writePicture(const QString &name, QSize size, const char *format = "PNG")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x2f, 0x80, 0xed));
        for (int x = 0; x < size.width(); x += 2)
            image.setPixelColor(x, size.height() / 2, QColor(0x9b, 0xf5, 0xd0));
        const QString path = files.filePath(name);
        image.save(path, format);
        return path;
    }

    // Waits until the stack has no transition running.
    bool stackSettled()
    {
        const bool settled = QmlHarness::waitFor([this] { return harness.root() && !harness.root()->property("busy").toBool(); });
        harness.settle(20);
        return settled;
    }

    QQuickItem *scene(const QString &name) const { return harness.findInScene(name); }
    QString text(const QString &name) const
    {
        QQuickItem *item = scene(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
};
