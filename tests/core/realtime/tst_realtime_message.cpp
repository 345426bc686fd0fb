#include "core/realtime/realtime_message.h"

#include "realtime_message_cases.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QtTest>

using F = RealtimeMessage::Field;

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
            QCOMPARE(parse, RealtimeMessage::Parse::otherJson);
        } else {
            QFAIL("a case for rejectsWhatIsNotJson");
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
        for (const auto &[text, expected] : numbers) {
            QCOMPARE(RealtimeMessage::parse("{\"sequence\":" + text + "}", m), RealtimeMessage::Parse::object);
            QCOMPARE(m.integer(F::sequence), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestRealtimeMessage)
#include "tst_realtime_message.moc"
