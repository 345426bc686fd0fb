// The Tournaments section with a large answer: the time from a catalogue answer (its JSON text)
// arriving to the first frame that shows its cards, for 1,000 tournaments and for 10, each the
// median of 9 runs in a fresh window after a warm-up, and their ratio.
//
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ./build/bench_catalogue
#include "core/async/load_state.h"
#include "presentation_v4/features/tournaments/tournaments_section_state.h"
#include "presentation_v4/product_sections/completed_load.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times how long a catalogue answer takes to become a drawn frame. The program builds a small and
// a large JSON body, measures them in turn and compares their medians. Each measurement opens a
// new view, lets the empty section draw, then parses the body, completes the section's load with
// it and waits for a swapped frame. The engine is shared by all measurements, so what the warm-up
// loads into it is not paid for again, while the view and its state start afresh.
constexpr int runs = 9;

// The fields repeat with different periods, so neighbouring cards differ while the output stays
// the same from run to run. For i = 34 the card starts on 2027-01-07 (1 + 34 % 28), is RUNNING,
// has no league codes and is preview-only. Taking the day modulo 28 keeps it a valid January date.
QByteArray answer(int count)
{
    static const char *statuses[] = {"REGISTRATION_OPEN", "LOBBY_OPEN", "RUNNING", "SCHEDULED"};
    static const char *modes[] = {"individual", "team", "quick-choice", "erudit-marathon"};
    QJsonArray tournaments;
    for (int i = 0; i < count; ++i) {
        tournaments.append(QJsonObject{
            {"tournamentId", QStringLiteral("t-%1").arg(i)},
            {"tournamentNumber", QString::number(1000 + i)},
            {"title", QStringLiteral("Турнир знатоков номер %1").arg(i)},
            {"startAt", QStringLiteral("2027-01-%1T18:30:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
            {"status", statuses[i % 4]},
            {"registrationStatus", i % 5 == 0 ? "REGISTERED" : "NOT_REGISTERED"},
            {"registrationAccess", i % 3 == 0 ? "SUBSCRIPTION_ONLY" : "OPEN"},
            {"authorName", "Анна Соколова"},
            {"gameModeLabel", modes[i % 4]},
            {"allowedLeagueCodes", i % 2 ? QJsonArray{"JUNIOR", "PRO"} : QJsonArray{}},
            {"previewOnly", i % 17 == 0},
            {"registeredCount", i % 100},
            {"capacity", 100},
            {"questionCount", 20 + i % 40},
            {"trophyKey", QStringLiteral("trophy-%1").arg(1 + i % 10, 2, 10, QLatin1Char('0'))}});
    }
    return QJsonDocument(QJsonObject{{"tournaments", tournaments}, {"nextCursor", QJsonValue::Null}}).toJson(QJsonDocument::Compact);
}

// Milliseconds from handing the answer to the section to the first frame after it.
double once(QQmlEngine &engine, const QByteArray &body)
{
    QQuickView view(&engine, nullptr);
    view.resize(1280, 820);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/Velmora/presentation_v4/features/tournaments/R4Tournaments.qml")));
    if (!view.rootObject()) {
        std::fprintf(stderr, "the section did not load\n");
        return -1;
    }
    view.rootObject()->setProperty("sectionVisible", true);
    view.show();
    auto *state = view.rootObject()->findChild<TournamentsSectionState *>();
    // Let the empty section draw first.
    QEventLoop settle;
    // Queued, so that the quit is delivered through this thread's event loop, whichever thread
    // emits the signal. The timer below ends the wait after 2 s if no frame is swapped.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &settle, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();

    QElapsedTimer timer;
    QEventLoop shown;
    double ms = -1;
    // The clock is read when the queued handler runs, so the result includes the short trip
    // through the event loop after the swap.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &shown, [&] {
        ms = double(timer.nsecsElapsed()) / 1e6;
        shown.quit();
    }, Qt::QueuedConnection);
    timer.start();
    // Parsing comes after the timer starts: turning the text into objects is part of the cost
    // being measured.
    const QJsonObject page = QJsonDocument::fromJson(body).object();
    completeLoadWith(*state->data(), QVariant(page), nullptr);
    // Asks for a frame explicitly, so the wait below does not depend on the model change
    // scheduling one.
    view.update();
    shown.exec();
    if (state->model(0)->rowCount() == 0)
        std::fprintf(stderr, "no cards were listed\n");
    return ms;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with 9
// values the result is the one at index 4, with four on either side.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    const QByteArray small = answer(10);
    const QByteArray large = answer(1000);
    once(engine, small); // warm-up: types, fonts, pictures
    std::vector<double> smallRuns, largeRuns;
    // Small and large alternate, so a slow spell of the machine touches both medians and distorts
    // their ratio less.
    for (int i = 0; i < runs; ++i) {
        smallRuns.push_back(once(engine, small));
        largeRuns.push_back(once(engine, large));
    }
    const double s = median(smallRuns);
    const double l = median(largeRuns);
    std::printf("answer to first frame, 10 tournaments:    %.1f ms\n", s);
    std::printf("answer to first frame, 1000 tournaments:  %.1f ms\n", l);
    std::printf("ratio 1000 / 10:                          %.2f\n", l / s);
    return 0;
}
