#pragma once

#include "presentation_v4/features/tournaments/r4_tournament_filters.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class QQuickItem;

// An ordered map from a choice's key to its label.
using FilterChoices = QList<std::pair<QString, QString>>;

// Opens the filter sheet over the context's window with its own copy of the filters. Resolves to
// the new filters on "Показать турниры", to nothing when the sheet is dismissed.
QCoro::Task<std::optional<R4TournamentFilters>> showR4TournamentFilters(QQuickItem *context, R4TournamentFilters filters,
                                                                         FilterChoices leagueChoices);

// The sheet's copy of the filters while it is open.
class TournamentFilterSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("showR4TournamentFilters makes the sheet's state.")
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(QString league READ league WRITE setLeague NOTIFY changed)
    Q_PROPERTY(QString format READ format WRITE setFormat NOTIFY changed)
    Q_PROPERTY(bool availableOnly READ availableOnly WRITE setAvailableOnly NOTIFY changed)
    Q_PROPERTY(qreal lowQuestions READ lowQuestions NOTIFY changed)
    Q_PROPERTY(qreal highQuestions READ highQuestions NOTIFY changed)
    Q_PROPERTY(QVariantList periodChoices READ periodChoices CONSTANT)
    Q_PROPERTY(QVariantList leagueChoices READ leagueChoices CONSTANT)
    Q_PROPERTY(QVariantList formatChoices READ formatChoices CONSTANT)
public:
    TournamentFilterSheetState(const R4TournamentFilters &filters, FilterChoices leagueChoices, QObject *parent = nullptr);

    QString period() const { return m_period; }
    void setPeriod(const QString &value);
    QString league() const { return m_league; }
    void setLeague(const QString &value);
    QString format() const { return m_format; }
    void setFormat(const QString &value);
    bool availableOnly() const { return m_availableOnly; }
    void setAvailableOnly(bool value);
    qreal lowQuestions() const { return m_low; }
    qreal highQuestions() const { return m_high; }
    Q_INVOKABLE void setQuestions(qreal low, qreal high);

    QVariantList periodChoices() const;
    QVariantList leagueChoices() const;
    QVariantList formatChoices() const;

    // What "Показать турниры" hands back: the choices and the slider values rounded.
    R4TournamentFilters result() const;

    // "Сбросить": everything back to the default; the sheet stays open.
    Q_INVOKABLE void reset();
    // "Показать турниры".
    Q_INVOKABLE void apply();
    // The sheet went away any other way.
    Q_INVOKABLE void dismissed();

Q_SIGNALS:
    void changed();
    // The filters as a QVariant holding R4TournamentFilters, or invalid for dismissal.
    void finished(const QVariant &result);

private:
    void set(QString &field, const QString &value);
    void finish(const QVariant &result);

    QString m_period;
    QString m_league;
    QString m_format;
    bool m_availableOnly;
    qreal m_low;
    qreal m_high;
    FilterChoices m_leagueChoices;
    bool m_open = true;
};
