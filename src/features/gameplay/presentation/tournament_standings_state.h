#pragma once

#include "features/gameplay/presentation/view_rows_model.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

// The final standings of the result page and of its standings sheet: the result document's
// "standings" rows, all of them or one league's, with the filter's entries. Its own state is the
// filter: "all" or a league code.
class TournamentStandingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJsonValue standings READ standings WRITE setStandings NOTIFY inputsChanged)

    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(bool showsFilter READ showsFilter NOTIFY changed)
    Q_PROPERTY(QString filterLabel READ filterLabel CONSTANT)
    // The drop-down's entries, {"value", "text"}, "Общий зачёт" first.
    Q_PROPERTY(QVariantList filterOptions READ filterOptions NOTIFY changed)
    Q_PROPERTY(int filterIndex READ filterIndex NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    // Every card is one height (two lines of name and the league line), so that only the cards
    // in sight need to be made; the pitch adds the gap between cards.
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(qreal rowPitch READ rowPitch CONSTANT)
    Q_PROPERTY(ViewRowsModel *rows READ rows CONSTANT)

public:
    static inline const QString allFilter = QStringLiteral("all");

    explicit TournamentStandingsState(QObject *parent = nullptr);

    QJsonValue standings() const { return m_standings; }
    void setStandings(const QJsonValue &value);

    QString filter() const;
    bool showsFilter() const { return !m_leagues.isEmpty(); }
    QString filterLabel() const { return QStringLiteral("Зачёт турнира"); }
    QVariantList filterOptions() const;
    int filterIndex() const;
    QString countText() const { return QStringLiteral("Участников: ") + QString::number(m_rows.count()); }
    QString notice() const;
    ViewRowsModel *rows() { return &m_rows; }
    static qreal rowHeight() { return 80; }
    static qreal rowPitch() { return 88; }

    // "all" or one of the leagues.
    Q_INVOKABLE void setFilter(const QString &filter);

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    void update();

    QJsonValue m_standings;
    QString m_filter = allFilter;
    QStringList m_leagues;
    QString m_ownLeague;
    ViewRowsModel m_rows;
};
