/*
 * Checks, without a real browser, how AppleBrowserBridge turns channel calls into web sign-in
 * sessions and the end of a session into an answer. A test sends a call through Bridge, whose
 * factory builds a FakeSession for the bridge to own and keeps a guarded pointer to it. The test
 * then ends that session with finish() and reads what Call has collected. The last slots leave
 * this fixture: one goes through a real MainWindow and ChannelRegistry, the others check
 * AppleBrowserSettings alone.
 */
#include "apple_browser_bridge.h"
#include "apple_browser_settings.h"
#include "main_window.h"
#include "platform/apple_browser_channel.h"

#include <QPointer>
#include <QWindow>
#include <QtTest>

#include <optional>

namespace {

// The client id and the redirect URI are written out again in the two query items below. Change
// them together, or the rows that expect an accepted URL fail.
const AppleBrowserSettings settings{
    QStringLiteral("sign-in.example.org"),
    QStringLiteral("org.velmora.test.web"),
    QStringLiteral("https://api.velmora.test/v1/auth/provider/apple-browser/callback"),
    QStringLiteral("org.velmora.test.auth"),
};

const QString clientId = QStringLiteral("client_id=org.velmora.test.web");
// Percent-encoded as a query value: %3A stands for a colon and %2F for a slash, so it decodes to
// settings.redirectUri.
const QString redirect = QStringLiteral("redirect_uri=https%3A%2F%2Fapi.velmora.test%2Fv1%2Fauth%2Fprovider%2Fapple-browser%2Fcallback");

// The defaults give a URL that the bridge accepts, so a row passes only the part it wants to bend.
// The query lands between response_type and state, which keeps both required items away from the
// ends of the query string.
QString authorizeUrl(const QString &query = clientId + u'&' + redirect, const QString &origin = QStringLiteral("https://sign-in.example.org"))
{
    return origin + QStringLiteral("/auth/authorize?response_type=code&") + query + QStringLiteral("&state=s1");
}

QVariantMap withUrl(const QString &url) { return {{QStringLiteral("url"), url}}; }

// Stands in for the browser: it records how it was made and finishes when the test says.
class FakeSession : public WebAuthSession {
public:
    QUrl url;
    QString callbackScheme;
    QWindow *anchor = nullptr;
    bool startSucceeds = true;
    int starts = 0;
    int cancels = 0;

    // The comma operator counts first and then yields startSucceeds, so a start that is refused is
    // counted as well.
    bool start() override { return ++starts, startSucceeds; }
    void cancel() override { ++cancels; }
    // Tests read the answer straight after this returns, so the bridge has to handle the signal
    // synchronously; with a queued connection the answer list would still be empty at that point.
    void finish(const QUrl &callbackUrl, WebAuthError error) { Q_EMIT completed(callbackUrl, error); }
};

// Every answer a call received, so that a second answer shows.
struct Call {
    QList<ChannelAnswer> answers;
    // The returned function captures this, so the Call has to stay in place until the last answer
    // it is meant to collect has come.
    ChannelReply reply()
    {
        return [this](ChannelAnswer answer) { answers << std::move(answer); };
    }
    // Gives a code only when there is exactly one answer and it is an error. Comparing with a code
    // therefore also proves that the call was answered once; no answer, two answers or a value all
    // give an empty string.
    QString errorCode() const
    {
        const auto *error = answers.size() == 1 ? std::get_if<ChannelError>(&answers.first()) : nullptr;
        return error ? error->code : QString();
    }
    QVariant value() const
    {
        const auto *value = answers.size() == 1 ? std::get_if<QVariant>(&answers.first()) : nullptr;
        // An invalid QVariant is a real answer, as cancel shows, so it cannot also mean that no
        // value came. The marker text compares unequal to it and makes the test fail visibly.
        return value ? *value : QVariant(QStringLiteral("<no single value>"));
    }
};

// A bridge over fake sessions; the sessions it made, newest last.
struct Bridge {
    QWindow window;
    // An entry turns null when its session is destroyed but stays in the list. The size therefore
    // counts the sessions ever made, and a null entry shows that one was freed.
    QList<QPointer<FakeSession>> sessions;
    // The factory reads this while it makes a session, so a test sets it before the call, not
    // after.
    bool nextStartSucceeds = true;
    // Declared last because it uses the members above: they exist before the bridge is built, and
    // since members are destroyed in reverse order, the bridge goes before the window it was given
    // as anchor. The factory notes the raw pointer before the unique_ptr hands the session over.
    AppleBrowserBridge bridge{settings, [this](const QUrl &url, const QString &scheme, QWindow *anchor) {
                                  auto session = std::make_unique<FakeSession>();
                                  session->url = url;
                                  session->callbackScheme = scheme;
                                  session->anchor = anchor;
                                  session->startSucceeds = nextStartSucceeds;
                                  sessions << session.get();
                                  return session;
                              }, &window};

