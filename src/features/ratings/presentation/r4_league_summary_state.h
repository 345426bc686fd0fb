#pragma once

#include "features/ratings/presentation/rating_client.h"

#include <QJsonObject>
#include <QVariant>

class LoadState;

// The profile's league card: the official age league when the service runs them, else the
// standard league with the rating, the points to the next league and the overall place.
class R4LeagueSummaryState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool official READ official NOTIFY changed)
    Q_PROPERTY(QVariant badgeKey READ badgeKey NOTIFY changed)
    Q_PROPERTY(QString badgeCode READ badgeCode NOTIFY changed)
    Q_PROPERTY(int badgeSize READ badgeSize NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    // Empty when not shown.
    Q_PROPERTY(QString nextLine READ nextLine NOTIFY changed)
    Q_PROPERTY(QString placeLine READ placeLine NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
public:
    explicit R4LeagueSummaryState(QObject *parent = nullptr);

    LoadState *load() const { return m_load; }
    bool official() const;
    QVariant badgeKey() const;
    QString badgeCode() const;
    int badgeSize() const { return official() ? 52 : 36; }
    QString title() const;
    QString line() const;
    QString nextLine() const;
    QString placeLine() const;
    QString note() const { return official() ? QStringLiteral("Возрастная группа и выбор лиги") : QString(); }

    Q_INVOKABLE void start();
    // The league catalogue opened from the card was closed.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetch();
    QJsonObject value() const;
    QJsonObject standardLeague() const;

    LoadState *m_load;
    bool m_started = false;
};
