/*
 * Checks which picture addresses get the access token and how a picture's status follows its
 * loading. The table runs requestFor() on its own and fixes three outcomes: a request with the
 * token, a request without it, or no request at all. The last test drives an AuthorizedPicture
 * against a local FakeService and reads both its status and the requests that arrived.
 */
#include "core/media/authorized_picture.h"

#include "fake_service.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

class TestAuthorizedPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requests_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("target"); // empty: not loaded at all
        QTest::addColumn<bool>("withToken");
        const QString api = QStringLiteral("https://api.example.org");
        QTest::newRow("a path on the API") << api << "/media/q1.png" << "https://api.example.org/media/q1.png" << true;
        // Host case and the default port make no difference to the comparison: this is still the
        // API, so the token goes along, while the explicit port stays in the address.
        QTest::newRow("the API spelt out") << api << "https://API.example.org:443/m.png" << "https://api.example.org:443/m.png" << true;
        QTest::newRow("another host") << api << "https://cdn.example.org/m.png" << "https://cdn.example.org/m.png" << false;
        // This address begins with the whole text of the base, so a prefix comparison would send
        // the token to a foreign host.
        QTest::newRow("a host that only starts alike") << api << "https://api.example.org.evil.test/m.png"
                                                      << "https://api.example.org.evil.test/m.png" << false;
        QTest::newRow("another port") << api << "https://api.example.org:8443/m.png" << "https://api.example.org:8443/m.png" << false;
        QTest::newRow("plain http to the API host") << api << "http://api.example.org/m.png" << "http://api.example.org/m.png" << false;
        // Scheme, host and port all match here, yet the user part alone is enough to withhold the
        // token.
        QTest::newRow("user information on the API host") << api << "https://someone@api.example.org/m.png"
                                                          << "https://someone@api.example.org/m.png" << false;
        QTest::newRow("a file") << api << "file:///etc/passwd" << "" << false;
        QTest::newRow("data") << api << "data:image/png;base64,AAAA" << "" << false;
        // The host is that of the API, but the scheme is neither http nor https, so no request is
        // made, not even one without the token.
        QTest::newRow("another scheme") << QStringLiteral("http://127.0.0.1:8787") << "ftp://127.0.0.1/m.png" << "" << false;
        // Plain http does get the token when the base itself is http; a path without a leading
        // slash resolves from the root.
        QTest::newRow("the sandbox") << QStringLiteral("http://127.0.0.1:8787") << "m/q.png" << "http://127.0.0.1:8787/m/q.png" << true;
        QTest::newRow("nothing") << api << "" << "" << false;
    }

    void requests()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(QString, target);
        QFETCH(bool, withToken);
        const std::optional<QNetworkRequest> request = AuthorizedPicture::requestFor(QUrl(base), url, QStringLiteral("tok"));
        QCOMPARE(request.has_value(), !target.isEmpty());
        if (!request)
            return;
        QCOMPARE(request->url().toString(), target);
        // rawHeader() gives an empty array for a header that was not set, so one comparison covers
        // both cases.
        QCOMPARE(request->rawHeader("authorization"), withToken ? QByteArray("Bearer tok") : QByteArray());
    }

    void loadsAndFails()
    {
        FakeService service;
        QImage image(32, 17, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        service.setAnswer("GET", "/media/q1.png", FakeResponse::text(200, png, "image/png"));

        AuthorizedPicture picture;
        picture.setApiBaseUrl(service.baseUrl());
        picture.setAccessToken(QStringLiteral("tok"));
        // The source is set last, so the base address and the token are in place when the first
        // request goes out.
        picture.setSource(QStringLiteral("/media/q1.png"));
        QTRY_COMPARE(picture.status(), AuthorizedPicture::Status::Ready);
        QCOMPARE(service.requests().value(0).header("authorization"), QByteArray("Bearer tok"));

        // A renewed token does not fetch the picture again; a missing picture is an error.
        picture.setAccessToken(QStringLiteral("tok2"));
        // A request that must not happen cannot be waited for, so the event loop runs briefly to
        // give an unwanted one time to arrive.
        QTest::qWait(30);
        QCOMPARE(service.requests().size(), 1);
        // No answer was set for this path on the service.
        picture.setSource(QStringLiteral("/media/gone.png"));
        QTRY_COMPARE(picture.status(), AuthorizedPicture::Status::Error);
    }
};

QTEST_MAIN(TestAuthorizedPicture)
#include "tst_authorized_picture.moc"
