// The edit-profile page against the fake service: the inputs it starts from, each field's limit,
// the refusals before anything is sent, the saved body, the server's codes to their sentences, the
// photo pick (a picture made here, a refused huge file that is never read) and the upload's
// request id kept across a retry, the avatar grid and the date picker.
#include "profile_fixture.h"

#include "core/media/avatar_photo.h"
#include "features/product/data/product_failure.h"
#include "features/product/data/product_repository.h"
#include "platform/image_picker.h"
#include "presentation_v4/product_sections/r4_date_picker_state.h"
#include "presentation_v4/product_sections/r4_edit_profile_screen_state.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(FakeResponse)

namespace {

using State = R4EditProfileScreenState;

// Read with GET and updated with PATCH during a save; a waiting photo then goes to the avatar path
// with POST.
const QString kProfile = QStringLiteral("/v1/player/profile");
const QString kAvatar = QStringLiteral("/v1/player/profile/avatar");
// The expected sentences are written out here instead of being taken from the state, so a change
// of wording there fails the tests.
const QString kIncomplete = QStringLiteral("Укажите имя, фамилию, город и дату рождения.");
const QString kPhotoFailure = QStringLiteral("Не удалось открыть фото. Выберите другой снимок или попробуйте позже.");
const QString kPhotoNotUploaded = QStringLiteral("Анкета сохранена, но фото не загрузилось. Попробуйте сохранить ещё раз.");
const QString kGuardian =
    QStringLiteral("Для личного фото ребёнка нужно отдельное разрешение родителя в разделе «Семья». Можно выбрать готовый аватар.");
// An avatar key unlike the catalogue's "avatar-…" keys, so a test can tell the server's avatar
// from the one the page was opened with.
const QString kUploadKey = QStringLiteral("upload:0b0c9a4e-62e1-4b8e-9a55-0f1d2c3b4a59");

// Malformed JSON gives an empty object without an error, so a typo in a literal shows up as a
// profile with fields missing.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

// The default profile has names and an avatar but no nickname. Tests that save without choosing an
// avatar expect "avatar-robo-helper" from here in the body.
const QJsonObject kPublic = object(R"({"firstName": "Иван", "lastName": "Петров", "displayName": "Иван Петров",
                                       "displayMode": "FULL_NAME", "avatarKey": "avatar-robo-helper"})");

// The page on the stack with its state, opened on this profile.
struct Page : ProfileFixture {
    // Fixes "today" for the page: the date picker ends at 2026-06-15 and, with no date yet, starts
    // from 2008-01-01. Noon UTC is still 15 June in zones from UTC-12 to UTC+11.
    ManualClock clock{QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()};
    // Turns null by itself when the state is destroyed, which waitIdle() counts as idle.
    QPointer<State> state;

    // The defaults leave the birth date unset, so a save is refused until a test supplies one, for
    // example with fillValid().
    explicit Page(const QJsonObject &publicProfile = kPublic, const QJsonObject &privateAccount = object(R"({"city": "Казань"})"),
                  bool choosePhoto = false, bool adminLocked = false)
    {
        clock.install();
        // The stack has to be loaded before the push, because its onCompleted handler is what
        // gives the Navigator a stack to push on.
        loadStack();
        state = new State(&controller, product(), publicProfile, privateAccount, choosePhoto, adminLocked);
        Navigator::instance()->push(QVariant::fromValue(Navigator::Page::EditProfile),
                                    {{QStringLiteral("editState"), QVariant::fromValue(state.data())}});
        // A constructor can't return a failure, so a page that does not appear is logged with the
        // QML errors, and the test then fails at its own checks.
        if (!QmlHarness::waitFor([this] { return scene(QStringLiteral("editProfileSave")) != nullptr; }))
            qWarning("the page did not show: %s", qPrintable(harness.lastErrors()));
        stackSettled();
    }
    // Takes the manual clock out of global use before the member itself is destroyed; otherwise
    // later code would reach a dead clock.
    ~Page() { Clock::setCurrent(nullptr); }

