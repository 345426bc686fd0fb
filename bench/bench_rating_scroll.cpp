// Scrolling the Rating section's leaderboard of 10,000 rows end to end under software rendering:
// the rows come page by page from a local fake service through "Показать ещё", then the list is
// scrolled from top to bottom, five rows a frame; prints the median and worst frame times and
// the peak memory (VmHWM) of the process.
//
//   ./build/bench_rating_scroll
#include "fake_service.h"
#include "qml_harness.h"
#include "rating_testing.h"

#include "features/ratings/presentation/r4_rating_state.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Loads a whole leaderboard into the real Rating page, then times its scrolling frame by frame.
// The fake service makes up each page from the requested offset, and the program keeps asking the
// page's state for more until all rows are in the model. Only then does it move the list by a
// fixed step, timing each move from the property change to the swapped frame. Loading is followed
// through the state's row count and flags, drawing through a counter of the window's swaps.
constexpr int totalRows = 10'000;
constexpr int pageSize = 100;

// Reads the kernel's record of the largest resident size so far, which exists only on Linux;
// elsewhere the answer is "unknown". Dropping the six characters of the label and trimming leaves
// a text such as "123456 kB".
QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    return QStringLiteral("unknown");
}

} // namespace

int main(int argc, char **argv)
{
    // Both variables must be set before the application object and the first window exist, since
    // Qt reads them when it picks its platform and renderer.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    using namespace RatingTesting;

    Base f;
    f.service.setAnswer("GET", "/v1/player/ratings/summary", FakeResponse::json("[]"));
    f.service.setAnswer("GET", "/v1/player/age-leagues", FakeResponse::json(R"({"enabled": false})"));
    f.service.setHandler("GET", "/v1/player/ratings/leaderboard", [](const RecordedRequest &r) {
        const int offset = queryValue(r, "offset").toInt();
        const int count = std::min(pageSize, totalRows - offset);
        // The last page carries no next offset, which marks the end: offset 0 gives 100, while
        // 9,900 + 100 is no longer below 10,000 and gives none.
        std::optional<int> next = offset + count < totalRows ? std::optional<int>(offset + count) : std::nullopt;
        QJsonArray items = rows(offset + 1, count);
        for (int i = 0; i < items.size(); ++i) {
            QJsonObject row = items[i].toObject();
            row.insert("city", QStringLiteral("Казань"));
            items[i] = row;
        }
        return FakeResponse::json(json(page(items, next, {{"accountId", "a42"}, {"place", 42}, {"total", 4958}})));
    });

    QmlHarness harness;
    QQuickItem *page = loadPage(harness, QStringLiteral("R4Rating.qml"), f.pageProperties());
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(harness.lastErrors()));
        return 1;
    }
    auto *state = page->property("ratingState").value<R4RatingState *>();
    QElapsedTimer loading;
    loading.start();
    while (state->rows()->count() < totalRows) {
        // Remembered before the request, so that the second wait ends on rows having arrived and
        // not merely on the loading flag being down.
        const int before = state->rows()->count();
        if (!QmlHarness::waitFor([&] { return state->moreShown() && !state->loadingMore(); }, 10000))
            break;
        state->loadMore();
        QmlHarness::waitFor([&] { return state->rows()->count() > before && !state->loadingMore(); }, 10000);
    }
    const qint64 loadMs = loading.elapsed();
    if (state->rows()->count() != totalRows) {
        std::fprintf(stderr, "only %d rows arrived\n", state->rows()->count());
        return 1;
    }

    auto *list = harness.findInScene(QStringLiteral("rating-participants-scroll"));
    QQuickWindow &window = harness.window();
    int swapped = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&swapped] { ++swapped; }, Qt::DirectConnection);
    harness.settle(200);

    std::vector<double> frames;
    const qreal end = list->property("contentHeight").toReal() - list->height();
    // 290 pixels a frame. That equals five rows only while a row is 58 high, so it has to follow
    // the row height in the QML.
    const qreal step = 5 * 58;
    // Going one step past the end, with the position clamped, makes sure the very bottom is drawn.
    // With an end of 1,000 the positions are 0, 290, 580, 870 and 1,000.
    for (qreal y = 0; y <= end + step; y += step) {
        const int target = swapped + 1;
        QElapsedTimer frame;
        frame.start();
        list->setProperty("contentY", std::min(y, end));
        window.update();
        // Waits for a swap later than the move. After 2 s it gives up, and the frame is still
        // recorded with that long time, so it shows in the worst figure.
        while (swapped < target && frame.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        frames.push_back(frame.nsecsElapsed() / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    std::printf("rows: %d (loaded in %lld ms through %d pages)\n", state->rows()->count(), loadMs, totalRows / pageSize);
    std::printf("frames: %zu, median %.2f ms, worst %.2f ms\n", frames.size(), frames[frames.size() / 2], frames.back());
    // The peak covers the whole process, including the loading and the fake service's answers, not
    // just the scrolling.
    std::printf("peak memory (VmHWM): %s\n", qPrintable(peakMemory()));
    return 0;
}
