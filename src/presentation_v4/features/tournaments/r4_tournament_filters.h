#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The catalogue's filter value, applied on the device; nothing of it is sent to the server.
struct R4TournamentFilters {
    QString period = QStringLiteral("all");  // all, today, week, month
    QString league = QStringLiteral("all");  // all, open, or a league code
    QString format = QStringLiteral("all");  // all, or a lower-case word stem
    bool availableOnly = false;
    int minQuestions = 0;
    int maxQuestions = 80;

    static const R4TournamentFilters defaults;

    bool active() const;
    // now: the local present time.
    bool accepts(const QJsonObject &tournament, const QDateTime &now) const;
    bool accepts(const QJsonObject &tournament) const;

    friend bool operator==(const R4TournamentFilters &, const R4TournamentFilters &) = default;
};

Q_DECLARE_METATYPE(R4TournamentFilters)