    // Sets the four values that a save requires. The date is taken only while it is unlocked, so
    // this fits pages opened without a birth date from the server.
    void fillValid()
    {
        state->setName(QStringLiteral("Иван"));
        state->setSurname(QStringLiteral("Петров"));
        state->setCity(QStringLiteral("Казань"));
        state->setBirthDate(QDate(2012, 5, 7));
    }
    bool waitIdle() { return QmlHarness::waitFor([this] { return !state || !state->busy(); }); }
    bool click(const QString &name) { return harness.click(scene(name)); }
    // A sheet or dialog the page opened (popups hang below the page, not in its visual tree).
    QObject *popup(const QString &name) const
    {
        QQuickItem *view = scene(QStringLiteral("editProfilePage"));
        // findChild() follows QObject parents through all levels, which is how it reaches popups
        // that scene() would have to find as visual items.
        return view ? view->findChild<QObject *>(name) : nullptr;
    }
    // Gone means either destroyed or hidden. The popup is looked up again on each poll because it
    // may disappear between two polls.
    bool popupGone(const QString &name) const
    {
        return QmlHarness::waitFor([&] { return !popup(name) || !popup(name)->property("visible").toBool(); });
    }
    bool sheetShown(const QString &name)
    {
        // The comma expression lets the scene settle and then yields true. If the sheet does not
        // show, && stops first and the result is false without the extra wait.
        return QmlHarness::waitFor([&] { return scene(name) && scene(name)->isVisible(); }) && (harness.settle(300), true);
    }
    // Keeps the order of sending. It is needed where one save produces several kinds of request,
    // since the last request overall may then be the upload. Callers that take constLast() need at
    // least one match.
    QList<RecordedRequest> sent(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : service.requests())
            if (r.method == method && r.path == path)
                found << r;
        return found;
    }
};

} // namespace

