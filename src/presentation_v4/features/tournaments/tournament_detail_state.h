#pragma once

#include "core/async/load_state.h"
#include "presentation_v4/features/tournaments/tournament_page_state.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AuthController;
class ClockTimer;
class TournamentApi;
class TournamentFailure;

// What the tournament page offers as its one main action, chosen by the first rule that applies.
namespace TournamentMainActions {
Q_NAMESPACE
QML_ELEMENT
enum class TournamentMainAction { Results, ReturnToGame, Unavailable, CompleteProfile, ConfirmIdentity, PromoOnly, Enrol };
Q_ENUM_NS(TournamentMainAction)
} // namespace TournamentMainActions
using TournamentMainActions::TournamentMainAction;

// The tournament page's state: one load of the merged tournament map (the detail, its materials,
// the player's active game and the spectator access), the 4 s reload while the program is
// resumed, the main action and the enrolment, and the pages it opens. Made by
// R4TournamentDetail.qml, which sets controller, tournamentApi and tournamentId; it starts once
// the component is complete.
class TournamentDetailState : public TournamentPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

    Q_PROPERTY(QVariantMap tournament READ tournament NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString trophy READ trophy NOTIFY changed)
    Q_PROPERTY(QString accessLine READ accessLine NOTIFY changed)
    Q_PROPERTY(QString authorLine READ authorLine NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // The facts card: maps with "icon", "label" and "value"; the divider follows the sixth.
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

    Q_PROPERTY(TournamentMainAction mainAction READ mainAction NOTIFY changed)
    // False when the promo-only controls stand in its place.
    Q_PROPERTY(bool showsMain READ showsMain NOTIFY changed)
    Q_PROPERTY(QString mainLabel READ mainLabel NOTIFY changed)
    Q_PROPERTY(QString mainIcon READ mainIcon NOTIFY changed)
    Q_PROPERTY(bool mainEnergetic READ mainEnergetic NOTIFY changed)
    Q_PROPERTY(bool mainLarge READ mainLarge NOTIFY changed)
    Q_PROPERTY(bool mainEnabled READ mainEnabled NOTIFY changed)
    Q_PROPERTY(bool offersSubscription READ offersSubscription NOTIFY changed)
    Q_PROPERTY(bool offersPromo READ offersPromo NOTIFY changed)
    Q_PROPERTY(bool spectatorEnabled READ spectatorEnabled NOTIFY changed)
    Q_PROPERTY(bool explanationVisible READ explanationVisible NOTIFY changed)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)

    // The promo sheet's field, kept trimmed and at most 128 characters long.
    Q_PROPERTY(QString promoCode READ promoCode WRITE setPromoCode NOTIFY promoCodeChanged)

public:
    static constexpr qint64 pollIntervalMs = 4000;
    static constexpr int promoCodeMaxLength = 128;

    // What the page shows of one merged tournament map.
    struct View {
        QSet<QString> reasonCodes;
        bool eligible = false;
        bool registered = false;
        bool finished = false;
        bool promoOnly = false;
        bool promoAvailable = true;
        bool offerCheckout = false;
        TournamentMainAction action = TournamentMainAction::Enrol;
        bool offersSubscription = false;
        bool offersPromo = false;
        bool explanationVisible = false;
        QString explanation;
    };
    static View describe(const QJsonObject &merged, const QString &tournamentId);
    static QString accessLineFor(const QJsonValue &registrationAccess);
    // The snack bar after a refused enrolment.
    static QString enrolmentFailureText(bool withPromoCode, const TournamentFailure &failure);

    explicit TournamentDetailState(QObject *parent = nullptr);
    ~TournamentDetailState() override;

    void start() override;

    LoadState *load() const { return m_load; }
    bool busy() const { return m_busy; }
    bool refreshing() const { return m_refreshing; }

    QVariantMap tournament() const { return m_merged.toVariantMap(); }
    QString statusText() const;
    QString title() const;
    QString trophy() const;
    QString accessLine() const;
    QString authorLine() const;
    QString description() const;
    QVariantList facts() const;
    double progress() const;

    TournamentMainAction mainAction() const { return m_view.action; }
    bool showsMain() const { return m_view.action != TournamentMainAction::PromoOnly; }
    QString mainLabel() const;
    QString mainIcon() const;
    bool mainEnergetic() const;
    bool mainLarge() const;
    bool mainEnabled() const;
    bool offersSubscription() const { return m_view.offersSubscription; }
    bool offersPromo() const { return m_view.offersPromo; }
    bool spectatorEnabled() const;
    bool explanationVisible() const { return m_view.explanationVisible; }
    QString explanation() const { return m_view.explanation; }

    QString promoCode() const { return m_promoCode; }
    void setPromoCode(const QString &code);

    // The main action's button.
    Q_INVOKABLE void activateMain();
    Q_INVOKABLE void openSubscription();
    // "Ввести промокод": clears the field and asks the view to show the promo sheet.
    Q_INVOKABLE void enterPromo();
    // The sheet's "Участвовать": enrols with the kept code when it is not empty.
    Q_INVOKABLE void submitPromo();
    Q_INVOKABLE void openRules();
    Q_INVOKABLE void openSpectator();
    // A poll reload: quietly, only when nothing else runs and the program is resumed.
    Q_INVOKABLE void refresh();

    // Exposed for tests; the page calls them through activateMain().
    QCoro::Task<void> enroll(bool alreadyRegistered, std::optional<QString> promoCode);
    QCoro::Task<void> completeProfile();
    QCoro::Task<void> openResult();

Q_SIGNALS:
    void changed();
    void promoCodeChanged();
    void promoRequested();
    void notice(const QString &text);

private:
    QCoro::Task<QVariant> loadMerged();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> subscriptionThenReload();
    QCoro::Task<void> pushThenReload(int page, QVariantMap properties);
    void returnToGame();
    void setBusy(bool busy);
    void apply();

    LoadState *m_load;
    bool m_started = false;
    bool m_busy = false;
    bool m_refreshing = false;
    QJsonObject m_merged;
    View m_view;
    QString m_promoCode;
    std::unique_ptr<ClockTimer> m_poll;
};
