#pragma once

#include "core/config/app_config.h"
#include "core/realtime/realtime_manager.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/gameplay/presentation/live_game_screen_state.h"

#include "fake_realtime_service.h"
#include "fake_service.h"
#include "manual_clock.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

// One live game against the fake service and the fake realtime service, with the manual clock.
// The server's state document is `server`; every state read answers it as it then is.
struct LiveGameFixture {
    static inline const QString sessionPath = QStringLiteral("/v1/player/game-runtime/sessions/s1");
    static inline const QString resultPath = QStringLiteral("/v1/player/game-runtime/tournaments/t1/result");
    static inline const QString stream = QStringLiteral("game:s1");

    ManualClock clock;
    FakeService http;
    FakeRealtimeService realtime;
    AppConfig config;
    GameplayApi api;
    QJsonObject server;
    bool holdReads = false;
    int tokenCalls = 0;
    qint64 sequence = 0; // of the last event sent on the game stream

    LiveGameFixture()
        : config(AppConfig::fromValues(QStringLiteral("test"), http.baseUrl().toString(), realtime.url().toString())),
          api(config)
    {
        clock.install();
        http.setHandler("GET", sessionPath, [this](const RecordedRequest &) {
            if (holdReads)
                return FakeResponse::held();
            return FakeResponse::json(QJsonDocument(server).toJson(QJsonDocument::Compact));
        });
    }

    static QJsonObject launch()
    {
        return {{"sessionId", "s1"}, {"tournamentId", "t1"}, {"streams", QJsonArray{stream}}, {"moduleId", "quick-choice"}};
    }

    // A server time stamp msFromNow away from the manual clock (plus the server's own lead).
    QString at(qint64 msFromNow, qint64 serverLeadMs = 0) const
    {
        return QDateTime::fromMSecsSinceEpoch(clock.nowMs() + msFromNow + serverLeadMs, Qt::UTC).toString(Qt::ISODateWithMs);
    }

    static QJsonObject question(const QString &id, const QString &deadline)
    {
        QJsonObject q{{"questionInstanceId", id},
                      {"questionText", "Какая планета ближе всех к Солнцу?"},
                      {"answerOptions", QJsonArray{QJsonObject{{"key", "a"}, {"text", "Венера"}},
                                                   QJsonObject{{"key", "b"}, {"text", "Меркурий"}},
                                                   QJsonObject{{"key", "c"}, {"text", "Марс"}},
                                                   QJsonObject{{"key", "d"}, {"text", "Земля"}}}}};
        if (!deadline.isEmpty())
            q.insert("answerDeadline", deadline);
        return q;
    }

    void ask(const QString &id, qint64 deadlineMs = 20000)
    {
        server = QJsonObject{{"status", "RUNNING"}, {"question", question(id, at(deadlineMs))},
                             {"questionNumber", 3}, {"questionCount", 10}};
    }

    std::unique_ptr<LiveGameScreenState> makeState()
    {
        auto state = std::make_unique<LiveGameScreenState>();
        state->setApi(&api);
        state->setLaunch(launch());
        state->setTokenFunction([this]() -> QCoro::Task<QString> {
            ++tokenCalls;
            co_return QStringLiteral("tok");
        });
        return state;
    }

    int reads() const { return int(http.requestsTo(sessionPath).size()); }

    // Runs the event loop until the condition holds; wakes on every event, not on a poll period.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }

    // Lets the network and the event loop run for a moment of real time, the clock standing still.
    static void settle(int ms = 30) { QTest::qWait(ms); }

    bool waitLive(LiveGameScreenState &state)
    {
        return waitFor([&] { return state.manager() && state.manager()->phase() == RealtimePhase::live && !state.reading(); });
    }

    FakeRealtimeConnection *connection() const { return realtime.last(); }

    void sendEvent(const QString &type, const QJsonObject &payload = {})
    {
        connection()->sendEvent(stream, ++sequence, payload, type);
    }
};
