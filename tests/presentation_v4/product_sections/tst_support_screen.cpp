// The support page against the fake service: the trimmed message, the kept idempotency key and
// the page closing once the server took the message.
#include "account_page_harness.h"

#include "presentation_v4/product_sections/support_screen_state.h"

#include <QtTest>

namespace {

const QString feedbackPath = QStringLiteral("/v1/player/feedback");

// Gives an empty string if the body has no key, which then fails the comparison with the expected
// one.
QString keyOf(const RecordedRequest &request) { return request.json().value(QStringLiteral("idempotencyKey")).toString(); }

} // namespace

class TestSupportScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sends the same text, the same text with other blanks, and a changed text. The key must
    // follow the trimmed text: a retry keeps it, and a real change replaces it.
    void retriesKeepTheKeyWhileTheTextStaysTheSame()
    {
        ProductFixture f;
        QmlHarness harness(QSize(1280, 820));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SupportScreen")), qPrintable(harness.lastErrors()));
        auto *state = pageState<SupportScreenState>(harness, QStringLiteral("supportScreen"));
        QSignalSpy snacks(state, &SupportScreenState::snack);

        // Only blanks: nothing is sent, nothing is shown.
        QVERIFY(harness.type(harness.findInScene(QStringLiteral("supportMessage")), QStringLiteral("   ")));
        // The button can be clicked even with blanks only; it is the sending that does nothing.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("supportSend"))));
        harness.settle(50);
        QVERIFY(f.service.requests().isEmpty());
        QVERIFY(snacks.isEmpty());

        state->setMessage(QStringLiteral("  Не открывается турнир\nОсенний кубок  "));
        // The counter takes the text as typed: 35 characters with the line break, plus two blanks
        // on each side, make 39. The blanks are removed only in the request.
        QCOMPARE(itemText(harness, QStringLiteral("supportCounter")), QStringLiteral("39 / 4000"));
        harness.settle(30);
        harness.screenshot(QStringLiteral("support_page"));
        f.preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}, {QStringLiteral("highContrast"), true}});
        harness.settle(300);
        harness.screenshot(QStringLiteral("support_page_high_contrast"));
        f.preferences.apply(QVariantMap{{QStringLiteral("reducedMotion"), true}});
        f.service.enqueue("POST", feedbackPath, FakeResponse::held());
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("supportSend"))));
        QVERIFY(QmlHarness::waitFor([&] { return f.service.heldCount() == 1; }));
        QCOMPARE(harness.findInScene(QStringLiteral("supportSend"))->property("label").toString(), QStringLiteral("Отправляем…"));
        QVERIFY(!actionable(harness, QStringLiteral("supportSend")));
        // Goes past the blocked button straight to the state. The count of three requests below
        // shows that this call sent none.
        state->startSend(); // a second tap while sending
        // The clock has not moved since the click, so its present time is the one in the key.
        const QString firstKey = QStringLiteral("feedback-%1").arg(f.clock.nowUs());
        // In the raw string \n stays a backslash and a letter, which is how JSON writes the line
        // break inside the message.
        QCOMPARE(f.service.requestsTo(feedbackPath).first().body,
                 (QStringLiteral(R"({"category":"OTHER","message":"Не открывается турнир\nОсенний кубок","idempotencyKey":"%1"})")
                      .arg(firstKey).toUtf8()));
        QVERIFY(f.service.release(FakeResponse::json(503, "{}")));
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 1; }));
        QCOMPARE(snacks.first().first().toString(), QStringLiteral("Сообщение не отправлено. Текст сохранён — попробуйте ещё раз."));
        // The typed text stays untouched, with its outer blanks, although the trimmed form was
        // sent.
        QCOMPARE(state->message(), QStringLiteral("  Не открывается турнир\nОсенний кубок  "));
        QCOMPARE(Navigator::instance()->depth(), 2);

        // Other blanks around the same text: the same key; one more letter: a new one.
        f.clock.advance(7);
        state->setMessage(QStringLiteral("Не открывается турнир\nОсенний кубок\n"));
        f.service.enqueue("POST", feedbackPath, FakeResponse::json(502, "{}"));
        state->startSend();
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 2; }));
        state->setMessage(QStringLiteral("Не открывается турнир\nОсенний кубок!"));
        f.service.enqueue("POST", feedbackPath, FakeResponse::json(500, "{}"));
        state->startSend();
        QVERIFY(QmlHarness::waitFor([&] { return snacks.size() == 3; }));
        const QList<RecordedRequest> sent = f.service.requestsTo(feedbackPath);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(keyOf(sent.at(1)), firstKey);
        // The clock still stands where advance(7) left it, so the new key is 7 above the first.
        QCOMPARE(keyOf(sent.at(2)), QStringLiteral("feedback-%1").arg(f.clock.nowUs()));

        // Accepted: the page closes without a message.
        f.service.enqueue("POST", feedbackPath, FakeResponse::json(R"({"status":"RECEIVED"})"));
        // The text has not changed since the third failure, so this request must carry that
        // attempt's key.
        QVERIFY(harness.click(harness.findInScene(QStringLiteral("supportSend"))));
        QVERIFY(QmlHarness::waitFor([] { return Navigator::instance()->depth() == 1; }));
        QCOMPARE(keyOf(f.service.requestsTo(feedbackPath).last()), keyOf(sent.at(2)));
        // Still the three failure messages: the closing page is the only sign of success.
        QCOMPARE(snacks.size(), 3);
    }

    // Checks the limit in the state alone and then through the input field, where the field must
    // be cut back as well.
    void messageStopsAtTheLimit()
    {
        SupportScreenState state;
        // 4100 letters go in and 4000 are kept: text that is too long is shortened, not refused.
        state.setMessage(QString(4100, u'я'));
        QCOMPARE(state.message().size(), 4000);
        QCOMPARE(state.counterText(), QStringLiteral("4000 / 4000"));
        ProductFixture f;
        QmlHarness harness(QSize(900, 700));
        QVERIFY2(pushAccountPage(harness, f, QStringLiteral("R4SupportScreen")), qPrintable(harness.lastErrors()));
        auto *page = pageState<SupportScreenState>(harness, QStringLiteral("supportScreen"));
        QQuickItem *input = harness.findInScene(QStringLiteral("supportMessage"));
        // 3999 letters and "bcd" make 4002, so there is room for "b" only and the end is dropped.
        input->setProperty("text", QString(3999, u'a') + QStringLiteral("bcd"));
        QCOMPARE(page->message(), QString(3999, u'a') + u'b');
        // The field must be set back to the shortened text, or it would show letters that are not
        // in the message.
        QCOMPARE(input->property("text").toString(), page->message());
    }
};

QTEST_MAIN(TestSupportScreen)
#include "tst_support_screen.moc"
