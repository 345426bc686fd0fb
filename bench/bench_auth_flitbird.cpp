// The cost of one frame of the mascot's wing beat: three transformed image draws of cells
// pre-scaled to the drawn square. Run: QT_QPA_PLATFORM=offscreen ./bench_auth_flitbird
#include "../tests/features/auth/presentation/flitbird_test_pictures.h"
#include "features/auth/presentation/auth_flitbird.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

// Loads the bird through a QML engine at the size given by the data row, waits until it reports
// itself loaded, then times direct calls of its paint method into an image. Loading and the
// window's own rendering therefore stay out of the figure. The two methods are linked by QtTest's
// naming rule: the _data method fills the rows, and the other runs once per row with a new engine,
// window and item.
class BenchAuthFlitbird : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paintOneFrame_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("intro 280") << 280;
        QTest::newRow("landing 150") << 150;
    }
    void paintOneFrame()
    {
        QFETCH(int, size);
        FlitbirdTestPictures pictures;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(400, 400);
        window.show();
        QQmlComponent component(&engine);
        component.setData(QByteArray("import Velmora\nAuthFlitbird { flying: false; size: ") + QByteArray::number(size)
                              + " }",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto *bird = qobject_cast<AuthFlitbird *>(object.get());
        QVERIFY2(bird, qPrintable(component.errorString()));
        bird->setParentItem(window.contentItem());
        QTRY_VERIFY(bird->isLoaded());
        QImage target(size, size, QImage::Format_ARGB32_Premultiplied);
        // Clearing the image is part of the timed body: without it, each pass would blend over the
        // transparent edges left by the last one.
        QBENCHMARK {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            bird->paint(&painter);
        }
    }
};

QTEST_MAIN(BenchAuthFlitbird)
#include "bench_auth_flitbird.moc"
