#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"

#include <QJsonObject>
#include <QSet>
#include <QVariantMap>

class LoadState;

// The leagues: the official age leagues when the service runs them, otherwise the standard
// leagues (levels by rating) and the special ones, where the player applies or withdraws. Each
// league being applied to or withdrawn from carries its own busy mark, so two requests to two
// leagues run side by side and neither re-enables the other's button.
class LeagueCatalogPageState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool official READ official NOTIFY changed)
    Q_PROPERTY(QVariantMap ageLeagues READ ageLeagues NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    // code, name, badgeKey, member, description, rangeText, remainderText, pendingText, action,
    // actionText, busy, applicationId
    Q_PROPERTY(RatingCardsModel *standardLeagues READ standardLeagues CONSTANT)
    Q_PROPERTY(RatingCardsModel *specialLeagues READ specialLeagues CONSTANT)
public:
    enum class Action { None, Apply, Withdraw };
    Q_ENUM(Action)
    static constexpr int commentLimit = 1000;

    explicit LeagueCatalogPageState(QObject *parent = nullptr);

    static QString joinPolicyLabel(const QString &policy);

    LoadState *load() const { return m_load; }
    bool official() const;
    QVariantMap ageLeagues() const;
    QString ratingText() const;
    RatingCardsModel *standardLeagues() const { return m_standard; }
    RatingCardsModel *specialLeagues() const { return m_special; }
    bool isBusy(const QString &code) const { return m_busy.contains(code); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // The comment as the field may hold it: at most commentLimit characters.
    Q_INVOKABLE QString clampComment(const QString &text) const { return text.left(commentLimit); }
    // The application dialog answered "Отправить".
    Q_INVOKABLE void apply(const QString &code, const QString &message);
    Q_INVOKABLE void withdraw(const QString &applicationId, const QString &code);

Q_SIGNALS:
    void changed();
    // A sentence for the snack bar (4 s).
    void snackRequested(const QString &text);

private:
    QCoro::Task<QVariant> fetch();
    QCoro::Task<void> send(QString code, bool applying, QString argument);
    void rebuild();
    void setBusy(const QString &code, bool busy);

    LoadState *m_load;
    RatingCardsModel *m_standard;
    RatingCardsModel *m_special;
    QSet<QString> m_busy;
    bool m_started = false;
};
