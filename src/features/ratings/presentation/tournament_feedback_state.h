#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AccessTokenProvider;
class ClockTimer;
class RatingApi;

// The panel in which a player rates the author of a tournament's question package from 1 to 10
// and sees the average. Loads the feedback document once when first shown; a failed load hides
// the panel for good. Its maker keeps one per tournament id, so it survives redraws of its page.
class TournamentFeedbackState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that shows the panel, with its token provider and rating client.")
    Q_PROPERTY(QString tournamentId READ tournamentId CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString votesText READ votesText NOTIFY changed)
    Q_PROPERTY(QString myScoreText READ myScoreText NOTIFY changed)
    Q_PROPERTY(bool canVote READ canVote NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(int selectedScore READ selectedScore NOTIFY changed) // 0: none
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool chipsEnabled READ chipsEnabled NOTIFY changed)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    // The snack bar's sentence while it shows (4 s after a failed vote), else empty.
    Q_PROPERTY(QString snackText READ snackText NOTIFY snackTextChanged)

public:
    // tokenProvider must outlive the panel's requests (the session or the guest session).
    TournamentFeedbackState(AccessTokenProvider *tokenProvider, std::shared_ptr<RatingApi> api, QString tournamentId,
                            QObject *parent = nullptr);
    ~TournamentFeedbackState() override;

    // "8,5": one decimal with a decimal comma.
    static QString averageText(double average);

    QString tournamentId() const { return m_tournamentId; }
    bool shown() const;
    QString title() const;
    QString votesText() const;
    QString myScoreText() const;
    bool canVote() const;
    QString hint() const { return QStringLiteral("Оцените автора пакета — по желанию."); }
    int selectedScore() const { return m_selectedScore.value_or(0); }
    bool busy() const { return m_busy; }
    bool chipsEnabled() const { return !m_busy; }
    QString buttonText() const { return m_busy ? QStringLiteral("Сохраняем…") : QStringLiteral("Отправить оценку"); }
    bool buttonEnabled() const { return !m_busy && m_selectedScore.has_value(); }
    QString snackText() const { return m_snackText; }

    // The first load; later calls do nothing (the view calls it when first drawn).
    Q_INVOKABLE void load();
    // A chip: picks its score, or clears the choice when it is the chosen one.
    Q_INVOKABLE void toggleScore(int score);
    Q_INVOKABLE void submit();
    // The vote itself; never fails, the outcome is the state.
    QCoro::Task<void> vote();

Q_SIGNALS:
    void changed();
    void snackTextChanged();

private:
    enum class Load { NotStarted, Running, Loaded, Failed };

    QCoro::Task<void> loadOnce();
    // The document the panel draws: the last vote's answer, else the loaded one.
    const QJsonObject *document() const;
    void showSnack(const QString &text);

    AccessTokenProvider *m_tokenProvider;
    std::shared_ptr<RatingApi> m_api;
    const QString m_tournamentId;
    Load m_load = Load::NotStarted;
    QJsonObject m_loaded;
    std::optional<QJsonObject> m_submitted;
    std::optional<int> m_selectedScore;
    bool m_busy = false;
    QString m_snackText;
    std::unique_ptr<ClockTimer> m_snackTimer;
};
