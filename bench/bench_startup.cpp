// Start-up time: from process start to the first frame of the launch screen, for the host program
// and for a bare Qt Quick window of the same size; the median of 10 runs each and their ratio.
//
//   ./build/bench_startup            (runs both, prints the figures)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 10;

// For reference: the same window with a QML engine and one line of text, the floor that any
// QML screen with text pays (engine, type loading, font configuration, shaping).
int textWindow(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setColor(QColor(0xFF02091B));
    view.resize(1280, 820);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nItem { Text { anchors.centerIn: parent; text: \"Подготовка платформы…\"; color: \"white\" } }\n", QUrl());
    view.setContent(QUrl(), &component, component.create());
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [] {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
    view.show();
    return app.exec();
}

int bareWindow(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setTitle(QStringLiteral("Вельмора"));
    window.setColor(QColor(0xFF02091B));
    window.resize(1280, 820);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [] {
        std::fputs("first-frame\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

// Milliseconds from starting the process to its "first-frame" line; -1 on failure.
double timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_PROBE_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains("first-frame")) {
        if (!process.waitForReadyRead(10000))
            break;
        out += process.readAllStandardOutput();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool ok = out.contains("first-frame");
    process.waitForFinished(3000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    return ok ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--text-window") == 0)
        return textWindow(argc, argv);

    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString host = QDir(dir).filePath(QStringLiteral("Вельмора"));
    const QString self = QCoreApplication::applicationFilePath();

    std::vector<double> hostTimes;
    std::vector<double> bareTimes;
    std::vector<double> textTimes;
    // One warm-up run of each fills the file cache; then the runs alternate.
    timeToFirstFrame(host, {});
    timeToFirstFrame(self, {QStringLiteral("--bare-window")});
    for (int i = 0; i < runs; ++i) {
        const double h = timeToFirstFrame(host, {});
        const double b = timeToFirstFrame(self, {QStringLiteral("--bare-window")});
        if (h < 0 || b < 0) {
            std::fprintf(stderr, "a run did not reach its first frame\n");
            return 1;
        }
        hostTimes.push_back(h);
        bareTimes.push_back(b);
        textTimes.push_back(timeToFirstFrame(self, {QStringLiteral("--text-window")}));
    }
    const double h = median(hostTimes);
    const double b = median(bareTimes);
    std::printf("first frame, median of %d runs (offscreen):\n", runs);
    std::printf("  Вельмора launch screen: %8.1f ms\n", h);
    std::printf("  bare Qt Quick window:   %8.1f ms\n", b);
    std::printf("  ratio:                  %8.2f (target at most 1.50)\n", h / b);
    std::printf("  for reference, a QML window with one line of text: %.1f ms\n", median(textTimes));
    return 0;
}