// Tests that need the page build their own Page, so profile, requests and chosen file do not carry
// over. Tests of plain values create a State with no controller or repository.
class TestEditProfileScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsFromTheProfile_data()
    {
        // JSON columns are QByteArray, so the rows wrap their literals: QtTest stores a bare
        // literal as a QString, which would not match the column type. The enum is cast to int for
        // the same reason.
        QTest::addColumn<QByteArray>("publicProfile");
        QTest::addColumn<QByteArray>("privateAccount");
        QTest::addColumn<bool>("adminLocked");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<int>("mode");
        // The three flags are joined with "and", so a single false is enough. The "{}" rows expect
        // true, which means a missing flag counts as shown.
        QTest::addColumn<bool>("flags"); // all three shown
        QTest::addColumn<QString>("birthLabel");
        QTest::addColumn<bool>("locked");
        QTest::newRow("empty profile") << QByteArray("{}") << QByteArray("{}") << false << "" << "avatar-neon-bird"
                                       << int(State::DisplayMode::FullName) << true << "Не указана" << false;
        // There is no nickname field here, so in NICKNAME mode the shown name "Знайка" fills in.
        // Only showLevel is false, and that makes the joined flags false.
        QTest::newRow("nickname taken from the shown name")
            << QByteArray(R"({"displayMode": "NICKNAME", "displayName": "Знайка", "showLevel": false})") << QByteArray("{}")
            << false << "Знайка" << "avatar-neon-bird" << int(State::DisplayMode::Nickname) << false << "Не указана" << false;
        QTest::newRow("the placeholder name is no nickname")
            << QByteArray(R"({"displayMode": "NICKNAME", "displayName": "Участник"})") << QByteArray("{}") << false << ""
            << "avatar-neon-bird" << int(State::DisplayMode::Nickname) << true << "Не указана" << false;
        // The time part is dropped: "2012-05-07T00:00:00Z" becomes "07.05.2012". With no
        // displayMode the mode falls back to the full name, although a nickname is present.
        QTest::newRow("own nickname wins, date on the server locks")
            << QByteArray(R"({"nickname": "Зн", "displayName": "Знайка", "avatarKey": "avatar-wizard-cat"})")
            << QByteArray(R"({"dateOfBirth": "2012-05-07T00:00:00Z"})") << false << "Зн" << "avatar-wizard-cat"
            << int(State::DisplayMode::FullName) << true << "07.05.2012" << true;
        // The lock depends on the server having sent a date, not on whether it could be read, so
        // the label stays "Не указана" while the field is closed.
        QTest::newRow("an unparsable date is none but still locks")
            << QByteArray("{}") << QByteArray(R"({"dateOfBirth": "7 мая"})") << false << "" << "avatar-neon-bird"
            << int(State::DisplayMode::FullName) << true << "Не указана" << true;
        QTest::newRow("locked by the server flag") << QByteArray("{}") << QByteArray(R"({"dateOfBirthLocked": true})") << false
                                                   << "" << "avatar-neon-bird" << int(State::DisplayMode::FullName) << true
                                                   << "Не указана" << true;
        QTest::newRow("locked by an administrator") << QByteArray("{}") << QByteArray("{}") << true << ""
                                                    << "avatar-neon-bird" << int(State::DisplayMode::FullName) << true
                                                    << "Не указана" << true;
    }
    void startsFromTheProfile()
    {
        QFETCH(QByteArray, publicProfile);
        QFETCH(QByteArray, privateAccount);
        QFETCH(bool, adminLocked);
        // Null controller and repository are enough because only the starting values are read and
        // nothing is sent. The false before adminLocked means the page was not opened for choosing
        // a photo.
        const State state(nullptr, nullptr, QJsonDocument::fromJson(publicProfile).object(),
                          QJsonDocument::fromJson(privateAccount).object(), false, adminLocked);
        QTEST(state.nickname(), "nickname");
        QTEST(state.avatar(), "avatar");
        QTEST(int(state.displayMode()), "mode");
        QTEST(state.showLeague() && state.showLevel() && state.showBadges(), "flags");
        QTEST(state.birthDateLabel(), "birthLabel");
        QTEST(state.birthLocked(), "locked");
    }

    void fieldsKeepTheirLimits()
    {
        State state(nullptr, nullptr, {}, {}, false, false);
        // Each "я" is one UTF-16 unit, so size() equals the number of letters, and 200 is above
        // all four limits. The setters cut the text instead of refusing it.
        const QString long200 = QString(200, u'я');
        state.setName(long200);
        state.setSurname(long200);
        state.setCity(long200);
        state.setNickname(long200);
        QCOMPARE(state.name().size(), 40);
        QCOMPARE(state.surname().size(), 40);
        QCOMPARE(state.city().size(), 120);
        QCOMPARE(state.nickname().size(), 80);
        // A character outside the basic plane counts once.
        state.setName(QString::fromUcs4(U"🦊").repeated(41));
        // The fox takes two UTF-16 units, so 41 of them are 82 units. Counting code points keeps
        // 40 foxes (80 units); a cut at 40 units would leave 20. That is why the check goes
        // through toUcs4() and not size().
        QCOMPARE(state.name().toUcs4().size(), 40);
    }

    void refusesBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("birthDate");
        QTest::addColumn<bool>("nicknameMode");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("snack");
        QTest::newRow("one-letter name") << "И" << "Казань" << true << false << "" << kIncomplete;
        // Three spaces count as no city, because blanks at the ends do not count towards a value.
        QTest::newRow("blank city") << "Иван" << "   " << true << false << "" << kIncomplete;
        QTest::newRow("no birth date") << "Иван" << "Казань" << false << false << "" << kIncomplete;
        // " З " has three characters but one letter after trimming, which is below the minimum of
        // 2. The other fields are valid, so the nickname rule is the one that answers.
        QTest::newRow("one-letter nickname") << "Иван" << "Казань" << true << true << " З "
                                             << "Введите никнейм — минимум 2 символа.";
    }
    void refusesBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(bool, birthDate);
        QFETCH(bool, nicknameMode);
        QFETCH(QString, nickname);
        Page page;
        page.state->setName(name);
        page.state->setSurname(QStringLiteral("Петров"));
        page.state->setCity(city);
        // The page opens without a birth date, so skipping this call is what makes the "no birth
        // date" row incomplete.
        if (birthDate)
            page.state->setBirthDate(QDate(2012, 5, 7));
        if (nicknameMode)
            page.state->setDisplayMode(State::DisplayMode::Nickname);
        page.state->setNickname(nickname);
        QVERIFY(page.click(QStringLiteral("editProfileTitleSave")));
        QTEST(page.state->snackText(), "snack");
        QVERIFY(page.popup(QStringLiteral("editProfileSnack")));
        QVERIFY(page.popup(QStringLiteral("editProfileSnack"))->property("visible").toBool());
        // Requests go out asynchronously, so the event loop needs a moment here. Checking at once
        // could pass even if a request were on its way.
        page.harness.settle(50);
        QVERIFY(page.service.requests().isEmpty());
        // The snack's lifetime runs on the manual clock: advancing it by 4000 clears the text
        // without any real waiting.
        page.clock.advance(4000);
        QCOMPARE(page.state->snackText(), QString());
    }

    void savesTheBodyAndCloses()
    {
        Page page;
        page.fillValid();
        // The spaces around the name must be gone both from firstName and from the displayName
        // built from it: "  Иван " and "Петров" give "Иван Петров".
        page.state->setName(QStringLiteral("  Иван "));
        page.state->setNickname(QStringLiteral("З")); // too short to send, but full name is shown
        page.state->setShowLevel(false);
        // A held answer keeps the save in flight until release(), which gives the test time to
        // look at the busy page: changed button text and disabled inputs.
        page.service.enqueue("PATCH", kProfile, FakeResponse::held());
        // The spy has to be connected before the save starts, or a signal emitted early would be
        // missed.
        QSignalSpy closing(page.state.data(), &State::closeRequested);
        QVERIFY(page.click(QStringLiteral("editProfileTitleSave")));
        QVERIFY(page.service.waitForRequests(1));
        QCOMPARE(page.text(QStringLiteral("editProfileTitleSave")), QStringLiteral("Сохраняем…"));
        QVERIFY(!page.scene(QStringLiteral("editProfileTitleSave"))->isEnabled());
        QVERIFY(!page.scene(QStringLiteral("editProfileName"))->isEnabled());
        const RecordedRequest patch = page.service.requests().constLast();
        QCOMPARE(patch.header("authorization"), QByteArray("Bearer A1"));
        // Compared byte for byte, so the order of keys matters too. There is no nickname key: the
        // one-letter nickname is left out in full-name mode and does not block the save.
        QCOMPARE(patch.body, QByteArray(R"({"displayName":"Иван Петров","firstName":"Иван","lastName":"Петров",)"
                                        R"("avatarKey":"avatar-robo-helper","displayMode":"FULL_NAME","showLeague":true,)"
                                        R"("showLevel":false,"showBadges":true,"dateOfBirth":"2012-05-07","city":"Казань"})"));
        QVERIFY(page.service.release(FakeResponse::json("{}")));
        // wait() needs a signal that arrives after it starts, so nothing that runs the event loop
        // may come between the release and this line.
        QVERIFY(closing.wait(5000));
        // Once the server has accepted the date it counts as fixed, so the state locks it without
        // loading the profile again.
        QVERIFY(page.state->birthLocked());
        // Depth 1 means that just the stack's first page is left.
        QVERIFY(QmlHarness::waitFor([&] { return Navigator::instance()->depth() == 1; }));
    }

    void nicknameAndALockedDateAreSent()
    {
        // Any birth date in the private account locks the field, so this page starts with a
        // disabled date input and its note shown.
        Page page(kPublic, object(R"({"city": "Казань", "dateOfBirth": "2013-01-31"})"));
        page.state->setDisplayMode(State::DisplayMode::Nickname);
        QVERIFY(page.scene(QStringLiteral("editProfileNickname"))->isVisible());
        QVERIFY(!page.scene(QStringLiteral("editProfileBirthDate"))->isEnabled());
        QVERIFY(page.scene(QStringLiteral("editProfileBirthLockedNote"))->isVisible());
        page.state->setBirthDate(QDate(2010, 1, 1)); // locked: ignored
        // Typed into the field instead of set on the state, so the path from the QML input to the
        // state is tested as well.
        QVERIFY(page.harness.type(page.scene(QStringLiteral("editProfileNickname")), QStringLiteral("Знайка")));
        page.service.setAnswer("PATCH", kProfile, FakeResponse::json("{}"));
        QVERIFY(page.click(QStringLiteral("editProfileTitleSave")));
        QVERIFY(page.service.waitForRequests(1));
        const QJsonObject body = page.service.requests().constLast().json();
        QCOMPARE(body.value("nickname").toString(), QStringLiteral("Знайка"));
        QCOMPARE(body.value("displayMode").toString(), QStringLiteral("NICKNAME"));
        // The locked date is still part of the body, with the server's value and not the
        // 2010-01-01 that the setter ignored.
        QCOMPARE(body.value("dateOfBirth").toString(), QStringLiteral("2013-01-31"));
    }

    void failureSentences_data()
    {
        QTest::addColumn<QString>("code"); // empty: not a product refusal
        // Tells whether the profile update had already succeeded when the failure came. The same
        // transport error means "profile not saved" before the update and "saved, but the photo
        // was not uploaded" after it.
        QTest::addColumn<bool>("afterUpdate");
        QTest::addColumn<QString>("sentence");
        const QString locked = QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор.");
        QTest::newRow("admin lock") << "DATE_OF_BIRTH_ADMIN_LOCKED" << false << locked;
        QTest::newRow("lock") << "DATE_OF_BIRTH_LOCKED" << false << locked;
        QTest::newRow("photo needs a birth date")
            << "PHOTO_BIRTH_DATE_REQUIRED" << true
            << "Перед публикацией фото укажите дату рождения. Если поле закреплено, обратитесь к администратору.";
        // This refusal has its own sentence, since trying again would not help without the
        // permission; other failures after the update share the general upload sentence.
        QTest::newRow("guardian, after the update") << "PHOTO_GUARDIAN_PERMISSION_REQUIRED" << true << kGuardian;
        QTest::newRow("other upload failure") << "OPERATION_FAILED" << true << kPhotoNotUploaded;
        QTest::newRow("transport, after the update") << "" << true << kPhotoNotUploaded;
        // A code without a sentence of its own falls back to the general one, so the server's raw
        // code does not reach the player.
        QTest::newRow("other update failure") << "DISPLAY_NAME_REQUIRED" << false
                                              << "Не удалось сохранить профиль. Попробуйте ещё раз.";
        QTest::newRow("transport before") << "" << false << "Не удалось сохранить профиль. Попробуйте ещё раз.";
    }
    void failureSentences()
    {
        QFETCH(QString, code);
        QFETCH(bool, afterUpdate);
        // The failure is passed as an exception_ptr, which keeps its real type. A runtime_error
        // stands for a broken connection and a ProductFailure for a refusal with a code.
        const std::exception_ptr failure = code.isEmpty() ? std::make_exception_ptr(std::runtime_error("reset"))
                                                          : std::make_exception_ptr(ProductFailure(code));
        QTEST(State::saveFailureText(failure, afterUpdate), "sentence");
    }

    void serverRefusalKeepsThePage()
    {
        Page page;
        page.fillValid();
        page.service.enqueue("PATCH", kProfile, FakeResponse::json(409, R"({"code": "DATE_OF_BIRTH_ADMIN_LOCKED"})"));
        QVERIFY(page.click(QStringLiteral("editProfileTitleSave")));
        QVERIFY(page.waitIdle());
        QCOMPARE(page.state->snackText(), QStringLiteral("Дата рождения уже сохранена. Исправить её может администратор."));
        // The code speaks of a lock, yet the state's own lock is set by a successful save alone,
        // so after a refusal the field stays open.
        QVERIFY(!page.state->birthLocked());
        // Depth 2 is the first page plus this one: the refusal did not close the page, and the
        // entered name is still there.
        QCOMPARE(Navigator::instance()->depth(), 2);
        QCOMPARE(page.state->name(), QStringLiteral("Иван"));
    }

    void photoIsUploadedWithItsIdAcrossARetry()
    {
        Page page;
        page.fillValid();
        // The source is a JPG and not square on purpose: the prepared photo must still be 256 by
        // 256 and is uploaded as PNG.
        page.chosenFile = page.writePicture(QStringLiteral("кот.jpg"), QSize(300, 100), "JPG");
        waitTask(page.state->pickPhoto());
        QVERIFY(page.state->hasPendingPhoto());
        QCOMPARE(page.state->pendingPhoto().size(), QSize(256, 256));
        QVERIFY(page.scene(QStringLiteral("editProfilePendingPhoto"))->isVisible());
        // The id is given when the photo is picked, before any save, which is what lets several
        // attempts share it.
        const QString requestId = page.state->pendingPhotoRequestId().value_or(QString());
        QVERIFY(!requestId.isEmpty());

        // The update keeps the server's avatar; the upload fails: the page says so and stays.
        page.service.setAnswer("GET", kProfile,
                               FakeResponse::json(compactJson({{"publicProfile", QJsonObject{{"avatarKey", kUploadKey}}}})));
        // This answer serves both saves below, while the enqueued 503 is used up by the first
        // upload. The second upload then gets its own answer.
        page.service.setAnswer("PATCH", kProfile, FakeResponse::json("{}"));
        page.service.enqueue("POST", kAvatar, FakeResponse::json(503, R"({"code": "UNAVAILABLE"})"));
        waitTask(page.state->save());
        QCOMPARE(page.state->snackText(), kPhotoNotUploaded);
        // The avatar that the server reported wins over the page's "avatar-robo-helper". Sending
        // the local key would replace the server's photo even though the new upload may fail.
        QCOMPARE(page.sent("PATCH", kProfile).constLast().json().value("avatarKey").toString(), kUploadKey);
        const QJsonObject first = page.sent("POST", kAvatar).constLast().json();
        QCOMPARE(first.value("requestId").toString(), requestId);
        QCOMPARE(first.value("mimeType").toString(), QStringLiteral("image/png"));
        QImage uploaded;
        // Decodes what was really sent instead of relying on the declared mimeType, and shows that
        // the base64 text holds a complete PNG.
        QVERIFY(uploaded.loadFromData(QByteArray::fromBase64(first.value("base64").toString().toLatin1()), "PNG"));
        QCOMPARE(uploaded.size(), QSize(256, 256));

        // Saving again repeats the update and the upload with the same id, then closes.
        page.service.enqueue("POST", kAvatar, FakeResponse::json(compactJson({{"avatarKey", kUploadKey}})));
        QSignalSpy closing(page.state.data(), &State::closeRequested);
        waitTask(page.state->save());
        // The signal is already emitted when the save task ends, so no wait is needed. The spy was
        // created after the failed save, so it counts the second one alone.
        QCOMPARE(closing.count(), 1);
        QCOMPARE(page.sent("PATCH", kProfile).size(), 2);
        QCOMPARE(page.sent("POST", kAvatar).size(), 2);
        // The retry must carry the first id; with a new one it would be a different upload
        // request.
        QCOMPARE(page.sent("POST", kAvatar).constLast().json().value("requestId").toString(), requestId);
    }

    void guardianRefusalOfTheUpload()
    {
        Page page;
        page.fillValid();
        page.chosenFile = page.writePicture(QStringLiteral("me.png"), QSize(64, 64));
        waitTask(page.state->pickPhoto());
        // An answer without a public profile means that the server has no avatar to keep, so the
        // update falls back to the page's own key.
        page.service.setAnswer("GET", kProfile, FakeResponse::json("{}"));
        page.service.setAnswer("PATCH", kProfile, FakeResponse::json("{}"));
        page.service.setAnswer("POST", kAvatar, FakeResponse::json(403, R"({"code": "PHOTO_GUARDIAN_PERMISSION_REQUIRED"})"));
        waitTask(page.state->save());
        QCOMPARE(page.state->snackText(), kGuardian);
        // No avatar on the server: the chosen one is sent.
        QCOMPARE(page.sent("PATCH", kProfile).constLast().json().value("avatarKey").toString(), QStringLiteral("avatar-robo-helper"));
        // The photo stays pending after the refusal, so the player can save again without picking
        // it anew.
        QVERIFY(page.state->hasPendingPhoto());
    }

    void photoPickFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("huge sparse file") << "huge";
        QTest::newRow("grew past the limit after it was chosen") << "grown";
    }
    void photoPickFailures()
    {
        QFETCH(QString, kind);
        Page page;
        if (kind == QLatin1String("text")) {
            // The name ends in .png but the content is text, so the refusal has to come from
            // decoding and not from the extension.
            QFile file(page.files.filePath(QStringLiteral("note.png")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
            file.close();
            page.chosenFile = file.fileName();
        } else if (kind != QLatin1String("cancel")) {
            // Several gigabytes that take no room on disk: reading them would take long and fill memory.
            QFile file(page.files.filePath(QStringLiteral("huge.png")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The LL suffix makes the product 64-bit: 6 × 1024³ is 6,442,450,944, which does not
            // fit a 32-bit int.
            QVERIFY(file.resize(6LL * 1024 * 1024 * 1024));
            file.close();
            page.chosenFile = file.fileName();
            // The chooser reports 1000 bytes, so a check of the reported size alone lets the file
            // through. The real size has to be checked when the file is read.
            if (kind == QLatin1String("grown"))
                page.reportedSize = 1000;
        }
        QElapsedTimer timer;
        timer.start();
        waitTask(page.state->pickPhoto());
        // Elapsed time is how the test notices a full read: refusing the file takes moments,
        // reading 6 GB does not.
        QVERIFY2(timer.elapsed() < 2000, "the huge file was read");
        QCOMPARE(page.chooserCalls, 1);
        QVERIFY(!page.state->hasPendingPhoto());
        QVERIFY(!page.state->preparingPhoto());
        // A cancelled panel is the player's choice and not a failure, so it shows no message.
        QCOMPARE(page.state->snackText(), kind == QLatin1String("cancel") ? QString() : kPhotoFailure);
    }

    void hugeFileIsRefusedBeforeItIsRead()
    {
        // Refused on the size the panel reported alone, so no file is even opened.
        QCOMPARE(QString::fromStdString([] {
                     try {
                         // The path does not exist and the reported size is one byte over the
                         // limit. The exact message tells this refusal from a failure to open the
                         // file.
                         ImagePicker::readBytes({QStringLiteral("x.png"), QStringLiteral("/nonexistent/x.png"),
                                                 maxAvatarPhotoBytes + 1},
                                                maxAvatarPhotoBytes);
                     } catch (const AvatarPhotoError &error) {
                         return error.message().toStdString();
                     } catch (...) {
                     }
                     // Reached when nothing was thrown or when the exception was of another type.
                     // It is spelled as std::string because the returns of a lambda must agree on
                     // one type.
                     return std::string("opened");
                 }()),
                 QStringLiteral("Photo too large"));
        QTemporaryDir dir;
        QFile exact(dir.filePath(QStringLiteral("exact.bin")));
        QVERIFY(exact.open(QIODevice::WriteOnly));
        // The limit itself is allowed: a file of exactly maxAvatarPhotoBytes is read whole, while
        // one more byte was refused above.
        QVERIFY(exact.resize(maxAvatarPhotoBytes));
        exact.close();
        QCOMPARE(ImagePicker::readBytes({QString(), exact.fileName(), maxAvatarPhotoBytes}, maxAvatarPhotoBytes).size(),
                 maxAvatarPhotoBytes);
    }

    void avatarChoiceThroughTheSheets()
    {
        Page page;
        page.chosenFile = page.writePicture(QStringLiteral("me.png"), QSize(120, 90));
        // Photo first: the source sheet, then the file chooser.
        QVERIFY(page.click(QStringLiteral("editProfileAvatar")));
        QVERIFY(page.sheetShown(QStringLiteral("photoSourcePhoto")));
        page.harness.screenshot(QStringLiteral("edit-profile-photo-source"));
        QVERIFY(page.click(QStringLiteral("photoSourcePhoto")));
        // Picking continues after the click, so the test waits for the photo and for the end of
        // the busy state before it opens the sheet again.
        QVERIFY(QmlHarness::waitFor([&] { return page.state->hasPendingPhoto() && !page.state->busy(); }));

        // Then a catalogue avatar: no tile is marked while a photo waits; the choice drops the photo.
        QVERIFY(page.click(QStringLiteral("editProfileAvatar")));
        QVERIFY(page.sheetShown(QStringLiteral("photoSourceAvatar")));
        QVERIFY(page.click(QStringLiteral("photoSourceAvatar")));
        QVERIFY(page.sheetShown(QStringLiteral("avatarTile_avatar-wizard-cat")));
        // An empty key marks no tile. The page's avatar is still "avatar-robo-helper" here, but
        // the waiting photo is what would be saved.
        QCOMPARE(page.popup(QStringLiteral("avatarPickerSheet"))->property("currentKey").toString(), QString());
        QVERIFY(page.click(QStringLiteral("avatarTile_avatar-wizard-cat")));
        QVERIFY(QmlHarness::waitFor([&] { return page.state->avatar() == QLatin1String("avatar-wizard-cat"); }));
        QVERIFY(!page.state->hasPendingPhoto());
        // The request id goes together with the photo, so it can't be attached to a photo picked
        // later.
        QVERIFY(!page.state->pendingPhotoRequestId());

        // The grid marks the current key; closing it changes nothing.
        QVERIFY(page.popupGone(QStringLiteral("avatarPickerSheet")));
        QVERIFY(page.click(QStringLiteral("editProfileAvatar")));
        QVERIFY(page.sheetShown(QStringLiteral("photoSourceAvatar")));
        QVERIFY(page.click(QStringLiteral("photoSourceAvatar")));
        QVERIFY(page.sheetShown(QStringLiteral("avatarTile_avatar-wizard-cat")));
        QCOMPARE(page.popup(QStringLiteral("avatarPickerSheet"))->property("currentKey").toString(), QStringLiteral("avatar-wizard-cat"));
        page.harness.screenshot(QStringLiteral("edit-profile-avatar-grid"));
        QVERIFY(page.click(QStringLiteral("avatarPickerClose")));
        QVERIFY(page.popupGone(QStringLiteral("avatarPickerSheet")));
        QCOMPARE(page.state->avatar(), QStringLiteral("avatar-wizard-cat"));
        // Choosing a photo or an avatar changes just the local state; the server hears of it on
        // save.
        QVERIFY(page.service.requests().isEmpty());
    }

    void openedForThePhotoShowsTheSourceSheet()
    {
        // The third argument opens the page for choosing a photo, so the source sheet appears
        // without a click on the avatar.
        Page page(kPublic, object(R"({"city": "Казань"})"), true);
        QVERIFY(page.sheetShown(QStringLiteral("photoSourceCancel")));
        QVERIFY(page.click(QStringLiteral("photoSourceCancel")));
        QVERIFY(page.popupGone(QStringLiteral("photoSourceSheet")));
        QCOMPARE(page.chooserCalls, 0);
        QCOMPARE(page.state->avatar(), QStringLiteral("avatar-robo-helper"));
    }

    void datePickerRange()
    {
        R4DatePickerState picker;
        picker.setFirstDate(QStringLiteral("1900-01-01"));
        picker.setLastDate(QStringLiteral("2026-06-15"));
        picker.setInitialDate(QStringLiteral("2008-01-01"));
        QCOMPARE(picker.monthTitle(), QStringLiteral("Январь 2008"));
        // Weeks start on Monday, so a month beginning on a Tuesday has one blank cell at index 0
        // and day 1 at index 1.
        QCOMPARE(picker.cells().value(1).toMap().value("day").toInt(), 1); // 1 January 2008 was a Tuesday
        QCOMPARE(picker.selectedText(), QStringLiteral("01.01.2008"));

        // The last month: nothing after today, no way forward.
        picker.showMonth(2030, 3);
        // A month outside the range is moved to the nearest allowed one: March 2030 becomes June
        // 2026, the month of the last date.
        QCOMPARE(picker.monthTitle(), QStringLiteral("Июнь 2026"));
        QVERIFY(!picker.canGoForward());
        for (const QVariant &cell : picker.cells()) {
            const QVariantMap day = cell.toMap();
            // Blank cells have no day above 0 and are skipped. In June 2026, days 1 to 15 are
            // enabled and 16 to 30 are not.
            if (day.value("day").toInt() > 0)
                QCOMPARE(day.value("enabled").toBool(), day.value("day").toInt() <= 15);
        }
        picker.select(QStringLiteral("2026-06-16"));
        // A date past the end is ignored and the earlier selection stays. Turning to another month
        // did not change the selection either.
        QCOMPARE(picker.selectedDate(), QStringLiteral("2008-01-01"));

        // The first month: no way back, nothing before 1900.
        picker.showMonth(1850, 7);
        // July 1850 becomes January 1900: the whole month is moved to the limit, not just the
        // year.
        QCOMPARE(picker.monthTitle(), QStringLiteral("Январь 1900"));
        QVERIFY(!picker.canGoBack());
        // The years run from newest to oldest.
        QCOMPARE(picker.years().constFirst().toInt(), 2026);
        QCOMPARE(picker.years().constLast().toInt(), 1900);

        // One day before the first date: a real date, but out of range. The next one, 30 February,
        // does not exist even in the leap year 2012.
        picker.type(QStringLiteral("31.12.1899"));
        QVERIFY(!picker.typedError().isEmpty());
        picker.type(QStringLiteral("30.02.2012"));
        QVERIFY(!picker.typedError().isEmpty());
        // Day and month may be typed without leading zeros. A valid entry clears the error,
        // becomes the selection and turns the calendar to its month.
        picker.type(QStringLiteral("7.5.2012"));
        QCOMPARE(picker.typedError(), QString());
        QCOMPARE(picker.selectedDate(), QStringLiteral("2012-05-07"));
        QCOMPARE(picker.monthTitle(), QStringLiteral("Май 2012"));
    }

    void datePickerFromThePage()
    {
        Page page;
        QCOMPARE(page.text(QStringLiteral("editProfileBirthDateText")), QStringLiteral("Не указана"));
        QVERIFY(page.click(QStringLiteral("editProfileBirthDate")));
        // No date yet: it opens on 1 January eighteen years back.
        QVERIFY(page.sheetShown(QStringLiteral("birthDay_2008-01-01")));
        // The page's clock says 2026, and 2026 − 18 = 2008. The last date is the clock's own day,
        // so a birth date in the future can't be picked.
        QCOMPARE(page.popup(QStringLiteral("birthDatePicker"))->property("initialDate").toString(), QStringLiteral("2008-01-01"));
        QCOMPARE(page.popup(QStringLiteral("birthDatePicker"))->property("lastDate").toString(), QStringLiteral("2026-06-15"));
        QVERIFY(page.click(QStringLiteral("birthDay_2008-01-17")));
        page.harness.screenshot(QStringLiteral("edit-profile-date-picker"));
        QVERIFY(page.click(QStringLiteral("birthDateConfirm")));
        // The date reaches the state when it is confirmed; until then the tapped day belongs to
        // the picker alone.
        QVERIFY(QmlHarness::waitFor([&] { return page.state->birthDate() == QDate(2008, 1, 17); }));
        QCOMPARE(page.text(QStringLiteral("editProfileBirthDateText")), QStringLiteral("17.01.2008"));

        // Cancelling changes nothing.
        QVERIFY(page.popupGone(QStringLiteral("birthDatePicker")));
        QVERIFY(page.click(QStringLiteral("editProfileBirthDate")));
        QVERIFY(page.sheetShown(QStringLiteral("birthDay_2008-01-03")));
        QVERIFY(page.click(QStringLiteral("birthDay_2008-01-03")));
        // Day 3 is selected in the picker but not confirmed, so the state keeps day 17.
        QVERIFY(page.click(QStringLiteral("birthDateCancel")));
        QVERIFY(page.popupGone(QStringLiteral("birthDatePicker")));
        QCOMPARE(page.state->birthDate(), QDate(2008, 1, 17));
    }

    void screenshotOfThePage()
    {
        Page page(object(R"({"firstName": "Иван", "lastName": "Петров", "displayMode": "NICKNAME", "nickname": "Знайка",
                             "avatarKey": "avatar-space-explorer"})"),
                  object(R"({"city": "Казань", "dateOfBirth": "2012-05-07"})"));
        page.harness.screenshot(QStringLiteral("edit-profile"));
        // A date without a time part is read as well: "2012-05-07" is shown as "07.05.2012".
        QCOMPARE(page.text(QStringLiteral("editProfileBirthDateText")), QStringLiteral("07.05.2012"));
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestEditProfileScreen)
#include "tst_edit_profile_screen.moc"
