#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"

#include <QJsonObject>
#include <QVariantMap>

#include <optional>

// The official age leagues inside the league catalogue: the own league with its age group, every
// league with its age range, and the move to a selectable league after a confirmation. One move
// at a time; a successful one asks the catalogue to reload (refreshRequested), which replaces
// this view by a fresh one.
class OfficialLeaguesViewState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    // The age-league answer as the catalogue loaded it.
    Q_PROPERTY(QVariantMap ageLeagues READ ageLeagues WRITE setAgeLeagues NOTIFY changed)
    Q_PROPERTY(QString currentCode READ currentCode NOTIFY changed)
    Q_PROPERTY(QString currentName READ currentName NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString ageGroupText READ ageGroupText NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool choosing READ choosing NOTIFY changed)
    // code, name, ageRange, current, selectable, buttonText, buttonEnabled, note
    Q_PROPERTY(RatingCardsModel *leagues READ leagues CONSTANT)
public:
    explicit OfficialLeaguesViewState(QObject *parent = nullptr);

    QVariantMap ageLeagues() const { return m_answer.toVariantMap(); }
    void setAgeLeagues(const QVariantMap &answer);
    QString currentCode() const;
    QString currentName() const;
    QString ratingText() const;
    QString ageGroupText() const;
    bool locked() const;
    QString failureText() const { return m_failureText; }
    bool choosing() const { return m_choosing.has_value(); }
    RatingCardsModel *leagues() const { return m_leagues; }

    // Asks for the confirmation (confirmationRequested); nothing while a move is being sent.
    Q_INVOKABLE void choose(const QString &code);
    // The confirmation answered "Перейти": sends the move with a new request id.
    Q_INVOKABLE void confirm(const QString &code);

Q_SIGNALS:
    void changed();
    void confirmationRequested(const QString &code, const QString &title, const QString &text);
    void refreshRequested();

private:
    QCoro::Task<void> send(QString code);
    std::optional<QJsonObject> league(const QString &code) const;
    void rebuild();

    QJsonObject m_answer;
    QList<QJsonObject> m_list;
    std::optional<QString> m_choosing;
    QString m_failureText;
    RatingCardsModel *m_leagues;
};
