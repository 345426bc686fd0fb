/*
 * Checks normalizeAvatarPhoto(), which turns an encoded picture into a 256x256 PNG of its centred
 * square or throws AvatarPhotoError. The tests draw a picture in two colours, encode it, pass the
 * bytes through and decode the result, so a wrong crop shows up as the wrong colour. Others cover
 * the size limit and the messages for files that cannot be decoded.
 */
#include "core/media/avatar_photo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace {

// The two colours are 180 apart by colourDistance(), far beyond the largest tolerance of 16, so a
// strip of the band cannot pass for scaling or compression noise.
const QColor middle(40, 200, 90);
const QColor band(220, 30, 60);

// A picture whose centred square is one colour and whose outer bands (left and right of a wide
// picture, top and bottom of a tall one) are another.
QByteArray bandedPicture(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(band);
    // For 301x100 the side is 100 and the left edge 201 / 2 = 100, leaving 100 columns of band on
    // the left and 101 on the right.
    const int side = std::min(size.width(), size.height());
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is written.
    QPainter(&image).fillRect(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side), middle);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) != "png")
        writer.setQuality(QByteArray(format) == "webp" ? 100 : 95); // WebP 100 is lossless
    // Stops the whole program, for instance when the WebP plugin is not installed, since a row
    // without its picture would prove nothing.
    if (!writer.write(image))
        qFatal("cannot write the test picture: %s", qPrintable(writer.errorString()));
    return bytes;
}

QImage decodedPng(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the bytes themselves; anything but PNG gives a null image, which then
    // fails the size comparison.
    if (reader.format() != "png")
        return {};
    return reader.read();
}

int colourDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// An empty text means the photo was accepted; exceptions of other types pass through and fail the
// test.
QString errorOf(const QByteArray &bytes)
{
    try {
        normalizeAvatarPhoto(bytes);
    } catch (const AvatarPhotoError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestAvatarPhoto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsOnlyTheCentredSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("tolerance");
        // Scaled by 0.128, the centred square becomes 384 wide and starts at column 64 of the 512.
        QTest::newRow("wide 4000x3000, decoded at 512x384") << QSize(4000, 3000) << QByteArray("png") << 8;
        QTest::newRow("tall 100x300, scaled up") << QSize(100, 300) << QByteArray("png") << 2;
        QTest::newRow("odd 301x100") << QSize(301, 100) << QByteArray("png") << 8;
        QTest::newRow("JPEG 1200x900") << QSize(1200, 900) << QByteArray("jpg") << 16;
        QTest::newRow("WebP 384x1024") << QSize(384, 1024) << QByteArray("webp") << 16;
    }

    void keepsOnlyTheCentredSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);
        QFETCH(int, tolerance);

        const QImage avatar = decodedPng(normalizeAvatarPhoto(bandedPicture(size, format)));
        QCOMPARE(avatar.size(), QSize(256, 256));
        int worst = 0;
        for (int y = 0; y < avatar.height(); ++y) {
            for (int x = 0; x < avatar.width(); ++x)
                worst = std::max(worst, colourDistance(avatar.pixelColor(x, y), middle));
        }
        QVERIFY2(worst <= tolerance, qPrintable(QStringLiteral("a pixel is %1 off the middle colour").arg(worst)));
    }

    void sizeLimitIsExactToTheByte()
    {
        // Bytes after the end of a PNG are ignored by the decoder, so padding keeps it valid.
        QByteArray photo = bandedPicture(QSize(64, 48), "png");
        photo.append(QByteArray(maxAvatarPhotoBytes - photo.size(), '\0'));
        QCOMPARE(photo.size(), 10485760);
        QCOMPARE(decodedPng(normalizeAvatarPhoto(photo)).size(), QSize(256, 256));

        // The picture still decodes with one more zero, so the failure can come from the size
        // alone.
        photo.append('\0');
        QCOMPARE(errorOf(photo), "Photo too large");
    }

    void undecodableFilesFailWithTheDecodersError()
    {
        const QByteArray png = bandedPicture(QSize(400, 300), "png");
        // The halved PNG keeps a valid signature, so it is recognised and fails later, while its
        // data is read.
        for (const QByteArray &broken : {QByteArray("definitely not a picture"), QByteArray(), png.left(png.size() / 2)}) {
            const QString error = errorOf(broken);
            QVERIFY2(!error.isEmpty(), "a broken file was accepted");
            QVERIFY(error != "Photo too large" && error != "Cannot encode photo");
        }
    }
};

QTEST_GUILESS_MAIN(TestAvatarPhoto)
#include "tst_avatar_photo.moc"
