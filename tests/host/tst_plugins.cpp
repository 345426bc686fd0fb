/*
 * Drives three platform plugins through a ChannelRegistry, the way a caller would: each test
 * registers a plugin, invokes a method by channel and method name, and inspects the ChannelAnswer
 * handed to the reply callback. An answer holds either a QVariant for success or a ChannelError
 * with a code. The outer edge is replaced where a test needs control over it: a lambda plays the
 * file panel and Browser takes the opened addresses, while sharing writes to the application's own
 * clipboard.
 */
#include "platform/channel_registry.h"
#include "platform/file_chooser_channel.h"
#include "platform/share_channel.h"
#include "platform/url_launcher_channel.h"
#include "plugins/file_chooser_plugin.h"
#include "plugins/share_plugin.h"
#include "plugins/url_launcher_plugin.h"

#include <QClipboard>
#include <QFileInfo>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace {

// Returns the answer only if the plugin replies before invoke returns; otherwise the optional
// stays empty. The reply writes to a local variable, so use this only for calls that are answered
// at once, not for a pick that leaves the panel open.
std::optional<ChannelAnswer> callNow(const ChannelRegistry &channels, const QString &channel, const QString &method,
                                     const QVariant &arguments = {})
{
    std::optional<ChannelAnswer> answer;
    channels.invoke(channel, method, arguments, [&answer](ChannelAnswer a) { answer = std::move(a); });
    return answer;
}

// Gives an empty string both for a success and for no answer at all, so a test that expects
// success must check something else as well.
QString errorCode(const std::optional<ChannelAnswer> &answer)
{
    const auto *error = answer ? std::get_if<ChannelError>(&*answer) : nullptr;
    return error ? error->code : QString();
}

} // namespace

// Stands in for the system's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened; a refused address must leave this empty.
    QList<QUrl> opened;
public Q_SLOTS:
    // Must stay a slot with this name and a QUrl parameter: QDesktopServices finds it by the
    // string "open" given to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

