// Start-up time: from process start to the first frame of the launch screen, for the host program
// and for the floors of bench_startup_reference (a program that links Qt alone): a QML window with
// one line of text, and an empty Qt Quick window. The runs of the three interleave, so that a
// change of the machine's load falls on all of them; the medians and the ratio to the one-text
// window are printed.
//
//   ./build/bench_startup [runs] [program]
//
// runs: 21 by default, at least 20. program: another build of the host to time in its place (a
// copy kept from before a change, say), still against the floors of this build.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int minimumRuns = 20;
constexpr double target = 1.3;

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
    QCoreApplication app(argc, argv);
    const int runs = std::max(minimumRuns, argc > 1 ? std::atoi(argv[1]) : 21);
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString host = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("Вельмора"));
    const QString reference = dir.filePath(QStringLiteral("bench_startup_reference"));

    struct Subject {
        const char *label;
        QString program;
        QStringList arguments;
        std::vector<double> times;
    };
    Subject subjects[] = {
        {"Вельмора launch screen", host, {}, {}},
        {"QML window, one text", reference, {}, {}},
        {"bare Qt Quick window", reference, {QStringLiteral("--bare")}, {}},
    };
    // One warm-up run of each fills the file cache; then the runs alternate, in a rotating order.
    for (Subject &subject : subjects)
        timeToFirstFrame(subject.program, subject.arguments);
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 3; ++k) {
            Subject &subject = subjects[(i + k) % 3];
            const double ms = timeToFirstFrame(subject.program, subject.arguments);
            if (ms < 0) {
                std::fprintf(stderr, "%s did not reach its first frame\n", subject.label);
                return 1;
            }
            subject.times.push_back(ms);
        }
    }
    std::printf("first frame, median of %d interleaved runs (offscreen):\n", runs);
    for (const Subject &subject : subjects)
        std::printf("  %-24s %8.1f ms\n", subject.label, median(subject.times));
    // The ratio of each round's pair, then its median: steadier under a changing load.
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i)
        ratios.push_back(subjects[0].times[size_t(i)] / subjects[1].times[size_t(i)]);
    const double ratio = median(subjects[0].times) / median(subjects[1].times);
    std::printf("  launch screen / one-text window: %.2f (median of the rounds' ratios %.2f; target at most %.2f)\n",
                ratio, median(ratios), target);
    return 0;
}
