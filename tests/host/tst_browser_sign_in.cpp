#include "apple_browser_settings.h"
#include "auth_callback_server.h"
#include "auth_waiting_window.h"
#include "browser_web_auth_session.h"
#include "main_window.h"
#include "platform/apple_browser_channel.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

int startsFine(QQuickWindow *, ChannelRegistry *) { return 0; }

// The program's own URL-scheme handler mode, as the desktop starts it.
int runAsSchemeHandler(const QString &url)
{
    QProcess program;
    program.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Вельмора")), {url});
    if (!program.waitForFinished(10000))
        return -1;
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// The main window with its real browser sign-in, and every answer of the one "authenticate" call.
struct SignIn {
    ChannelRegistry channels;
    MainWindow window{channels, {startsFine}};
    QList<ChannelAnswer> answers;

    BrowserWebAuthSession *start(const QString &url)
    {
        if (window.setUp() != 0)
            return nullptr;
        channels.invoke(AppleBrowserChannel::name, AppleBrowserChannel::methodAuthenticate,
                        QVariantMap{{QStringLiteral("url"), url}}, [this](ChannelAnswer a) { answers << std::move(a); });
        return qobject_cast<BrowserWebAuthSession *>(window.appleBrowserSession());
    }
    QString errorCode() const
    {
        const auto *error = answers.size() == 1 ? std::get_if<ChannelError>(&answers.first()) : nullptr;
        return error ? error->code : QString();
    }
};

} // namespace

// Stands in for the user's browser: it records the page it was asked to open and, when told, acts
// on it the way a real sign-in would end.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    std::function<void()> onOpen;
public Q_SLOTS:
    void open(const QUrl &url)
    {
        opened << url;
        if (onOpen)
            QTimer::singleShot(0, this, onOpen);
    }
};

class TestBrowserSignIn : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;
    AppleBrowserSettings m_settings;
    Browser m_browser;

    QString authorizeUrl() const
    {
        return QStringLiteral("https://") + m_settings.authorizationHost + QStringLiteral("/auth/authorize?client_id=")
            + QString::fromLatin1(QUrl::toPercentEncoding(m_settings.clientId)) + QStringLiteral("&redirect_uri=")
            + QString::fromLatin1(QUrl::toPercentEncoding(m_settings.redirectUri)) + QStringLiteral("&state=s1");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The socket goes in the runtime folder, which the scheme handler started below shares.
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QString reason;
        const auto settings = AppleBrowserSettings::fromBuild(&reason);
        QVERIFY2(settings, qPrintable(reason));
        m_settings = *settings;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

    void init()
    {
        m_browser.opened.clear();
        m_browser.onOpen = nullptr;
    }

    // The whole road with the real session: the browser opens the page, a stray message and a URL
    // of another scheme are passed over, and the callback that the desktop hands to the program's
    // scheme handler answers the call. The socket is the user's alone and lives only meanwhile.
    void callbackThroughTheSchemeHandler()
    {
        const QString socket = AuthCallbackServer::socketPath();
        QVERIFY(socket.startsWith(m_runtime.path()));
        const QString callback = m_settings.callbackScheme + QStringLiteral("://callback?code=c-123&state=s1");
        std::optional<QFile::Permissions> socketRights;
        bool strayIgnored = false;
        m_browser.onOpen = [&] {
            socketRights = QFileInfo(socket).permissions();
            QVERIFY(AuthCallbackServer::forward("https://evil.example/callback?code=x", socket));
            QVERIFY(AuthCallbackServer::forward("not a url at all", socket));
            QTimer::singleShot(50, this, [&] {
                strayIgnored = true;
                QCOMPARE(runAsSchemeHandler(callback), 0);
            });
        };

        QVERIFY(!QFileInfo::exists(socket));
        SignIn signIn;
        BrowserWebAuthSession *session = signIn.start(authorizeUrl());
        QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(authorizeUrl())});
        QVERIFY(session);
        QVERIFY(session->waitingWindow() && session->waitingWindow()->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!signIn.answers.isEmpty(), 15000);
        QVERIFY(strayIgnored);
        QCOMPARE(signIn.answers.size(), 1);
        QCOMPARE(std::get<QVariant>(signIn.answers.first()).toString(), callback);
        QVERIFY(socketRights);
        QCOMPARE(*socketRights & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        QVERIFY(!signIn.window.appleBrowserSession());
        QVERIFY(!QFileInfo::exists(socket));
        // Nobody waits now: the scheme handler has no one to give a callback to.
        QCOMPARE(runAsSchemeHandler(callback), 1);
    }

    void waitingWindowCancelled_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("its button") << true;
        QTest::newRow("closing it") << false;
    }

    void waitingWindowCancelled()
    {
        QFETCH(bool, button);
        SignIn signIn;
        BrowserWebAuthSession *session = signIn.start(authorizeUrl());
        QVERIFY(session && session->waitingWindow());
        QPointer<AuthWaitingWindow> waiting = session->waitingWindow();
        QCOMPARE(waiting->windowTitle(), QStringLiteral("Вход через браузер"));
        if (button) {
            QCOMPARE(waiting->cancelButton()->text(), QStringLiteral("Отменить"));
            QTest::mouseClick(waiting->cancelButton(), Qt::LeftButton);
        } else {
            waiting->close();
        }
        QCOMPARE(signIn.errorCode(), AppleBrowserChannel::errorCancelled);
        QVERIFY(!signIn.window.appleBrowserSession());
        QVERIFY(!QFileInfo::exists(AuthCallbackServer::socketPath()));
        QTRY_VERIFY(!waiting);
    }

    // The app's own "cancel" closes the waiting window without a second answer.
    void cancelFromTheChannel()
    {
        SignIn signIn;
        BrowserWebAuthSession *session = signIn.start(authorizeUrl());
        QVERIFY(session);
        QPointer<AuthWaitingWindow> waiting = session->waitingWindow();
        signIn.channels.invoke(AppleBrowserChannel::name, AppleBrowserChannel::methodCancel, {}, [](ChannelAnswer) {});
        QTRY_VERIFY(!waiting);
        QCOMPARE(signIn.errorCode(), AppleBrowserChannel::errorCancelled);
        QVERIFY(!AuthCallbackServer::forward("x", AuthCallbackServer::socketPath()));
    }
};

QTEST_MAIN(TestBrowserSignIn)
#include "tst_browser_sign_in.moc"
