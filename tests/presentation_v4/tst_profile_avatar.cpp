/*
 * Checks profile avatars from the key to the pixels: which built-in picture a key selects, which
 * keys mean an uploaded photo, where that photo is fetched from and what the item finally shows.
 * The table tests call the catalogue functions directly, while the last three tests load the QML
 * item and read its properties. Where a request is expected, AppDependencies for a fake service
 * must be set in DependenciesScope before the item is loaded. The scope belongs to the whole
 * process and points to an object on the test's stack, so it is set back to null before the test
 * ends.
 */
#include "core/config/app_config.h"
#include "core/di/app_dependencies.h"
#include "core/di/dependencies_scope.h"
#include "api_client_testing.h"
#include "fake_service.h"
#include "presentation_v4/profile_avatar_catalog.h"
#include "qml_harness.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

namespace {

// 36 characters in lower case; the tests make their malformed keys from it by cutting or adding
// characters.
const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
// The first picture of the catalogue, also shown whenever a key selects nothing else.
const QUrl neonBird(QStringLiteral("qrc:/Velmora/assets/production_visuals/v4/profile_avatars/avatar-neon-bird.webp"));

// Draws a photo of one colour and encodes it in memory, so the test needs no picture file. Qt's
// WebP image plugin must be present for the writer.
QByteArray webpPhoto()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x60, 0xC0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "webp");
    writer.setQuality(100); // lossless, so the test can read the colour back
    writer.write(image);
    return bytes;
}

// The harness stretches its root over the window, so the avatar sits inside a plain item.
QQuickItem *loadAvatar(QmlHarness &harness, const QString &key, int size)
{
    // The key goes into the QML text without escaping, so it must not hold quotes, backslashes or
    // line breaks.
    const QByteArray qml = "import QtQuick\nimport Velmora\nItem { ProfileAvatarImage { objectName: \"avatar\"; size: "
                           + QByteArray::number(size) + "; avatarKey: \"" + key.toUtf8() + "\" } }";
    // On nullptr the caller prints harness.lastErrors().
    if (!harness.loadText(qml))
        return nullptr;
    return harness.find("avatar");
}

} // namespace

