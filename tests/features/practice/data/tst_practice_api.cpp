/*
 * Runs PracticeApi against a fake service and an in-memory keychain, and checks both what is sent
 * and what is stored. The stored record has a session part (requestId, capability and, once
 * created, sessionId) and a pending part, the one command not yet confirmed. open() uses it to
 * create a session, read the existing one or resend the pending command. command() needs a created
 * session and resends a pending command before it accepts a new one. Several tests plant a record
 * before open() and read it back afterwards.
 */
#include "api_client_testing.h"
#include "fake_service.h"
#include "log_capture.h"
#include "manual_clock.h"
#include "memory_keychain.h"
#include "task_wait.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/format/json_read.h"
#include "core/network/with_timeout.h"
#include "features/practice/data/practice_api.h"
#include "features/practice/data/practice_failure.h"
#include "platform/keychain_channel.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {
using ApiClientTesting::configFor;

const QString sessions = QStringLiteral("/v1/practice/sessions");
// Tied to the session id "s-1", which snapshot() and createdRecord() also use.
const QString commands = QStringLiteral("/v1/practice/sessions/s-1/commands");
const QString recordKey = QStringLiteral("velmora.practice.v1");

// Builds the server's view of a session as text: snapshot("QUESTION", 3) gives
// {"sessionId":"s-1","phase":"QUESTION","questionIndex":3}. The phase is inserted without
// escaping, so pass plain words.
FakeResponse snapshot(const QByteArray &phase, int index = 0)
{
    return FakeResponse::json(R"({"sessionId":"s-1","phase":")" + phase + R"(","questionIndex":)" + QByteArray::number(index)
                              + "}");
}

// Returns an empty object when nothing is stored or the text is not a JSON object. A key missing
// from it reads as undefined, not null, so the isNull() checks on "pending" pass only for a record
// that really holds null.
QJsonObject storedRecord(const MemoryKeychain &keychain)
{
    const std::optional<QString> text = keychain.value(KeychainChannel::setGuest, recordKey);
    return text ? QJsonDocument::fromJson(text->toUtf8()).object() : QJsonObject();
}

// A practice record with a created session, as a previous run leaves it.
QString createdRecord(const QString &pending = QStringLiteral("null"))
{
    // The pending argument is inserted as raw JSON, hence the default text null without quotes.
    // The capability is 64 times the letter a, which fits the 64 hex digits expected of a
    // generated one.
    return QStringLiteral(R"({"session":{"requestId":"r-0","capability":"%1","sessionId":"s-1"},"pending":%2})")
        .arg(QString(64, u'a'), pending);
}

// Accepts a lower-case version 4 UUID, but narrower than the standard: the first digit of the
// fourth group must be 8, where 9, a and b would also be legal.
bool isPracticeId(const QString &id)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-8[0-9a-f]{3}-[0-9a-f]{12}$"));
    return shape.match(id).hasMatch();
}
} // namespace

class TestPracticeApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The keychain starts empty, so open() has to make up a requestId and a capability, create the
    // session and store it.
    void firstOpenCreatesWithItsOwnCapability()
    {
        TestPlatform platform;
        FakeService service;
        service.enqueue("POST", sessions, snapshot("QUESTION"));
        // Switched on so that the empty log below means something: with diagnostics off, silence
        // would prove nothing.
        QaDiagnostics::setEnabledForTesting(true);
        LogCapture log;
        // Resolved: the base's own path does not appear.
        PracticeApi api(configFor(service, QStringLiteral("/api")));

        QCOMPARE(waitTask(api.open()).value(QStringLiteral("phase")).toString(), QStringLiteral("QUESTION"));
        QaDiagnostics::setEnabledForTesting(false);
        QVERIFY(log.events().isEmpty()); // no rest.* events

        QCOMPARE(service.requests().size(), 1);
        const RecordedRequest &create = service.requests().first();
        QCOMPARE(create.method, QByteArray("POST"));
        QCOMPARE(create.path, sessions);
        // The capability travels twice, in this header and in the body, and the body check below
        // uses this value to prove that both are the same.
        const QString capability = QString::fromLatin1(create.header("x-practice-token"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(capability).hasMatch());
        QCOMPARE(create.header("content-type"), QByteArray("application/json"));
        QVERIFY(!create.hasHeader("x-player-version"));
        // Practice runs without a player login; the capability is what identifies the caller.
        QVERIFY(!create.hasHeader("authorization"));
        const QString requestId = create.json().value(QStringLiteral("requestId")).toString();
        QVERIFY2(isPracticeId(requestId), qPrintable(requestId));
        // Compared as text, which also fixes the key order. A QJsonObject would write its keys
        // sorted, with capability before requestId.
        QCOMPARE(create.body, QStringLiteral(R"({"requestId":"%1","capability":"%2"})").arg(requestId, capability).toUtf8());

        const QJsonObject record = storedRecord(platform.keychain);
        QCOMPARE(record.value(QStringLiteral("session")).toObject().value(QStringLiteral("sessionId")).toString(),
                 QStringLiteral("s-1"));
        QVERIFY(record.value(QStringLiteral("pending")).isNull());
    }

    // A new PracticeApi on the same keychain plays the part of a restarted app. Without a pending
    // command it reads the session; with one it sends that command.
    void reopeningResumesTheStoredSession()
    {
        TestPlatform platform;
        FakeService service;
        service.setAnswer("GET", QStringLiteral("/v1/practice/sessions/s-1"), snapshot("QUESTION", 3));
        service.setAnswer("POST", commands, snapshot("REVEAL", 3));
        platform.keychain.setValue(KeychainChannel::setGuest, recordKey, createdRecord());

        // The temporary lives until the end of the full expression, so it outlasts the wait on its
        // task.
        QCOMPARE(waitTask(PracticeApi(configFor(service)).open()).value(QStringLiteral("questionIndex")).toInt(), 3);
        QCOMPARE(service.requests().last().method, QByteArray("GET"));
        QCOMPARE(service.requests().last().header("x-practice-token"), QString(64, u'a').toLatin1());
        QCOMPARE(service.requests().last().header("content-type"), QByteArray("application/json"));

        // After a restart with a command still unconfirmed, that command goes instead of the read.
        const QString pending = QStringLiteral(R"({"requestId":"p-1","kind":"ANSWER","questionIndex":3,"optionKey":"B"})");
        platform.keychain.setValue(KeychainChannel::setGuest, recordKey, createdRecord(pending));
        waitTask(PracticeApi(configFor(service)).open());
        QCOMPARE(service.requests().last().path, commands);
        // The command goes out exactly as it was stored, with the same requestId, so the server
        // can recognise a repeat.
        QCOMPARE(service.requests().last().body, pending.toUtf8());
        QVERIFY(storedRecord(platform.keychain).value(QStringLiteral("pending")).isNull());
    }

    // A command that failed stays pending and blocks new ones until the server has confirmed it.
    void failedCommandIsResentUnchanged()
    {
        TestPlatform platform;
        FakeService service;
        platform.keychain.setValue(KeychainChannel::setGuest, recordKey, createdRecord());
        service.setAnswer("GET", QStringLiteral("/v1/practice/sessions/s-1"), snapshot("QUESTION"));
        PracticeApi api(configFor(service));
        waitTask(api.open());

        service.enqueue("POST", commands, FakeResponse::json(500, "{}"));
        // Written out as try and catch because the status code of the failure is checked too.
        try {
            waitTask(api.command(QStringLiteral("SKIP"), 0));
            QFAIL("expected a practice failure");
        } catch (const PracticeFailure &failure) {
            QCOMPARE(failure.statusCode(), 500);
        }
        // Kept as raw bytes, so that the resend can be compared with it exactly.
        const QByteArray skip = service.requests().last().body;
        QCOMPARE(storedRecord(platform.keychain).value(QStringLiteral("pending")).toObject().value(QStringLiteral("kind")),
                 QJsonValue(QStringLiteral("SKIP")));

        // Answering while the SKIP is unconfirmed sends the SKIP again, with its id.
        service.enqueue("POST", commands, snapshot("REVEAL"));
        // The ANSWER passed here is neither sent nor stored: the request carries the SKIP, and
        // afterwards nothing is pending. The caller has to give its answer again.
        waitTask(api.command(QStringLiteral("ANSWER"), 0, QStringLiteral("A")));
        QCOMPARE(service.requests().last().body, skip);
        QVERIFY(skip.startsWith(R"({"requestId":")"));
        // A SKIP has no option, so the optionKey field is left out and not sent as null.
        QVERIFY(skip.endsWith(R"(","kind":"SKIP","questionIndex":0})"));
        QVERIFY(isPracticeId(QJsonDocument::fromJson(skip).object().value(QStringLiteral("requestId")).toString()));
        QVERIFY(storedRecord(platform.keychain).value(QStringLiteral("pending")).isNull());

        // Once confirmed, the next command is a new one.
        service.enqueue("POST", commands, snapshot("QUESTION", 1));
        waitTask(api.command(QStringLiteral("ANSWER"), 1, QStringLiteral("C")));
        const QJsonObject answer = service.requests().last().json();
        QCOMPARE(answer.value(QStringLiteral("kind")).toString(), QStringLiteral("ANSWER"));
        QCOMPARE(answer.value(QStringLiteral("optionKey")).toString(), QStringLiteral("C"));
        QVERIFY(answer.value(QStringLiteral("requestId")) != QJsonDocument::fromJson(skip).object().value(QStringLiteral("requestId")));
    }

    // Time is driven by hand: the command must still be waiting at 14,999 ms and fail at 15,000
    // ms, and it must remain pending afterwards.
    void silentServerFailsAfterFifteenSeconds()
    {
        TestPlatform platform;
        ManualClock clock;
        // Installed before the API is used, so that its timeout is measured on this clock.
        clock.install();
        FakeService service;
        platform.keychain.setValue(KeychainChannel::setGuest, recordKey, createdRecord());
        service.setAnswer("GET", QStringLiteral("/v1/practice/sessions/s-1"), snapshot("QUESTION"));
        PracticeApi api(configFor(service));
        waitTask(api.open());

        service.setAnswer("POST", commands, FakeResponse::held());
        bool timedOut = false;
        bool settled = false;
        // Runs the command without blocking the test, which still has to move the clock. The task
        // and the pointers are parameters because parameters live in the coroutine frame, while
        // captures would vanish with this temporary lambda. Another exception sets settled but
        // leaves timedOut false, so it is not taken for a timeout.
        [](QCoro::Task<QJsonObject> task, bool *timedOut, bool *settled) -> QCoro::Task<void> {
            try {
                co_await task;
            } catch (const TimeoutError &) {
                *timedOut = true;
            } catch (...) {
            }
            *settled = true;
        }(api.command(QStringLiteral("ANSWER"), 0, QStringLiteral("B")), &timedOut, &settled);

        // The second request is the command; the first was the read in open(). The clock may move
        // only once the command is on its way.
        QVERIFY(service.waitForRequests(2));
        clock.advance(14'999);
        QVERIFY(!settled);
        clock.advance(1);
        QTRY_VERIFY(settled);
        QVERIFY(timedOut);
        const QJsonObject pending = storedRecord(platform.keychain).value(QStringLiteral("pending")).toObject();
        QCOMPARE(pending.value(QStringLiteral("optionKey")).toString(), QStringLiteral("B"));

        // The late answer changes nothing: the command is still pending for the next try.
        service.release(snapshot("REVEAL"));
        // Lets the event loop deliver the late answer before the record is compared.
        QTest::qWait(50);
        QCOMPARE(storedRecord(platform.keychain).value(QStringLiteral("pending")).toObject(), pending);
    }

    // Three creation answers are scripted in order: one without a usable session id, a refusal,
    // and a good one. The first two must leave the record ready for the same creation to be tried
    // again.
    void creationWithoutSessionIdIsRepeated()
    {
        TestPlatform platform;
        FakeService service;
        service.enqueue("POST", sessions, FakeResponse::json(R"({"sessionId":null,"phase":"QUESTION"})"));
        service.enqueue("POST", sessions, FakeResponse::json(503, "{}"));
        service.enqueue("POST", sessions, snapshot("QUESTION"));
        PracticeApi api(configFor(service));

        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.open()));
        // No session id is known yet, so the command is turned down locally and uses up none of
        // the scripted answers.
        QVERIFY_THROWS_EXCEPTION(PracticeSessionError, waitTask(api.command(QStringLiteral("SKIP"), 0)));
        QVERIFY_THROWS_EXCEPTION(PracticeFailure, waitTask(api.open()));
        waitTask(api.open());

        const QList<RecordedRequest> sent = service.requests();
        QCOMPARE(sent.size(), 3); // no command went out without a session
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.path, sessions);
            QCOMPARE(request.body, sent.first().body); // same requestId and capability every time
        }
        QVERIFY(storedRecord(platform.keychain).value(QStringLiteral("pending")).isNull());
    }

    // A stored record that cannot be used stops a normal open(), while open(true) discards it and
    // starts a new session.
    void resetStartsOverAndMendsABadRecord()
    {
        TestPlatform platform;
        FakeService service;
        service.setAnswer("POST", sessions, snapshot("QUESTION"));
        // Valid JSON, but an array where the record has to be an object.
        platform.keychain.setValue(KeychainChannel::setGuest, recordKey, QStringLiteral("[1,2]"));
        PracticeApi api(configFor(service));

        QVERIFY_THROWS_EXCEPTION(DecodingError, waitTask(api.open()));
        // The record is checked before anything is sent, so the bad one causes no request.
        QCOMPARE(service.requests().size(), 0);

        waitTask(api.open(true));
        const QByteArray first = service.requests().last().header("x-practice-token");
        waitTask(api.open(true));
        // Two resets, two creations; the failed open() above adds nothing to the count.
        QCOMPARE(service.requests().size(), 2);
        QVERIFY(service.requests().last().header("x-practice-token") != first);
        // The capability in the keychain must be the one from the latest creation, or later
        // commands would carry an outdated one.
        QCOMPARE(storedRecord(platform.keychain).value(QStringLiteral("session")).toObject().value(QStringLiteral("capability")).toString().toLatin1(),
                 service.requests().last().header("x-practice-token"));
    }

    // The server chooses the session id, so it is encoded before it goes into a path. For "../x y"
    // the slash becomes %2F and the space %20; a raw slash would let the id step out of the
    // sessions path.
    void sessionIdIsOneEncodedSegment()
    {
        TestPlatform platform;
        FakeService service;
        // Answers the creation and the command alike, so no path has to be known in advance.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(R"({"sessionId":"../x y"})"); });
        PracticeApi api(configFor(service));
        waitTask(api.open());
        waitTask(api.command(QStringLiteral("NEXT"), 0));
        QCOMPARE(service.requests().last().path, QStringLiteral("/v1/practice/sessions/..%2Fx%20y/commands"));
    }
};

QTEST_GUILESS_MAIN(TestPracticeApi)
#include "tst_practice_api.moc"
