#pragma once

#include "features/ratings/presentation/rating_cards_model.h"
#include "features/ratings/presentation/rating_client.h"

#include <QHash>
#include <QJsonObject>

class LoadState;
#include "features/ratings/presentation/tournament_feedback_state.h"

// "Детали результата": one result with its statistics, final table, answer review and the author
// rating panel. A failed request leaves the loading panel; the next build asks again.
class HistoryDetailState : public RatingPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString resultRevisionId READ resultRevisionId WRITE setResultRevisionId NOTIFY changed)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    Q_PROPERTY(QString shareSubject READ shareSubject NOTIFY changed)
    // value, caption
    Q_PROPERTY(RatingCardsModel *stats READ stats CONSTANT)
    Q_PROPERTY(bool standingsShown READ standingsShown NOTIFY changed)
    // place, name, score
    Q_PROPERTY(RatingCardsModel *standings READ standings CONSTANT)
    Q_PROPERTY(bool reviewShown READ reviewShown NOTIFY changed)
    // heading, question, selected, correct, earned, outcome
    Q_PROPERTY(RatingCardsModel *review READ review CONSTANT)
    // The author rating panel of the result's tournament, or null.
    Q_PROPERTY(TournamentFeedbackState *feedback READ feedback NOTIFY changed)
    Q_PROPERTY(QString shareNote READ shareNote NOTIFY changed)
public:
    enum class Outcome { Correct, Incorrect, Other };
    Q_ENUM(Outcome)

    explicit HistoryDetailState(QObject *parent = nullptr);
    ~HistoryDetailState() override;

    QString resultRevisionId() const { return m_id; }
    void setResultRevisionId(const QString &id);
    LoadState *load() const { return m_load; }
    bool ready() const;
    QString title() const;
    QString placeText() const;
    QString scoreText() const;
    QString ratingText() const;
    QString shareText() const;
    QString shareSubject() const;
    RatingCardsModel *stats() const { return m_stats; }
    bool standingsShown() const;
    RatingCardsModel *standings() const { return m_standings; }
    bool reviewShown() const;
    RatingCardsModel *review() const { return m_review; }
    TournamentFeedbackState *feedback() const;
    QString shareNote() const { return m_shareNote; }

    // Each build of the page asks again; the last answer stays until the new one arrives.
    Q_INVOKABLE void reload();
    // Puts the share text on the clipboard through the platform's share channel.
    Q_INVOKABLE void share();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> fetch();
    QCoro::Task<void> sendShare(QString text);
    void show();
    QJsonObject answer() const;
    QString score() const;

    QString m_id;
    LoadState *m_load;
    RatingCardsModel *m_stats;
    RatingCardsModel *m_standings;
    RatingCardsModel *m_review;
    QHash<QString, TournamentFeedbackState *> m_feedback;
    QString m_shareNote;
};