class TestProfileAvatar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both the order and the full set are fixed here, so adding or moving a picture needs a change
    // to this list.
    void catalogueOrderAndPaths()
    {
        const QStringList expected{
            "avatar-neon-bird", "avatar-young-scholar", "avatar-robo-helper", "avatar-bright-girl",
            "avatar-professor", "avatar-young-scientist", "avatar-lab-dog", "avatar-space-explorer",
            "avatar-cosmic-friend", "avatar-detective", "avatar-gamer", "avatar-classic-genius",
            "avatar-happy-earth", "avatar-wizard-cat", "avatar-wise-books"};
        QStringList keys;
        for (const ProfileAvatarOption &option : profileAvatarOptions()) {
            keys << option.key;
            // The file name is the key itself: "avatar-gamer" leads to "avatar-gamer.webp".
            QCOMPARE(option.asset, "assets/production_visuals/v4/profile_avatars/" + option.key + ".webp");
        }
        QCOMPARE(keys, expected);
        QCOMPARE(profileAvatarOptions().at(5).label, QStringLiteral("Исследователь"));
        QCOMPARE(profileAvatarOptions().at(14).label, QStringLiteral("Академик"));
    }

    // A key must match exactly. Another case, a blank in front, an empty or null key and an upload
    // key all give the first picture.
    void byKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<QString>("label");
        QTest::newRow("gamer") << "avatar-gamer" << "avatar-gamer" << "Игрок";
        QTest::newRow("last") << "avatar-wise-books" << "avatar-wise-books" << "Академик";
        QTest::newRow("other case") << "Avatar-Gamer" << "avatar-neon-bird" << "Вельмора";
        QTest::newRow("padded") << " avatar-gamer" << "avatar-neon-bird" << "Вельмора";
        QTest::newRow("empty") << "" << "avatar-neon-bird" << "Вельмора";
        QTest::newRow("none") << QString() << "avatar-neon-bird" << "Вельмора";
        QTest::newRow("upload") << "upload:" + uuid << "avatar-neon-bird" << "Вельмора";
    }
    void byKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, expectedKey);
        QFETCH(QString, label);
        QCOMPARE(profileAvatarByKey(key).key, expectedKey);
        QCOMPARE(profileAvatarByKey(key).label, label);
    }

    // A valid key is "upload:" in lower case and exactly 36 characters, each a hex digit of either
    // case or a hyphen.
    void uploadKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("upload");
        QTest::newRow("lower") << "upload:" + uuid << true;
        QTest::newRow("mixed case hex") << "upload:0F8FAD5B-d9cb-469F-A165-70867728950E" << true;
        // Accepted because only the length and the characters count, not where the hyphens stand.
        QTest::newRow("only hyphens") << "upload:" + QString(36, u'-') << true;
        QTest::newRow("35 characters") << "upload:" + uuid.left(35) << false;
        QTest::newRow("37 characters") << "upload:" + uuid + "0" << false;
        // 35 characters and "g" make the right length, so only the letter can be the reason for
        // the refusal.
        QTest::newRow("non-hex letter") << "upload:" + uuid.left(35) + "g" << false;
        QTest::newRow("slash") << "upload:" + uuid.left(35) + "/" << false;
        // A pattern that ends in $ would accept this key, since $ also matches before a final line
        // break.
        QTest::newRow("trailing newline") << "upload:" + uuid + "\n" << false;
        QTest::newRow("capital prefix") << "Upload:" + uuid << false;
        QTest::newRow("prefix only") << "upload:" << false;
    }
    void uploadKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, upload);
        QCOMPARE(isUploadedAvatarKey(key), upload);
        // The two functions must agree: there is an address exactly when the key is an upload key.
        QCOMPARE(uploadedAvatarUrl(QUrl("https://api.example.org"), key).isEmpty(), !upload);
    }

    // The base address gives only the scheme, host and port: its path "/api" is replaced, while
    // 8443 stays. An empty base gives an empty address.
    void photoUrlIsAtTheHostRoot()
    {
        QCOMPARE(uploadedAvatarUrl(QUrl("https://api.example.org:8443/api"), "upload:" + uuid),
                 QUrl("https://api.example.org:8443/v1/public/avatars/" + uuid + ".webp"));
        QCOMPARE(uploadedAvatarUrl(QUrl(), "upload:" + uuid), QUrl());
    }

    void uploadedPhotoReplacesTheBuiltInPicture()
    {
        FakeService service;
        const QString path = "/v1/public/avatars/" + uuid + ".webp";
        service.setAnswer("GET", path, FakeResponse::text(200, webpPhoto(), "image/webp"));
        // The base has a path: the photo is still fetched from the host's root.
        const AppConfig config = ApiClientTesting::configFor(service, "/api");
        AppDependencies dependencies(config);
        DependenciesScope::instance()->setDependencies(&dependencies);

        QmlHarness harness;
        QQuickItem *avatar = loadAvatar(harness, "upload:" + uuid, 76);
        QVERIFY2(avatar, qPrintable(harness.lastErrors()));
        // The photo arrives after the item is loaded, so the switch to it is waited for.
        QVERIFY(QmlHarness::waitFor([&] { return avatar->property("showsPhoto").toBool(); }));
        QCOMPARE(service.requests().size(), 1);
        const RecordedRequest request = service.requests().first();
        QCOMPARE(request.path, path);
        // The photo's path is public, so the request must not carry the user's token.
        QVERIFY(!request.hasHeader("authorization"));
        QCOMPARE(avatar->width(), 76.0);
        const QImage shot = harness.grab();
        // The middle of the 76-pixel avatar, far from its edges, must have the exact colour that
        // webpPhoto() painted.
        QCOMPARE(shot.pixelColor(38, 38), QColor(0x20, 0x60, 0xC0));
        // Done before dependencies is destroyed at the end of the test, or the scope would keep a
        // dangling pointer.
        DependenciesScope::instance()->setDependencies(nullptr);
    }

    void failedOrMalformedUploadsKeepTheDefaultPicture()
    {
        FakeService service;
        service.setFallback([](const RecordedRequest &) { return FakeResponse::text(404, "missing"); });
        const AppConfig config = ApiClientTesting::configFor(service);
        AppDependencies dependencies(config);
        DependenciesScope::instance()->setDependencies(&dependencies);

        QmlHarness harness;
        QQuickItem *avatar = loadAvatar(harness, "upload:" + uuid, 64);
        QVERIFY2(avatar, qPrintable(harness.lastErrors()));
        QVERIFY(service.waitForRequests(1));
        // The request has arrived, but the item still needs a moment to receive the 404.
        harness.settle(100);
        QVERIFY(!avatar->property("showsPhoto").toBool());
        QCOMPARE(avatar->property("shownSource").toUrl(), neonBird);
        QQuickItem *builtIn = harness.find("profileAvatarBuiltIn");
        QVERIFY(builtIn->isVisible());
        QCOMPARE(builtIn->property("status").toInt(), 1); // Image.Ready: the bundled picture decodes

        // Drops the request that ended in 404, so the final check covers only the keys set from
        // here on.
        service.clearRequests();
        for (const QString &key : {"upload:" + uuid.left(35), "upload:" + uuid + "0", "upload:" + uuid.left(35) + "z",
                                   "UPLOAD:" + uuid}) {
            avatar->setProperty("avatarKey", key);
            harness.settle(30);
            QCOMPARE(avatar->property("shownSource").toUrl(), neonBird);
        }
        // A valid built-in key must change the picture, which shows that the item was still
        // reacting to the malformed keys before it.
        avatar->setProperty("avatarKey", "avatar-gamer");
        harness.settle(200);
        QCOMPARE(avatar->property("shownSource").toUrl(),
                 QUrl("qrc:/Velmora/assets/production_visuals/v4/profile_avatars/avatar-gamer.webp"));
        QVERIFY(service.requests().isEmpty());
        DependenciesScope::instance()->setDependencies(nullptr);
    }

    // Without dependencies there is no service address to build on, so even a valid upload key
    // keeps the default picture.
    void noScopeMeansNoRequest()
    {
        FakeService service;
        DependenciesScope::instance()->setDependencies(nullptr);
        QmlHarness harness;
        QQuickItem *avatar = loadAvatar(harness, "upload:" + uuid, 40);
        QVERIFY2(avatar, qPrintable(harness.lastErrors()));
        harness.settle(200);
        QCOMPARE(avatar->property("shownSource").toUrl(), neonBird);
        QVERIFY(service.requests().isEmpty());
    }
};

QTEST_MAIN(TestProfileAvatar)
#include "tst_profile_avatar.moc"
