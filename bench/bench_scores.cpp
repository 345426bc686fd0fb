// Formats 100,000 mixed server scores (exact fractions, plain numbers, malformed values) the way
// a leaderboard rebuild does, and prints the rate.
#include "core/format/tournament_score.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>

#include <utility>
#include <vector>

// Builds a fixed mix of score pairs, then formats the whole list in several timed rounds and
// reports the fastest. The pairs are made before any timer starts, so the rounds measure the
// formatting calls and the loop around them. The lengths of the resulting texts are added up over
// all rounds and printed at the end, which keeps the results in use.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int count = 100'000;
    constexpr int rounds = 5;
    // The fixed seed gives the same scores on every run, so rates and checksums can be compared
    // between builds.
    QRandomGenerator random(20260101);

    std::vector<std::pair<QJsonValue, QJsonValue>> scores; // plain, exact
    scores.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Ranges from -50,000 to 149,999, so negative scores occur too; the denominator below is 1
        // to 240 and cannot be zero.
        const int numerator = int(random.bounded(200'000)) - 50'000;
        const int denominator = 1 + int(random.bounded(240));
        const double plain = double(numerator) / denominator;
        // Of every ten scores, four have both forms, two are plain only, two have long fractions
        // and two are malformed.
        switch (i % 5) {
        case 0: // the usual case: both forms
        case 1:
            scores.emplace_back(plain, QJsonObject{{QStringLiteral("numerator"), QString::number(numerator)},
                                                   {QStringLiteral("denominator"), QString::number(denominator)}});
            break;
        case 2: // plain only
            scores.emplace_back(plain, QJsonValue());
            break;
        case 3: // a long exact fraction
            // Forty more digits turn a numerator of 150 into a 43-digit number, far beyond a
            // 64-bit integer.
            scores.emplace_back(plain, QJsonObject{{QStringLiteral("numerator"), QString::number(numerator) + QString(40, u'7')},
                                                   {QStringLiteral("denominator"), QString::number(denominator) + QString(40, u'3')}});
            break;
        default: // malformed exact form, falling back to the plain one or to "—"
            // Index 4 keeps a usable plain number, while index 9 has text there and so no valid
            // form at all.
            scores.emplace_back(i % 10 == 4 ? QJsonValue(plain) : QJsonValue(QStringLiteral("n/a")),
                                QJsonObject{{QStringLiteral("numerator"), QStringLiteral("007")},
                                            {QStringLiteral("denominator"), QStringLiteral("0")}});
        }
    }

    qint64 characters = 0;
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const auto &[plain, exact] : scores)
            characters += formatTournamentScore(plain, exact).size();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = std::max(best, count / seconds);
        QTextStream(stdout) << "round " << round + 1 << ": " << count << " scores in " << QString::number(seconds * 1000, 'f', 1)
                            << " ms (" << QString::number(count / seconds, 'f', 0) << " scores/s)" << Qt::endl;
    }
    QTextStream(stdout) << "best: " << QString::number(best, 'f', 0) << " scores/s (checksum " << characters << ")" << Qt::endl;
    return 0;
}