    void call(const QString &method, const QVariant &arguments, Call &call) { bridge.handle(method, arguments, call.reply()); }
    // Null when no session was made, and also when the newest one has already been freed.
    FakeSession *last() const { return sessions.isEmpty() ? nullptr : sessions.last().data(); }
};

} // namespace

// Qt Test runs each private slot as a test of its own and feeds it the rows of the slot with the
// same name plus _data, if there is one. Fixtures are local to a slot, so no bridge or session
// carries over from one test or row to the next.
class TestAppleBrowserBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The table holds the rules for a URL: lower-case https and the configured host, port 443 or
    // none, the exact path, no user part, no fragment, and client_id and redirect_uri once each
    // with the configured value. The order of the query items and further items between them do
    // not matter.
    void urlChecks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        const QString origin = QStringLiteral("https://sign-in.example.org");
        // For rows that change the path, which authorizeUrl() fixes. It leaves out response_type
        // and state, but so does the accepted row with items in another order, so a refusal here
        // comes from the path.
        const QString rest = QStringLiteral("?") + clientId + u'&' + redirect;
        QTest::newRow("as a caller builds it") << authorizeUrl() << true;
        QTest::newRow("port 443") << authorizeUrl(clientId + u'&' + redirect, origin + QStringLiteral(":443")) << true;
        QTest::newRow("items in another order, others between") << origin + QStringLiteral("/auth/authorize?") + redirect + QStringLiteral("&scope=name&") + clientId << true;
        // The same redirect URI with plain colons and slashes. It passes, so the comparison is
        // made on the decoded value and not on the encoded text.
        QTest::newRow("redirect uri not encoded") << authorizeUrl(clientId + QStringLiteral("&redirect_uri=https://api.velmora.test/v1/auth/provider/apple-browser/callback")) << true;
        QTest::newRow("port 8443") << authorizeUrl(clientId + u'&' + redirect, origin + QStringLiteral(":8443")) << false;
        QTest::newRow("http") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("http://sign-in.example.org")) << false;
        QTest::newRow("another host") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://sign-in.example.net")) << false;
        // QUrl lower-cases scheme and host while parsing, so refusing this row and the next takes
        // a look at the text as it was sent, not just at the parsed URL.
        QTest::newRow("upper-case scheme") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("HTTPS://sign-in.example.org")) << false;
        QTest::newRow("upper-case host") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://Sign-In.example.org")) << false;
        QTest::newRow("host with a trailing dot") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://sign-in.example.org.")) << false;
        QTest::newRow("a sub-domain") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://x.sign-in.example.org")) << false;
        QTest::newRow("trailing slash") << origin + QStringLiteral("/auth/authorize/") + rest << false;
        QTest::newRow("another path") << origin + QStringLiteral("/auth/authorise") + rest << false;
        QTest::newRow("fragment") << authorizeUrl() + QStringLiteral("#top") << false;
        // A bare # leaves fragment() empty, so a check for a non-empty fragment would miss it;
        // QUrl::hasFragment() tells the two apart.
        QTest::newRow("empty fragment") << authorizeUrl() + u'#' << false;
        QTest::newRow("user") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://me@sign-in.example.org")) << false;
        QTest::newRow("user and password") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://me:pw@sign-in.example.org")) << false;
        // Nothing stands before the @, so checking for a non-empty user name alone would let this
        // row through.
        QTest::newRow("empty user") << authorizeUrl(clientId + u'&' + redirect, QStringLiteral("https://@sign-in.example.org")) << false;
        QTest::newRow("no query") << origin + QStringLiteral("/auth/authorize") << false;
        QTest::newRow("empty query") << origin + QStringLiteral("/auth/authorize?") << false;
        // Both copies are right and it is still refused: each required item must appear exactly
        // once, so there is no question of which copy counts.
        QTest::newRow("client id twice, both right") << authorizeUrl(clientId + u'&' + clientId + u'&' + redirect) << false;
        QTest::newRow("client id wrong") << authorizeUrl(QStringLiteral("client_id=org.velmora.other&") + redirect) << false;
        // The value becomes org.velmora.test.webx, which a prefix comparison would accept.
        QTest::newRow("client id longer") << authorizeUrl(clientId + QStringLiteral("x&") + redirect) << false;
        QTest::newRow("client id without value") << authorizeUrl(QStringLiteral("client_id&") + redirect) << false;
        QTest::newRow("client id empty") << authorizeUrl(QStringLiteral("client_id=&") + redirect) << false;
        QTest::newRow("client id missing") << authorizeUrl(redirect) << false;
        QTest::newRow("redirect uri twice") << authorizeUrl(clientId + u'&' + redirect + u'&' + redirect) << false;
        QTest::newRow("redirect uri wrong") << authorizeUrl(clientId + QStringLiteral("&redirect_uri=https%3A%2F%2Fevil.example%2Fcb")) << false;
        QTest::newRow("redirect uri missing") << authorizeUrl(clientId) << false;
        // Port 99999 is above 65535, the highest port there is, so QUrl does not parse this as a
        // valid URL.
        QTest::newRow("not a URL") << QStringLiteral("https://sign-in.example.org:99999/auth/authorize") + rest << false;
        QTest::newRow("empty") << QString() << false;
    }

    // The checks, seen through the channel: an accepted URL opens a session on exactly that URL.
    void urlChecks()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        Bridge b;
        Call call;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(url), call);
        if (!accepted) {
            QCOMPARE(call.errorCode(), AppleBrowserChannel::errorUnavailable);
            // The comparison above has proved that there is one answer and that it is an error, so
            // neither first() nor std::get can fail here.
            const auto &error = std::get<ChannelError>(call.answers.first());
            // A refusal carries only its code; neither message nor details tell the caller which
            // check failed.
            QVERIFY(error.message.isEmpty());
            QVERIFY(!error.details.isValid());
            QVERIFY(b.sessions.isEmpty());
            return;
        }
        QVERIFY(call.answers.isEmpty()); // open until the session ends
        QCOMPARE(b.sessions.size(), 1);
        // StrictMode repairs nothing in the text, so the session must have received the URL as the
        // caller wrote it, with its query unchanged.
        QCOMPARE(b.last()->url, QUrl(url, QUrl::StrictMode));
        QCOMPARE(b.last()->callbackScheme, settings.callbackScheme);
        QCOMPARE(b.last()->anchor, &b.window);
        QCOMPARE(b.last()->starts, 1);
        QCOMPARE(b.bridge.session(), b.last());
    }

    // The argument must be a map that holds only texts, one of them under url. A further text is
    // accepted, but a further number or null refuses the whole call even though the URL itself is
    // good.
    void argumentChecks_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("url and another text") << QVariant(QVariantMap{{QStringLiteral("url"), authorizeUrl()}, {QStringLiteral("hint"), QStringLiteral("x")}}) << true;
        QTest::newRow("no argument") << QVariant() << false;
        QTest::newRow("the URL alone") << QVariant(authorizeUrl()) << false;
        QTest::newRow("a list") << QVariant(QVariantList{authorizeUrl()}) << false;
        QTest::newRow("map without url") << QVariant(QVariantMap{{QStringLiteral("link"), authorizeUrl()}}) << false;
        QTest::newRow("url a number") << QVariant(QVariantMap{{QStringLiteral("url"), 443}}) << false;
        QTest::newRow("another value a number") << QVariant(QVariantMap{{QStringLiteral("url"), authorizeUrl()}, {QStringLiteral("n"), 1}}) << false;
        QTest::newRow("another value null") << QVariant(QVariantMap{{QStringLiteral("url"), authorizeUrl()}, {QStringLiteral("n"), QVariant()}}) << false;
    }

    void argumentChecks()
    {
        QFETCH(QVariant, arguments);
        QFETCH(bool, accepted);
        Bridge b;
        Call call;
        b.call(AppleBrowserChannel::methodAuthenticate, arguments, call);
        QCOMPARE(b.sessions.size(), accepted ? 1 : 0);
        if (!accepted)
            QCOMPARE(call.errorCode(), AppleBrowserChannel::errorUnavailable);
    }

    void completion_data()
    {
        QTest::addColumn<QUrl>("callbackUrl");
        QTest::addColumn<int>("error");
        // Empty when the row expects a value; completion() then compares the text column instead
        // of the code.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The %20 shows that the answer keeps the URL encoded: a decoded text would read "c d" and
        // fail the comparison.
        const QUrl callback(QStringLiteral("org.velmora.test.auth://done?code=c%20d&state=s1"));
        QTest::newRow("callback URL") << callback << int(WebAuthError::None) << QString() << QStringLiteral("org.velmora.test.auth://done?code=c%20d&state=s1");
        QTest::newRow("user cancelled") << QUrl() << int(WebAuthError::UserCancelled) << AppleBrowserChannel::errorCancelled << QString();
        QTest::newRow("another failure") << QUrl() << int(WebAuthError::Failed) << AppleBrowserChannel::errorUnavailable << QString();
        // An end with neither URL nor error still has to answer the call, and it counts as a
        // failure, not as an empty success.
        QTest::newRow("no URL and no error") << QUrl() << int(WebAuthError::None) << AppleBrowserChannel::errorUnavailable << QString();
    }

    // The session's end answers the open call once and leaves the bridge free for the next one.
    void completion()
    {
        QFETCH(QUrl, callbackUrl);
        QFETCH(int, error);
        QFETCH(QString, code);
        QFETCH(QString, text);
        Bridge b;
        Call call;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), call);
        b.last()->finish(callbackUrl, WebAuthError(error));
        if (code.isEmpty())
            QCOMPARE(call.value(), QVariant(text));
        else
            QCOMPARE(call.errorCode(), code);
        QVERIFY(!b.bridge.session());
        // The session is still emitting its signal when the bridge learns of the end, so its
        // deletion may be deferred. QTRY_VERIFY keeps the event loop running until the guarded
        // pointer is null.
        QTRY_VERIFY(!b.sessions.first()); // freed

        Call next;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), next);
        QCOMPARE(b.sessions.size(), 2);
        QVERIFY(next.answers.isEmpty());
    }

    // Only one session runs at a time, and the newcomer loses: it is refused at once, makes no
    // session and does not cancel the one in progress.
    void secondAuthenticateLeavesTheRunningSessionAlone()
    {
        Bridge b;
        Call first, second;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), first);
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), second);
        QCOMPARE(second.errorCode(), AppleBrowserChannel::errorUnavailable);
        QCOMPARE(b.sessions.size(), 1);
        QCOMPARE(b.last()->cancels, 0);
        QVERIFY(first.answers.isEmpty());
        b.last()->finish(QUrl(QStringLiteral("org.velmora.test.auth://done")), WebAuthError::None);
        QCOMPARE(first.value(), QVariant(QStringLiteral("org.velmora.test.auth://done")));
        // Still just the refusal from above; the end of the first session must not answer the
        // second call again.
        QCOMPARE(second.answers.size(), 1);
    }

    // A start that returns false sends no completion, so the bridge itself has to answer the call
    // and drop the session, or the next call would be refused as a second one.
    void sessionThatDoesNotStart()
    {
        Bridge b;
        b.nextStartSucceeds = false;
        Call call;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), call);
        QCOMPARE(call.errorCode(), AppleBrowserChannel::errorUnavailable);
        QVERIFY(!b.bridge.session());
        // Checked without waiting, unlike in completion(): no signal of the session is being
        // emitted, so it must be gone by the time the call returns.
        QVERIFY(!b.sessions.first()); // forgotten

        b.nextStartSucceeds = true;
        Call next;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), next);
        QVERIFY(next.answers.isEmpty());
        QVERIFY(b.bridge.session());
    }

    void cancelWithoutSession()
    {
        Bridge b;
        // Nothing, a text and a map with a number all get the same answer, whereas authenticate
        // refuses arguments of these kinds.
        for (const QVariant &argument : {QVariant(), QVariant(QStringLiteral("any")), QVariant(QVariantMap{{QStringLiteral("x"), 1}})}) {
            Call cancel;
            b.call(AppleBrowserChannel::methodCancel, argument, cancel);
            QCOMPARE(cancel.answers.size(), 1);
            QVERIFY(std::holds_alternative<QVariant>(cancel.answers.first()));
            // Cancelling when nothing runs is a success with a null value, not an error.
            QVERIFY(!std::get<QVariant>(cancel.answers.first()).isValid());
        }
        QVERIFY(b.sessions.isEmpty());
    }

    // Cancel answers the open call at once; the cancelled session's own late end answers nothing
    // and does not disturb the session started after it.
    void cancelRunningSessionThenLateCompletion()
    {
        Bridge b;
        Call first;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), first);
        // Kept separately because last() moves on to the second session once that is made.
        QPointer<FakeSession> cancelled = b.last();

        Call cancel;
        b.call(AppleBrowserChannel::methodCancel, {}, cancel);
        // One cancel produces two answers: the open authenticate call gets the cancelled error,
        // and the cancel call gets its own null value.
        QCOMPARE(first.errorCode(), AppleBrowserChannel::errorCancelled);
        QCOMPARE(cancel.value(), QVariant());
        QCOMPARE(cancelled->cancels, 1);
        QVERIFY(!b.bridge.session());

        Call second;
        b.call(AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), second);
        QCOMPARE(b.sessions.size(), 2);
        QVERIFY(cancelled); // not freed yet: the system may still be finishing it
        cancelled->finish(QUrl(QStringLiteral("org.velmora.test.auth://late")), WebAuthError::None);
        // The count stays at the one cancelled error, so the late URL did not reach the call that
        // was already closed.
        QCOMPARE(first.answers.size(), 1);
        QVERIFY(second.answers.isEmpty());
        // A bridge that cleared its current session on whatever completion came in would have lost
        // the second one here.
        QCOMPARE(b.bridge.session(), b.last());
        QTRY_VERIFY(!cancelled);

        b.last()->finish(QUrl(QStringLiteral("org.velmora.test.auth://second")), WebAuthError::None);
        QCOMPARE(second.value(), QVariant(QStringLiteral("org.velmora.test.auth://second")));
    }

    // An unknown method is told apart from a refused one: the answer is ChannelNotImplemented and
    // not an error, even though the argument would be good for authenticate. errorCode() would be
    // empty here, so the test looks at the answer's type.
    void unknownMethodNotImplemented()
    {
        Bridge b;
        Call call;
        b.call(QStringLiteral("authorize"), withUrl(authorizeUrl()), call);
        QCOMPARE(call.answers.size(), 1);
        QVERIFY(std::holds_alternative<ChannelNotImplemented>(call.answers.first()));
        QVERIFY(b.sessions.isEmpty());
    }

    // The main window installs the bridge on its channel, anchors sessions to itself, and frees
    // a running session when it goes.
    void mainWindowInstallsTheBridge()
    {
        ChannelRegistry channels;
        // The factory below writes to this by reference, so it is declared before the window and
        // outlives it.
        QPointer<FakeSession> made;
        // The callback loads nothing and returns 0, and the test expects 0 back from setUp().
        MainWindowOptions options{[](QQuickWindow *, ChannelRegistry *) { return 0; }};
        options.appleBrowserSettings = settings;
        options.webAuthSessions = [&made](const QUrl &url, const QString &scheme, QWindow *anchor) {
            auto session = std::make_unique<FakeSession>();
            session->url = url;
            session->callbackScheme = scheme;
            session->anchor = anchor;
            made = session.get();
            return session;
        };
        auto window = std::make_unique<MainWindow>(channels, options);
        QCOMPARE(window->setUp(), 0);
        Call call;
        // Goes through the registry by channel name, so it gets an answer from the bridge only if
        // the window has registered it there.
        channels.invoke(AppleBrowserChannel::name, AppleBrowserChannel::methodAuthenticate, withUrl(authorizeUrl()), call.reply());
        QVERIFY(made);
        QCOMPARE(made->anchor, window.get());
        QCOMPARE(window->appleBrowserSession(), made.data());
        QVERIFY(call.answers.isEmpty());
        window.reset();
        // Checked at once, without running the event loop: the session has to be destroyed
        // together with the window. The call is still open at that moment, and its Call object is
        // still alive.
        QVERIFY(!made);
    }

    // A faulty row spoils one value of the four, and the expected error names the setting that
    // value belongs to.
    void settingsAtStart_data()
    {
        QTest::addColumn<QStringList>("values"); // host, client id, redirect URI, scheme
        QTest::addColumn<QString>("error");
        const QString host = QStringLiteral("sign-in.example.org"), id = QStringLiteral("org.velmora.web");
        const QString uri = QStringLiteral("https://api.example.org/v1/auth/provider/apple-browser/callback");
        const QString scheme = QStringLiteral("org.velmora.auth");
        QTest::newRow("fine") << QStringList{host, id, uri, scheme} << QString();
        // Accepted although the API address in settingsAtStart() has no port, so the port takes no
        // part in matching the redirect to the API server.
        QTest::newRow("redirect with a port") << QStringList{host, id, QStringLiteral("https://api.example.org:8443/v1/auth/provider/apple-browser/callback"), scheme} << QString();
        QTest::newRow("host empty") << QStringList{QString(), id, uri, scheme} << QStringLiteral("Invalid APPLE_BROWSER_AUTHORIZATION_HOST");
        QTest::newRow("host a URL") << QStringList{QStringLiteral("https://sign-in.example.org"), id, uri, scheme} << QStringLiteral("Invalid APPLE_BROWSER_AUTHORIZATION_HOST");
        QTest::newRow("client id empty") << QStringList{host, QString(), uri, scheme} << QStringLiteral("Invalid APPLE_BROWSER_CLIENT_ID");
        QTest::newRow("client id not reverse-domain") << QStringList{host, QStringLiteral("velmora web"), uri, scheme} << QStringLiteral("Invalid APPLE_BROWSER_CLIENT_ID");
        QTest::newRow("redirect over http") << QStringList{host, id, QStringLiteral("http://api.example.org/v1/auth/provider/apple-browser/callback"), scheme} << QStringLiteral("Invalid APPLE_BROWSER_REDIRECT_URI");
        QTest::newRow("redirect off the API server") << QStringList{host, id, QStringLiteral("https://other.example.org/v1/auth/provider/apple-browser/callback"), scheme} << QStringLiteral("Invalid APPLE_BROWSER_REDIRECT_URI");
        QTest::newRow("redirect on another path") << QStringList{host, id, QStringLiteral("https://api.example.org/v1/auth/callback"), scheme} << QStringLiteral("Invalid APPLE_BROWSER_REDIRECT_URI");
        QTest::newRow("redirect with a query") << QStringList{host, id, uri + QStringLiteral("?x=1"), scheme} << QStringLiteral("Invalid APPLE_BROWSER_REDIRECT_URI");
        QTest::newRow("scheme empty") << QStringList{host, id, uri, QString()} << QStringLiteral("Invalid APPLE_BROWSER_CALLBACK_SCHEME");
        QTest::newRow("scheme upper-case") << QStringList{host, id, uri, QStringLiteral("Org.Velmora.auth")} << QStringLiteral("Invalid APPLE_BROWSER_CALLBACK_SCHEME");
        // Well-formed and lower-case, yet refused: https is the scheme of ordinary web addresses
        // and cannot single out the app's callback.
        QTest::newRow("scheme https") << QStringList{host, id, uri, QStringLiteral("https")} << QStringLiteral("Invalid APPLE_BROWSER_CALLBACK_SCHEME");
    }

    void settingsAtStart()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, error);
        QString reason;
        // The API address is the same for all rows; it is what makes the redirect to the other
        // host wrong.
        const auto checked = AppleBrowserSettings::fromValues(values[0], values[1], values[2], values[3],
                                                              QStringLiteral("https://api.example.org"), &reason);
        // On success the reason must stay empty, so this comparison covers the good rows as well
        // as the bad ones.
        QCOMPARE(reason, error);
        QCOMPARE(bool(checked), error.isEmpty());
        if (checked)
            QCOMPARE(checked->redirectUri, values[2]);
    }

    // Checks the values this build was configured with instead of test values, so a bad setting
    // shows up here with its reason before the app is started.
    void buildSettingsHold()
    {
        QString reason;
        QVERIFY2(AppleBrowserSettings::fromBuild(&reason), qPrintable(reason));
    }
};

// QWindow needs a QGuiApplication, which QTEST_MAIN creates when Qt Gui is linked. The moc include
// after it is needed because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestAppleBrowserBridge)
#include "tst_apple_browser_bridge.moc"
