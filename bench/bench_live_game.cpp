// The live game page's cost while a question runs, against the sandbox's own playable game (its
// event rate, its state reads, the 1 s tick) under software rendering: CPU time per second of
// game and the worst frame time. Starts velmora-sandbox from beside itself on a free port and
// joins as a guest.
// Run by hand: QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ./bench_live_game [seconds]

#include "core/config/app_config.h"
#include "core/realtime/realtime_manager.h"
#include "design_system/velmora_fonts.h"
#include "features/auth/application/access_token_provider.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/gameplay/presentation/live_game_screen_state.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

// Plays part of a real game in the live game screen and measures what that costs this process. The
// program starts the sandbox, reads the port from its output, opens a guest session, polls until a
// game is active, and then loads the screen with the token provider, the API object and the launch
// data. During set-up, waiting is done by pumping events, since the process and network replies
// depend on this thread's event loop. The measured part runs in an ordinary blocking loop instead,
// so that polling adds no CPU time to the result.
class GuestTokens : public QObject, public AccessTokenProvider {
public:
    QString token;
    // A copy: GCC 12 moves from a bare member named in co_return.
    QCoro::Task<QString> validAccessToken() override { co_return QString(token); }
};

// The condition is tested before the deadline, so one that has just come true wins over an expired
// timer. Calls may nest: the wait for an active game sends a request inside its condition, and
// that request spins too. A 60 s wait can thus run over by up to the 5 s of its last request.
bool spin(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// A null body means GET; an empty but non-null one would still be posted. The HTTP status is not
// looked at: a timeout or a reply that is not a JSON object comes back as an empty object, so
// callers must check the values they need.
QJsonObject call(QNetworkAccessManager &net, const QUrl &url, const QString &token, const QByteArray &post = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty())
        request.setRawHeader("authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = post.isNull() ? net.get(request) : net.post(request, post);
    spin([reply] { return reply->isFinished(); }, 5000);
    const QJsonObject out = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return out;
}

// User plus system time of all threads of this process. The sandbox is a separate process, so its
// work is not counted. For example, 1 s 700,000 µs of user time and 2 s 500,000 µs of system time
// give 3 + 1.2 = 4.2 s.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and so becomes the minimum of 3 s.
    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 12;

    QProcess sandbox;
    sandbox.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-sandbox")));
    sandbox.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sandbox.start();
    quint16 port = 0;
    QByteArray out;
    spin([&] {
        // Output can arrive in pieces, so it is collected and the whole text is searched again on
        // each pass.
        out += sandbox.readAllStandardOutput();
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("listening on http://127.0.0.1:(\\d+)"))
                                              .match(QString::fromUtf8(out));
        port = m.hasMatch() ? m.captured(1).toUShort() : 0;
        return port != 0;
    }, 5000);
    if (!port) {
        std::fprintf(stderr, "bench_live_game: the sandbox did not start (%s)\n", qPrintable(sandbox.program()));
        return 1;
    }
    // Keeps emptying the sandbox's output during the run so that it does not pile up in QProcess;
    // the text is shown only when the variable is set.
    QObject::connect(&sandbox, &QProcess::readyReadStandardOutput, [&] { const QByteArray o = sandbox.readAllStandardOutput(); if (qEnvironmentVariableIsSet("BENCH_SANDBOX_LOG")) std::fputs(o.constData(), stderr); });
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const AppConfig config = AppConfig::fromValues(QStringLiteral("development"), base,
                                                   QStringLiteral("ws://127.0.0.1:%1/v1/realtime").arg(port));

    QNetworkAccessManager net;
    GuestTokens tokens;
    tokens.token = call(net, QUrl(base + "/v1/guest/session"), {},
                        R"({"tournamentId":"t-live-history","nickname":"Скамейка"})")
                       .value("accessToken")
                       .toString();
    QJsonObject launch;
    spin([&] {
        launch = call(net, QUrl(base + "/v1/player/realtime/active"), tokens.token);
        return launch.value("active").toBool();
    }, 60000);
    // A failed guest session shows up here: its token is empty, and the polls above then went out
    // without an authorization header.
    if (tokens.token.isEmpty() || !launch.value("active").toBool()) {
        std::fprintf(stderr, "bench_live_game: no running game in the sandbox\n");
        return 1;
    }

    registerVelmoraFonts();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    GameplayApi api(config);
    // The three names must exist before the component is created, because its bindings look them
    // up then. The context does not own the two objects, so they have to outlive the page.
    engine.rootContext()->setContextProperty(QStringLiteral("benchTokens"), &tokens);
    engine.rootContext()->setContextProperty(QStringLiteral("benchApi"), &api);
    engine.rootContext()->setContextProperty(QStringLiteral("benchLaunch"), launch.toVariantMap());
    QQuickWindow window;
    window.resize(1280, 820);
    window.show();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\nLiveGameScreen { tokenProvider: benchTokens; api: benchApi; "
                      "launch: benchLaunch }\n",
                      QUrl(QStringLiteral("qrc:/Velmora/bench/Bench.qml")));
    auto *page = qobject_cast<QQuickItem *>(component.create());
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // This places the page in the scene but does not hand over its ownership, hence the explicit
    // delete at the end.
    page->setParentItem(window.contentItem());
    page->setSize(window.size());
    auto *game = page->findChild<LiveGameScreenState *>(QStringLiteral("liveGameState"));

    // Wait for a question with enough time left to measure inside it.
    const bool ready = spin([&] {
        // The manager can still be null at first, so it is tested before use. The extra second is
        // a margin: the default run of 12 s waits for a question with at least 13 s left.
        return game->manager() && game->manager()->phase() == RealtimePhase::live && game->answerSeconds() >= seconds + 1;
    }, 60000);
    if (!ready) {
        std::fprintf(stderr, "bench_live_game: no question long enough came\n");
        return 1;
    }

    int frames = 0, redraws = 0, events = 0;
    double worstFrameMs = 0;
    QElapsedTimer frameClock;
    // Both frame handlers are direct, so they run at the moment the signals are emitted. Queued
    // ones would measure event loop delay instead of the frame.
    QObject::connect(&window, &QQuickWindow::beforeFrameBegin, &window, [&] { frameClock.start(); }, Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::afterFrameEnd, &window, [&] {
        ++frames;
        worstFrameMs = std::max(worstFrameMs, frameClock.nsecsElapsed() / 1e6);
    }, Qt::DirectConnection);
    // Counts change signals of the state, which need not match the number of drawn frames.
    QObject::connect(game, &LiveGameScreenState::changed, [&] { ++redraws; });
    QObject::connect(game->manager(), &RealtimeManager::events, [&] { ++events; });

    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain event loop: the page's own timers and the network are all that wake it.
    QEventLoop loop;
    // The answer goes in halfway (after 6 s of 12), so the cost of answering falls inside the
    // measured span and the other half remains for the confirmation to arrive before it is
    // printed.
    QTimer::singleShot(seconds * 500, game, [game] {
        game->select(QStringLiteral("b"));
        game->submit();
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = cpuSeconds() - cpuStart;
    // The loop may end a little late, so the rate is divided by the time that really passed: 0.6 s
    // of CPU over 12 s prints as 50.0 ms.
    const double gameSeconds = wall.elapsed() / 1000.0;

    std::printf("live game page, %.1f s of a running question (software rendering, 1280 x 820)\n", gameSeconds);
    std::printf("  CPU time per second of game: %.1f ms\n", cpu * 1000 / gameSeconds);
    std::printf("  worst frame: %.2f ms over %d frames\n", worstFrameMs, frames);
    std::printf("  realtime events: %d, state redraws: %d, answer: %s\n", events, redraws,
                game->accepted() ? "accepted" : "not confirmed");
    delete page;
    sandbox.terminate();
    sandbox.waitForFinished(2000);
    return 0;
}