class TestPlugins : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileChooserAnswersPathAndSizeNotBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("фото кота.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the data contains a zero byte, at which a plain C string
        // would end. The 15 written characters and the literal's closing zero make 16.
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0\xff data", 16);
        file.write(bytes);
        file.close();

        ChannelRegistry channels;
        QWindow window;
        QString next = path;
        // Holds the plugin's callback, so the test decides when the panel closes and with which
        // path.
        std::function<void(const QString &)> pending;
        FileChooserPlugin::registerWith(channels, &window, [&](QWindow *parent, std::function<void(const QString &)> chosen) {
            QCOMPARE(parent, &window);
            pending = std::move(chosen);
        });

        std::optional<ChannelAnswer> answer;
        channels.invoke(FileChooserChannel::name, FileChooserChannel::methodPickImage, {}, [&](ChannelAnswer a) { answer = std::move(a); });
        QVERIFY(!answer); // the panel is open
        // A second pick while the first is open is refused at once, and the first still gets its
        // answer below.
        QCOMPARE(errorCode(callNow(channels, FileChooserChannel::name, FileChooserChannel::methodPickImage)),
                 FileChooserChannel::errorBusy);
        pending(next);
        QVERIFY(answer);
        const QVariantMap picked = std::get<QVariant>(*answer).toMap();
        QCOMPARE(picked.value(FileChooserChannel::keyName).toString(), QStringLiteral("фото кота.png"));
        QCOMPARE(picked.value(FileChooserChannel::keyPath).toString(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(picked.value(FileChooserChannel::keySize).toLongLong(), qint64(bytes.size()));
        // toLongLong would also convert an int or a string, so the stored type is checked
        // separately.
        QCOMPARE(picked.value(FileChooserChannel::keySize).typeId(), QMetaType::LongLong);
        QVERIFY(!picked.contains(QStringLiteral("bytes")));

        // Cancelled: null. A file that cannot be read: an error. Each answered once, then free again.
        answer.reset();
        channels.invoke(FileChooserChannel::name, FileChooserChannel::methodPickImage, {}, [&](ChannelAnswer a) { answer = std::move(a); });
        pending(QString());
        // Cancelling is a success that carries an invalid QVariant, not an error. The alternative
        // is tested first because std::get throws on the wrong one.
        QVERIFY(answer && std::holds_alternative<QVariant>(*answer) && !std::get<QVariant>(*answer).isValid());

        answer.reset();
        channels.invoke(FileChooserChannel::name, FileChooserChannel::methodPickImage, {}, [&](ChannelAnswer a) { answer = std::move(a); });
        // This file was never created, so its size cannot be taken.
        pending(dir.filePath(QStringLiteral("gone.png")));
        QCOMPARE(errorCode(answer), FileChooserChannel::errorUnreadable);
        // Emptied so that a second reply would be noticed; pending still holds the callback of the
        // finished pick.
        answer.reset();
        pending(path); // a late second call of the chooser changes nothing
        QVERIFY(!answer);

        // A huge file is only measured: several gigabytes that take no room on disk, answered at once.
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        QFile sparse(huge);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // Growing the file without writing gives it a length of 5368709120 bytes, beyond 32 bits,
        // so a size squeezed into an int would fail the last check too. 5LL keeps the
        // multiplication in 64 bits.
        QVERIFY(sparse.resize(5LL * 1024 * 1024 * 1024));
        sparse.close();
        channels.invoke(FileChooserChannel::name, FileChooserChannel::methodPickImage, {}, [&](ChannelAnswer a) { answer = std::move(a); });
        QElapsedTimer timer;
        // Started after the pick was requested, so only the handling of the chosen path is timed.
        timer.start();
        pending(huge);
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(answer);
        QCOMPARE(std::get<QVariant>(*answer).toMap().value(FileChooserChannel::keySize).toLongLong(), 5LL * 1024 * 1024 * 1024);
    }

    void shareCopiesToClipboard()
    {
        ChannelRegistry channels;
        QObject owner;
        SharePlugin::registerWith(channels, &owner);
        const QString text = QStringLiteral("Мой результат в турнире «Весна»: 12 из 15!");
        const auto answer = callNow(channels, ShareChannel::name, ShareChannel::methodShareText, QVariantMap{{ShareChannel::keyText, text}});
        QVERIFY(answer && std::holds_alternative<QVariant>(*answer));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);

        // In turn: no arguments, a bare text instead of a map, and a map whose text is a number.
        for (const QVariant &bad : {QVariant(), QVariant(text), QVariant(QVariantMap{{ShareChannel::keyText, qint64(3)}})})
            QCOMPARE(errorCode(callNow(channels, ShareChannel::name, ShareChannel::methodShareText, bad)), ShareChannel::errorBadArguments);
        // The refused calls must not have touched the clipboard, which still holds the earlier
        // text.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void urlOpener_data()
    {
        // A QVariant rather than a string, because the last row passes a number.
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<QString>("error"); // empty: opened
        QTest::newRow("https") << QVariant("https://checkout.example.org/pay?session=a%20b") << "";
        QTest::newRow("https with port") << QVariant("https://checkout.example.org:8443/pay") << "";
        QTest::newRow("http") << QVariant("http://checkout.example.org/pay") << UrlLauncherChannel::errorNotAllowed;
        QTest::newRow("upper-case scheme") << QVariant("HTTPS://checkout.example.org") << "";
        QTest::newRow("file") << QVariant("file:///etc/passwd") << UrlLauncherChannel::errorNotAllowed;
        QTest::newRow("javascript") << QVariant("javascript:alert(1)") << UrlLauncherChannel::errorNotAllowed;
        // Three slashes leave the host empty: "/pay" is the path.
        QTest::newRow("no host") << QVariant("https:///pay") << UrlLauncherChannel::errorNotAllowed;
        QTest::newRow("malformed") << QVariant("https://exa mple.org/") << UrlLauncherChannel::errorNotAllowed;
        QTest::newRow("not a text") << QVariant(qint64(443)) << UrlLauncherChannel::errorNotAllowed;
    }

    void urlOpener()
    {
        QFETCH(QVariant, url);
        QFETCH(QString, error);
        Browser browser;
        // The schemes that must be refused lead to the Browser as well, so an address that slipped
        // through would be recorded here instead of starting a real program.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        for (const char *scheme : {"http", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "open");
        ChannelRegistry channels;
        QObject owner;
        UrlLauncherPlugin::registerWith(channels, &owner);

        const auto answer = callNow(channels, UrlLauncherChannel::name, UrlLauncherChannel::methodOpenUrl,
                                    QVariantMap{{UrlLauncherChannel::keyUrl, url}});
        // Removed before the checks: a failing check returns from the function, and the handlers
        // would then still name a destroyed Browser.
        for (const char *scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QCOMPARE(errorCode(answer), error);
        if (error.isEmpty()) {
            QCOMPARE(browser.opened.size(), 1);
            // QUrl lowers the scheme, so the row with "HTTPS" passes here too.
            QCOMPARE(browser.opened.first().scheme(), QStringLiteral("https"));
            QCOMPARE(browser.opened.first(), QUrl(url.toString()));
        } else {
            QVERIFY(browser.opened.isEmpty());
        }
    }
};

QTEST_MAIN(TestPlugins)
#include "tst_plugins.moc"
