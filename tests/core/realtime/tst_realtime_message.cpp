/*
 * Feeds JSON text to a parser that goes over it once and compares its verdict and decoded values
 * with what QJsonDocument makes of the same bytes. Lists of cases from a shared header become test
 * rows, and a parse has three outcomes: an object, some other JSON value, or no JSON. Later cases
 * read single fields out of a parsed message, and build events both from a JSON object and from a
 * slice of raw text. Where Qt's parser supplies the expected value, the two must match exactly.
 */
#include "core/realtime/realtime_event.h"
#include "core/realtime/realtime_message.h"

#include "realtime_message_cases.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtTest>

using F = RealtimeMessage::Field;

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once per row, so
// renaming one means renaming both.
class TestRealtimeMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On valid JSON the one-pass check agrees with the full parser.
    void agreesWithTheFullParser_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char *text : kJsonCases)
            QTest::newRow(text) << QByteArray(text);
    }

    void rejectsWhatIsNotJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char *text : kNotJsonCases)
            QTest::newRow(text) << QByteArray(text);
        // These are well formed by the grammar but do not fit a double, so they count as notJson
        // too. The two long rows below stand for 1e400, beyond the largest double of about
        // 1.8e308, and 1e-401, beneath the smallest of about 4.9e-324.
        for (const char *text : kOutOfRangeCases)
            QTest::newRow(text) << QByteArray(text);
        // Without an exponent, only a very long number leaves the range.
        QTest::newRow("400 digits") << "{\"n\":1" + QByteArray(400, '0') + '}';
        QTest::newRow("400 decimals") << "{\"n\":0." + QByteArray(400, '0') + "1}";
    }

    void outOfRangeCasesAreRefusedByTheFullParser()
    {
        // Shows that refusing such numbers is no disagreement with Qt: its parser reports
        // IllegalNumber for the same texts.
        for (const QByteArray text : {QByteArray(kOutOfRangeCases[0]), "{\"n\":1" + QByteArray(400, '0') + '}',
                                      "{\"n\":0." + QByteArray(400, '0') + "1}"}) {
            QJsonParseError error{};
            QJsonDocument::fromJson(text, &error);
            QCOMPARE(error.error, QJsonParseError::IllegalNumber);
        }
    }

    void rejectsWhatIsNotJson()
    {
        QFETCH(QByteArray, text);
        RealtimeMessage message;
        QCOMPARE(RealtimeMessage::parse(text, message), RealtimeMessage::Parse::notJson);
    }

    void agreesWithTheFullParser()
    {
        QFETCH(QByteArray, text);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        // Qt's parser takes no plain values at the top; judge those inside an array instead.
        const bool scalarJson = error.error != QJsonParseError::NoError
            && QJsonDocument::fromJson('[' + text + ']').array().size() == 1;
        RealtimeMessage message;
        const RealtimeMessage::Parse parse = RealtimeMessage::parse(text, message);
        if (document.isObject()) {
            QCOMPARE(parse, RealtimeMessage::Parse::object);
            QCOMPARE(message.object(), document.object());
        } else if (document.isArray() || scalarJson) {
            // The size check above keeps out text such as 1,2, which turns into two values once it
            // is put in brackets, and blank text, which gives an empty array.
            QCOMPARE(parse, RealtimeMessage::Parse::otherJson);
        } else {
            // A row that is valid in neither reading fails here instead of passing unchecked.
            QFAIL("a case for rejectsWhatIsNotJson");
        }
    }

    // The scan of a string takes many bytes a step: whatever byte ends a run, at any place, is seen.
    void stringsEndWhereverTheirSpecialByteFalls()
    {
        // All of these may stand inside a string: complete escapes, a two-byte UTF-8 letter, DEL,
        // and the space, which is the lowest byte allowed unescaped.
        const QList<QByteArray> inner{"\\\"", "\\\\", "\\u0041", "\xd0\xb8", "\x7f", " "};
        // Bytes under 0x20 must be escaped in JSON, and a backslash before x is no known escape.
        const QList<QByteArray> broken{"\x01", "\x1f", "\t", "\\x"};
        for (int n = 0; n <= 40; ++n) {
            const QByteArray run(n, 'a');
            for (const QByteArray &special : inner) {
                // The run of n letters shifts the special byte and the tail shifts the closing
                // quote: n = 20 puts 20 letters before it and 3 after.
                const QByteArray text = "{\"type\":\"" + run + special + QByteArray(n % 17, 'b') + "\"}";
                RealtimeMessage m;
                QCOMPARE(RealtimeMessage::parse(text, m), RealtimeMessage::Parse::object);
                QCOMPARE(m.string(F::type), QJsonDocument::fromJson(text).object().value("type").toString());
            }
            for (const QByteArray &special : broken) {
                RealtimeMessage m;
                const QByteArray text = "{\"type\":\"" + run + special + "\"}";
                QVERIFY2(RealtimeMessage::parse(text, m) == RealtimeMessage::Parse::notJson, text.constData());
            }
            RealtimeMessage m;
            QCOMPARE(RealtimeMessage::parse("{\"type\":\"" + run, m), RealtimeMessage::Parse::notJson); // never closed
        }
    }

    void readsTheProtocolFields()
    {
        RealtimeMessage m;
        QCOMPARE(RealtimeMessage::parse(kFieldsCase, m), RealtimeMessage::Parse::object);
        QCOMPARE(m.string(F::streamId), QStringLiteral("g:1"));
        QCOMPARE(m.integer(F::sequence), 8); // the last of repeated keys wins
        QCOMPARE(m.integer(F::baseSequence), 3);
        QVERIFY(m.isObject(F::payload));
        QCOMPARE(m.raw(F::payload), QByteArray(kFieldsPayload));
        QCOMPARE(m.string(F::serverTime), QStringLiteral("2026"));

        const QList<std::pair<QByteArray, std::optional<qint64>>> numbers{
            {"9.5", std::nullopt}, {"1e2", 100}, {"-4", -4}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
            {"9223372036854775808", std::nullopt}, {"\"5\"", std::nullopt}};
        // The message is reused, so each parse must replace the earlier fields: after the largest
        // qint64, the next row has to read as empty. That number, 2^63, is still valid JSON, hence
        // Parse::object. 1e2 is whole and reads as 100, while 9.5 and the quoted 5 give nothing.
        for (const auto &[text, expected] : numbers) {
            QCOMPARE(RealtimeMessage::parse("{\"sequence\":" + text + "}", m), RealtimeMessage::Parse::object);
            QCOMPARE(m.integer(F::sequence), expected);
        }
    }

    void eventsFromJsonAndFromText()
    {
        const QJsonObject message{{"type", "game.state"}, {"streamId", "g:1"}, {"sequence", 4},
                                  {"payload", QJsonObject{{"a", 1}}}, {"serverTime", "2026-01-01T00:00:00Z"}};
        const auto event = RealtimeEvent::fromJson(message);
        QVERIFY(event);
        QCOMPARE(event->sequence(), 4);
        QCOMPARE(event->payload(), (QJsonObject{{"a", 1}}));
        const QByteArray text = R"(xx{"a":1}yy)";
        // Offsets 2 and 9 bound the seven bytes of the object, the end being exclusive, so the
        // padding must stay unread. No server time is passed here, and the events still compare
        // equal.
        QCOMPARE(RealtimeEvent("g:1", 4, "game.state", text, 2, 9), *event); // decoded on first read

        // Each key is required: taking away just one must make fromJson return nothing.
        for (const char *key : {"type", "streamId", "sequence", "payload", "serverTime"}) {
            QJsonObject broken = message;
            broken.remove(QLatin1String(key));
            QVERIFY2(!RealtimeEvent::fromJson(broken), key);
        }
        QJsonObject badTime = message;
        badTime.insert("serverTime", "yesterday");
        QVERIFY(!RealtimeEvent::fromJson(badTime));
    }
};

QTEST_GUILESS_MAIN(TestRealtimeMessage)
#include "tst_realtime_message.moc"
