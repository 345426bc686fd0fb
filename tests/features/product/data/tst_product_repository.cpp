/*
 * Drives ProductRepository against a scripted FakeService and checks the HTTP it sends, the ids it
 * makes up and the failures it reports. Table rows carry a coroutine factory with the expected
 * method, target and body; requests() runs it and compares what the service recorded. The error
 * table gives one bad answer to both a command and the avatar upload, because the two accept
 * different code formats. Each test builds service, config and repository in that order, since the
 * config is made from the service.
 */
#include "api_client_testing.h"
#include "core/network/json_body.h"
#include "features/product/data/product_failure.h"
#include "features/product/data/product_repository.h"

#include <QtTest>

#include <functional>

using namespace ApiClientTesting;
using Call = std::function<QCoro::Task<void>(ProductRepository &)>;
// QtTest keeps the cells of a data table as meta types, so this lets addColumn and QFETCH carry
// the std::function.
Q_DECLARE_METATYPE(Call)

namespace {
// A well-formed key is "upload:" plus a version 4 UUID. The failure test makes bad keys from it by
// cutting the last character or adding a newline.
const QString key = QStringLiteral("upload:0f8fad5b-d9cb-469f-a165-70867728950e");

QByteArray avatarAnswer(const QString &avatarKey)
{
    return QJsonDocument(QJsonObject{{"avatarKey", avatarKey}}).toJson(QJsonDocument::Compact);
}

// Building the body through QJsonDocument escapes the code, so the newline of the "trailing
// newline" row reaches the client inside valid JSON.
QByteArray codeAnswer(const QString &code)
{
    return QJsonDocument(QJsonObject{{"code", code}}).toJson(QJsonDocument::Compact);
}
}

class TestProductRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target"); // every URL appended to the base "<fake>/api"
        QTest::addColumn<QByteArray>("body");

        // The body defaults to empty, which is what the GET rows expect. Target and body are UTF-8
        // literals, so the Cyrillic text is compared byte for byte.
        auto row = [](const char *name, Call call, const char *method, const char *target, const char *body = "") {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(target) << QByteArray(body);
        };
        // The row lambdas capture nothing. Captures of a coroutine lambda live in the lambda
        // object and not in the coroutine frame, so a captured value could be gone when the
        // coroutine resumes.
        row("profile", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.profile("tok"); }, "GET",
            "/api/v1/player/profile");
        row("update profile",
            [](ProductRepository &r) -> QCoro::Task<void> {
                const QJsonObject changes{{"displayName", "Маша"}};
                co_await r.updateProfile("tok", changes);
            },
            "PATCH", "/api/v1/player/profile", R"({"displayName":"Маша"})");
        row("settings",
            [](ProductRepository &r) -> QCoro::Task<void> {
                const QJsonObject changes{{"reducedMotion", true}};
                co_await r.settings("tok", changes);
            },
            "PATCH", "/api/v1/player/settings", R"({"reducedMotion":true})");
        row("upload with the caller's id",
            [](ProductRepository &r) -> QCoro::Task<void> {
                // The length is given explicitly for binary data. The six bytes 89 50 4E 47 0D 0A
                // encode to iVBORw0K, the base64 value expected in the body.
                co_await r.uploadAvatar("tok", QByteArray("\x89PNG\r\n", 6), QStringLiteral("id-1"));
            },
            "POST", "/api/v1/player/profile/avatar", R"({"requestId":"id-1","mimeType":"image/png","base64":"iVBORw0K"})");
        row("legal", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.legalConfirmations("tok"); }, "GET",
            "/api/v1/player/legal-confirmations");
        // The child id is one path segment and is percent-encoded: "c 1" must arrive as c%201.
        row("child legal, id with a space",
            [](ProductRepository &r) -> QCoro::Task<void> { co_await r.legalConfirmations("tok", QStringLiteral("c 1")); },
            "GET", "/api/v1/player/legal-confirmations/children/c%201");
        row("child confirm",
            [](ProductRepository &r) -> QCoro::Task<void> {
                // Insertion order matters here: a QJsonObject sorts its keys and would write
                // action before code. The slash in "c/1" has to become %2F, or the id would split
                // into two path segments.
                const OrderedJsonObject body = OrderedJsonObject().insert("code", "TERMS").insert("action", "ACCEPT");
                co_await r.confirmLegal("tok", body, QStringLiteral("c/1"));
            },
            "POST", "/api/v1/player/legal-confirmations/children/c%2F1", R"({"code":"TERMS","action":"ACCEPT"})");
        row("identity", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.tournamentIdentity("tok"); }, "GET",
            "/api/v1/player/legal-confirmations/tournament-identity");
        row("identity decision",
            [](ProductRepository &r) -> QCoro::Task<void> {
                const OrderedJsonObject body = OrderedJsonObject().insert("requestId", "r-1").insert("accepted", true);
                co_await r.decideTournamentIdentity("tok", body);
            },
            "POST", "/api/v1/player/legal-confirmations/tournament-identity", R"({"requestId":"r-1","accepted":true})");
        row("promotion", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.homePromotion("tok"); }, "GET",
            "/api/v1/player/home-promotion");
        // The caller passes only the token; the limit of 5 comes from the repository.
        row("news", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.news("tok"); }, "GET",
            "/api/v1/player/news?limit=5");
        // An unescaped # would start a URL fragment, which is not sent to a server, so the id
        // would be cut to "n".
        row("news detail", [](ProductRepository &r) -> QCoro::Task<void> { co_await r.newsDetail("tok", "n#1"); }, "GET",
            "/api/v1/player/news/n%231");
        // The caller supplies the message and the key, while the category OTHER is filled in by
        // the repository.
        row("feedback with key",
            [](ProductRepository &r) -> QCoro::Task<void> { co_await r.feedback("tok", "Спасибо!", QStringLiteral("k-1")); },
            "POST", "/api/v1/player/feedback", R"({"category":"OTHER","message":"Спасибо!","idempotencyKey":"k-1"})");
        row("account deletion",
            [](ProductRepository &r) -> QCoro::Task<void> { co_await r.requestAccountDeletion("tok", "delete-1"); }, "POST",
            "/api/v1/player/account-deletion-request", R"({"idempotencyKey":"delete-1"})");
    }

    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);

        FakeService service;
        // One answer serves the whole table. It is a JSON object, as profile() needs, and holds a
        // valid avatar key, without which the upload row would end in a ProductFailure.
        service.setFallback([](const RecordedRequest &) { return FakeResponse::json(avatarAnswer(key)); });
        // The base address ends in /api, so the expected targets also prove that a path prefix of
        // the base is kept.
        const AppConfig config = configFor(service, QStringLiteral("/api"));
        ProductRepository repository(config);
        wait(call(repository));

        verifyPlayerRequest(service, method, target, body, method != "GET");
        // A failed check inside the helper only leaves the helper, so a step added below must stay
        // behind this test.
        if (QTest::currentTestFailed())
            return;
    }

    void generatedIdsAndTheAvatarKey()
    {
        FakeService service;
        service.setAnswer("POST", "/v1/player/profile/avatar", FakeResponse::json(201, avatarAnswer(key)));
        // Both scripted statuses, 201 and 202, differ from 200 and must still count as success.
        // This body is not JSON, which shows that feedback() does not parse it.
        service.setAnswer("POST", "/v1/player/feedback", FakeResponse::json(202, "not even json"));
        const AppConfig config = configFor(service);
        ProductRepository repository(config);

        // The 300 bytes encode to 400 base64 characters, long enough to show that the text is sent
        // in one piece without line breaks.
        QCOMPARE(wait(repository.uploadAvatar("tok", QByteArray(300, 'x'))), key);
        const QJsonObject upload = service.requests().first().json();
        // Without a caller's id the upload makes a lower-case version 4 UUID without braces: the
        // third group starts with 4 and the fourth with 8, 9, a or b.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(upload.value("requestId").toString())
                    .hasMatch());
        QCOMPARE(upload.value("base64").toString(), QString::fromLatin1(QByteArray(300, 'x').toBase64()));

        // A command's answer is not read on success.
        wait(repository.feedback("tok", "Привет"));
        // The default feedback key has another form than the upload id: digits only, at least 16
        // of them.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{16,}$"))
                    .match(service.requests().last().json().value("idempotencyKey").toString())
                    .hasMatch());
    }

    // Commands and the upload filter the server's code differently, hence two expected columns.
    // Commands take digits but refuse a single letter and more than 101 characters; the upload
    // refuses digits but takes "A" and 102 letters. A refused code becomes OPERATION_FAILED.
    void commandAndUploadErrorCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("commandCode");
        QTest::addColumn<QString>("uploadCode");

        const QString fallback = QStringLiteral("OPERATION_FAILED");
        QTest::newRow("upper-case code") << 409 << QByteArray(R"({"code":"NAME_TAKEN","message":"OTHER"})")
                                         << "NAME_TAKEN" << "NAME_TAKEN";
        // A code that is present but malformed ends the search, so the message OTHER must not be
        // used in its place.
        QTest::newRow("lower-case code, no fall back") << 409 << QByteArray(R"({"code":"Name_taken","message":"OTHER"})")
                                                       << fallback << fallback;
        QTest::newRow("blank code") << 409 << QByteArray(R"({"code":" "})") << fallback << fallback;
        QTest::newRow("message only") << 409 << QByteArray(R"({"message":"PROFILE_LOCKED"})") << "PROFILE_LOCKED"
                                      << "PROFILE_LOCKED";
        QTest::newRow("digit: commands only") << 400 << QByteArray(R"({"code":"AGE_14_REQUIRED"})") << "AGE_14_REQUIRED"
                                              << fallback;
        QTest::newRow("one letter") << 422 << QByteArray(R"({"code":"A"})") << fallback << "A";
        QTest::newRow("102 characters") << 422 << codeAnswer(QString(102, u'A')) << fallback
                                        << QString(102, u'A');
        QTest::newRow("101 characters") << 422 << codeAnswer(QString(101, u'A'))
                                        << QString(101, u'A') << QString(101, u'A');
        // In a regular expression $ also matches before a final newline, so a filter built on it
        // alone would let this code through.
        QTest::newRow("trailing newline") << 409 << codeAnswer("NAME_TAKEN\n") << fallback << fallback;
        QTest::newRow("not JSON") << 500 << QByteArray("<html>") << fallback << fallback;
        QTest::newRow("JSON list") << 500 << QByteArray(R"(["NAME_TAKEN"])") << fallback << fallback;
    }

    void commandAndUploadErrorCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, commandCode);
        QFETCH(QString, uploadCode);

        FakeService service;
        // The lambda refers to status and body of this test; both are declared before the service
        // and so outlive it.
        service.setFallback([&](const RecordedRequest &) { return FakeResponse::json(status, body); });
        const AppConfig config = configFor(service);
        ProductRepository repository(config);

        const std::optional<ProductFailure> command = failureOf<ProductFailure>(repository.updateProfile("tok", {}));
        QVERIFY(command);
        QCOMPARE(command->code(), commandCode);
        const std::optional<ProductFailure> upload = failureOf<ProductFailure>(repository.uploadAvatar("tok", "png"));
        QVERIFY(upload);
        QCOMPARE(upload->code(), uploadCode);
    }

    void readsAndUploadSuccessFailures()
    {
        FakeService service;
        const AppConfig config = configFor(service);
        ProductRepository repository(config);

        // Reads ignore the server's code: PROFILE_LOCKED would pass for a command, yet profile()
        // reports OPERATION_FAILED.
        service.setAnswer("GET", "/v1/player/profile", FakeResponse::json(409, R"({"code":"PROFILE_LOCKED"})"));
        const std::optional<ProductFailure> read = failureOf<ProductFailure>(repository.profile("tok"));
        QVERIFY(read);
        QCOMPARE(read->code(), "OPERATION_FAILED");

        // A successful status with a JSON list is a broken body, not a refusal, so the error type
        // is JsonBodyError instead of ProductFailure.
        service.setAnswer("GET", "/v1/player/profile", FakeResponse::json("[]"));
        QVERIFY(failureOf<JsonBodyError>(repository.profile("tok")));

        // Four answers that are valid JSON without a usable key: a name without the upload form, a
        // key one character short, a key with a newline, and a number.
        for (const QByteArray answer : {avatarAnswer("avatar-neon-bird"), avatarAnswer(key.chopped(1)),
                                        avatarAnswer(key + "\n"), QByteArray(R"({"avatarKey":7})")}) {
            service.setAnswer("POST", "/v1/player/profile/avatar", FakeResponse::json(answer));
            const std::optional<ProductFailure> malformed = failureOf<ProductFailure>(repository.uploadAvatar("tok", "png"));
            QVERIFY2(malformed, answer.constData());
            QCOMPARE(malformed->code(), "OPERATION_FAILED");
        }
        // Text that is not JSON fails one step earlier than a bad key, in parsing, and so gives
        // JsonBodyError.
        service.setAnswer("POST", "/v1/player/profile/avatar", FakeResponse::text(200, "done"));
        QVERIFY(failureOf<JsonBodyError>(repository.uploadAvatar("tok", "png")));
    }
};

QTEST_GUILESS_MAIN(TestProductRepository)
#include "tst_product_repository.moc"
