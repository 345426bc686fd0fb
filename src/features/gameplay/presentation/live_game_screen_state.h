/*
 * Turns one game session's HTTP reads, realtime events and clock ticks into properties that a QML
 * page can bind to. The inputs are set first, componentComplete() or C++ then leads to start(),
 * and end() closes the run. What was read stays in optional JSON documents, and the getters derive
 * texts, flags and seconds from them on demand. The signals are split by what moves: inputs,
 * window size, page content, clock, and the three lists. A setter or handler that changes a field
 * therefore has to emit the signal under which the dependent properties are declared.
 */
#pragma once

#include "core/realtime/realtime_event.h"
#include "core/realtime/realtime_phase.h"
#include "features/gameplay/data/gameplay_api.h"
#include "features/ratings/presentation/tournament_feedback_state.h"
#include "platform/app_lifecycle.h"

#include <QColor>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Some of these types stay incomplete for includers of this header. The unique_ptr members that
// hold them can only be destroyed where the full type is visible, so code that destroys them
// belongs in the source file.
class AccessTokenProvider;
class ClockTimer;
class RealtimeManager;
class TournamentFeedbackState;

namespace AnswerUiStates {
// The namespace needs its own meta-object because Q_ENUM_NS registers an enum only inside a
// Q_NAMESPACE. This lets QML name the values and lets answerState be a typed property rather than
// a bare int.
Q_NAMESPACE
QML_ELEMENT
// Where the player's answer to the current question stands.
enum class AnswerUiState { Ready, Sending, Locked };
Q_ENUM_NS(AnswerUiState)
} // namespace AnswerUiStates
using AnswerUiStates::AnswerUiState;

// The live game page's state: reads the game state over HTTP, follows the game's streams through
// its own realtime client, sends and confirms answers, ticks every second and loads the result
// once the game is over. Everything the page shows is decided here; the view only binds.
//
// Made by LiveGameScreen.qml, which sets tokenProvider (an AccessTokenProvider QObject), api and
// launch (the active-game answer: "sessionId", "tournamentId", "streams", "moduleId") and
// optionally resultLoader (a GameResultLoader QObject), finishedAction and leftAction (functions).
// It starts once the component is complete; C++ may set the seams and call start() instead.
class LiveGameScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QObject *tokenProvider READ tokenProvider WRITE setTokenProvider NOTIFY inputsChanged)
    Q_PROPERTY(GameplayApi *api READ api WRITE setApi NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap launch READ launchMap WRITE setLaunchMap NOTIFY inputsChanged)
    Q_PROPERTY(QObject *resultLoader READ resultLoaderObject WRITE setResultLoaderObject NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue finishedAction READ finishedAction WRITE setFinishedAction NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue leftAction READ leftAction WRITE setLeftAction NOTIFY inputsChanged)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY layoutChanged)

    Q_PROPERTY(QString sessionId READ sessionId NOTIFY inputsChanged)
    Q_PROPERTY(QString tournamentId READ tournamentId NOTIFY inputsChanged)

    // Layout
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(qreal sidePanelWidth READ sidePanelWidth NOTIFY layoutChanged)

    // The game page
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(AnswerUiState answerState READ answerState NOTIFY changed)
    Q_PROPERTY(bool accepted READ accepted NOTIFY changed)
    Q_PROPERTY(QString selectedOptionKey READ selectedOptionKey NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString readErrorText READ readErrorText NOTIFY changed)
    Q_PROPERTY(QString accessToken READ accessToken NOTIFY changed)
    Q_PROPERTY(QString moduleId READ moduleId NOTIFY changed)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY changed)
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(qreal progressFraction READ progressFraction NOTIFY changed)
    Q_PROPERTY(QVariantList progress READ progress NOTIFY changed)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed)
    Q_PROPERTY(QString topicText READ topicText NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    Q_PROPERTY(QString bonusText READ bonusText NOTIFY changed)
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY changed)
    Q_PROPERTY(QUrl apiBaseUrl READ apiBaseUrl NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList materials READ materials NOTIFY materialsChanged)
    Q_PROPERTY(QVariantList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(QJsonArray standings READ standings NOTIFY standingsChanged)
    Q_PROPERTY(QJsonArray leagueStandings READ leagueStandings NOTIFY changed)
    Q_PROPERTY(QJsonValue ownPlace READ ownPlace NOTIFY changed) // as read; undefined when absent
    Q_PROPERTY(QJsonValue participantCount READ participantCount NOTIFY changed)
    Q_PROPERTY(QJsonObject stateDocument READ stateDocument NOTIFY changed)

    // Reveal
    Q_PROPERTY(bool hasReveal READ hasReveal NOTIFY changed)
    Q_PROPERTY(QString revealTitle READ revealTitle NOTIFY changed)
    Q_PROPERTY(QString revealIcon READ revealIcon NOTIFY changed)
    Q_PROPERTY(QColor revealColor READ revealColor NOTIFY changed)
    Q_PROPERTY(QString revealPoints READ revealPoints NOTIFY changed)
    Q_PROPERTY(QString revealCorrect READ revealCorrect NOTIFY changed)
    Q_PROPERTY(QString revealSelected READ revealSelected NOTIFY changed)

    // What moves with the clock and the connection
    Q_PROPERTY(int answerSeconds READ answerSeconds NOTIFY ticked)   // -1: none
    Q_PROPERTY(int revealSeconds READ revealSeconds NOTIFY ticked)   // -1: none
    Q_PROPERTY(bool timeUp READ timeUp NOTIFY ticked)
    Q_PROPERTY(bool optionsEnabled READ optionsEnabled NOTIFY ticked)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY ticked)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY ticked)
    Q_PROPERTY(bool actionLocked READ actionLocked NOTIFY ticked)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY ticked)
    Q_PROPERTY(bool bannerLost READ bannerLost NOTIFY ticked)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY ticked)
    Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY ticked)
    Q_PROPERTY(QString bannerActionLabel READ bannerActionLabel NOTIFY ticked)

    // The result page
    Q_PROPERTY(bool hasOwnRow READ hasOwnRow NOTIFY changed)
    Q_PROPERTY(QString resultPlaceText READ resultPlaceText NOTIFY changed)
    Q_PROPERTY(QString resultPicture READ resultPicture NOTIFY changed)
    Q_PROPERTY(QString resultScoreText READ resultScoreText NOTIFY changed)
    Q_PROPERTY(QJsonArray resultStandings READ resultStandings NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    // The author rating panel's state, made once the result is held.
    Q_PROPERTY(TournamentFeedbackState *feedback READ feedback NOTIFY changed)

    // The leave dialog
    Q_PROPERTY(QString leaveTitle READ leaveTitle CONSTANT)
    Q_PROPERTY(QString leaveText READ leaveText CONSTANT)

public:
    using TokenFunction = std::function<QCoro::Task<QString>()>;
    using ResultLoader = std::function<QCoro::Task<QJsonObject>(QString accessToken)>;

    // One second is enough because answerSeconds() and revealSeconds() return whole seconds. A
    // shorter tick would mostly re-evaluate the same values.
    static constexpr qint64 tickMs = 1000;
    static constexpr qint64 confirmationWaitMs = 5000;
    static constexpr qint64 fallbackReadMs = 5000;
    // The Ms and Us suffixes in this class mark different units. A value such as this one has to
    // be converted before it is compared with questionDeadlineUs() or serverNowUs().
    static constexpr qint64 staleDeadlineMs = 2000;

    // The three fields mirror m_answerState, m_accepted and m_message. They travel together so
    // that a rejection replaces the whole answer status and no old message stays beside a new
    // state.
    struct Rejection {
        AnswerUiState answerState;
        bool accepted;
        QString message;
    };
    // What a "game.answer.rejected" status does to the answer.
    static Rejection rejectionFor(const QString &status);
    // Static like rejectionFor(), so the wording can be read without a running game or a
    // constructed object.
    static QString missingConfirmationText();

    // Window rules: compact below 600 x 760, wide from 960, the side panel 0.34 of the width up to 390.
    static bool isCompact(qreal width, qreal height);
    // Not being compact does not imply being wide. A window of 700 x 800 is neither, so the view
    // needs a middle layout too.
    static bool isWide(qreal width);
    // At a width of 1000 the share is 340. At 1200 it would be 408, so the cap of 390 applies.
    static qreal sidePanelWidthFor(qreal width);
    static constexpr int wideStandingsRows = 50;

    // The share text of a result document.
    static QString shareTextFor(const QJsonObject &result);

    explicit LiveGameScreenState(QObject *parent = nullptr);
    // Defined out of line because the implicit destructor would need the full types behind the
    // unique_ptr members in every file that includes this header.
    ~LiveGameScreenState() override;

    // Empty because QML calls this before it assigns any property. Nothing can be started until
    // tokenProvider, api and launch have their values, which is what componentComplete() waits
    // for.
    void classBegin() override {}
    void componentComplete() override;

    // Inputs (C++ seams first)
    void setTokenFunction(TokenFunction tokens);
    // The loader is a coroutine that gets the access token as an argument and yields the result
    // document. It does not have to find a token by itself.
    void setResultLoader(ResultLoader loader);
    void setLaunch(const QJsonObject &launch);
    QObject *tokenProvider() const { return m_tokenProviderObject; }
    void setTokenProvider(QObject *provider);
    // Null both before an api is set and after the api object is destroyed, since the field is a
    // QPointer. Code that resumes after a co_await has to test it again.
    GameplayApi *api() const { return m_api; }
    void setApi(GameplayApi *api);
    // Converts on each call, so the caller gets a detached map. Editing that map changes nothing
    // here; a new launch has to be assigned as a whole.
    QVariantMap launchMap() const { return m_launch.toVariantMap(); }
    // Goes through setLaunch() so that QML and C++ share one path, and any effect of a new launch
    // is written in one place.
    void setLaunchMap(const QVariantMap &launch) { setLaunch(QJsonObject::fromVariantMap(launch)); }
    QObject *resultLoaderObject() const { return m_resultLoaderObject; }
    void setResultLoaderObject(QObject *loader);
    QJSValue finishedAction() const { return m_finishedAction; }
    void setFinishedAction(const QJSValue &action);
    QJSValue leftAction() const { return m_leftAction; }
    void setLeftAction(const QJSValue &action);
    qreal windowWidth() const { return m_width; }
    void setWindowWidth(qreal width);
    qreal windowHeight() const { return m_height; }
    void setWindowHeight(qreal height);

    QString sessionId() const;
    QString tournamentId() const;
    QUrl apiBaseUrl() const;

    // The start: the first read, then the realtime client. Runs once.
    Q_INVOKABLE void start();
    // The end: everything stops; late answers and timers find the page gone.
    void end();

    // Operations of the view
    QCoro::Task<void> refresh();
    // The returned task is dropped on purpose. A QCoro task starts running at the call and
    // continues without its handle, while QML has no use for a C++ task.
    Q_INVOKABLE void requestRefresh() { refresh(); }
    Q_INVOKABLE void select(const QString &optionKey);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void leave();         // asks the view to show the leave dialog
    Q_INVOKABLE void confirmLeave();  // "Выйти" in the dialog
    Q_INVOKABLE void finishViewing(); // "Завершить просмотр"
    Q_INVOKABLE void share();

    // Read by tests and the view
    RealtimeManager *manager() const { return m_manager.get(); }
    // A reference to the live field, so a later read may replace the document behind it. Copy it
    // before suspending a coroutine or emitting a signal.
    const std::optional<QJsonObject> &state() const { return m_state; }
    const std::optional<QJsonObject> &result() const { return m_result; }
    // Derived from the held result rather than stored as a flag. The page cannot be finished
    // without a document to show, and a game that is over still counts as unfinished until its
    // result has arrived.
    bool finished() const { return m_result.has_value(); }
    AnswerUiState answerState() const { return m_answerState; }
    bool accepted() const { return m_accepted; }
    // QML cannot read a std::optional, so no selection becomes an empty string. C++ code that must
    // tell the two apart has to look at the field.
    QString selectedOptionKey() const { return m_selectedOptionKey.value_or(QString()); }
    QString message() const { return m_message.value_or(QString()); }
    bool hasReadError() const { return m_readError; }
    QString readErrorText() const;
    QString accessToken() const { return m_accessToken.value_or(QString()); }
    bool reading() const { return m_draining; }

    // Computed from the stored size at each call, as are wide() and sidePanelWidth(). There is no
    // cached layout to keep in step, only layoutChanged to emit when the size moves.
    bool compact() const { return isCompact(m_width, m_height); }
    bool wide() const { return isWide(m_width); }
    qreal sidePanelWidth() const { return sidePanelWidthFor(m_width); }

    QString moduleId() const;
    QString scoreText() const;
    QString placeText() const;
    QString progressText() const;
    qreal progressFraction() const;
    QVariantList progress() const;
    bool hasProgress() const;
    QString topicText() const;
    QString valueText() const;
    QString bonusText() const;
    QString questionText() const;
    QString pictureUrl() const;
    QVariantList materials() const { return m_materials; }
    // Returns the list built earlier instead of building one per call, so a binding that is
    // evaluated again sees equal content until the list is replaced.
    QVariantList options() const { return m_options; }
    QJsonArray standings() const { return m_standings; }
    QJsonArray leagueStandings() const;
    QJsonValue ownPlace() const;
    QJsonValue participantCount() const;
    // Before the first read this is an empty object, not null. QML may look up keys at once and
    // simply gets undefined for them.
    QJsonObject stateDocument() const { return m_state.value_or(QJsonObject()); }
    // Null until the panel's state exists, and null again if that object is deleted, so bindings
    // in the view have to allow for a missing value.
    TournamentFeedbackState *feedback() const { return m_feedback; }

    bool hasReveal() const;
    QString revealTitle() const;
    QString revealIcon() const;
    QColor revealColor() const;
    QString revealPoints() const;
    QString revealCorrect() const;
    QString revealSelected() const;

    int answerSeconds() const;
    int revealSeconds() const;
    // Compares with exactly 0 because -1 means there is no deadline. With 5 or -1 the question
    // stays open, with 0 it closes. A count that slid below 0 after the deadline would read as
    // open again, so answerSeconds() has to stop at 0.
    bool timeUp() const { return answerSeconds() == 0; }
    // Depends on the answer as well as the clock, yet its property is notified by ticked alone. A
    // change of m_answerState therefore needs both changed and ticked, or the options keep their
    // old enabled state until the next tick.
    bool optionsEnabled() const { return m_answerState == AnswerUiState::Ready && !timeUp(); }
    QString actionLabel() const;
    bool actionEnabled() const;
    bool actionLocked() const { return m_answerState == AnswerUiState::Locked; }
    bool bannerVisible() const;
    bool bannerLost() const;
    QString bannerTitle() const;
    QString bannerMessage() const;
    QString bannerActionLabel() const;

    bool hasOwnRow() const;
    QString resultPlaceText() const;
    QString resultPicture() const;
    QString resultScoreText() const;
    QJsonArray resultStandings() const;
    // Without a result there is nothing to format, so the text is empty and shareTextFor() is not
    // called.
    QString shareText() const { return m_result ? shareTextFor(*m_result) : QString(); }
    QString notice() const { return m_notice; }

    // The dialog texts depend on no state, so they are static. Their properties are CONSTANT,
    // which means QML would not notice if the text began to vary at run time.
    static QString leaveTitle();
    static QString leaveText();

Q_SIGNALS:
    // Also covers sessionId, tournamentId and apiBaseUrl, which are declared under this signal.
    // Changing the launch or the api has to emit it even though those three have no setters.
    void inputsChanged();
    void layoutChanged();
    // One coarse signal for the page content. Each emission re-evaluates every binding declared
    // with it, so several fields are best updated first and announced once.
    void changed();
    // Kept apart from changed so that a passing second re-evaluates only the countdown, action and
    // banner bindings, not the question, score and result ones.
    void ticked();
    // Lists have their own signals because handing a view a new list as its model makes it rebuild
    // its delegates, which would lose their visual state.
    void optionsChanged();
    void materialsChanged();
    void standingsChanged();
    void noticeChanged();
    void leaveRequested();
    // No leftAction / finishedAction was given: the page asks its page stack to close it.
    void closeRequested();
    void readsDrained();

private:
    QCoro::Task<void> connectGame();
    QCoro::Task<void> readState();
    // questionId is taken by value because a coroutine outlives the call. A reference could dangle
    // after the first suspension. The send number lets a wait recognise its own answer: one begun
    // for send 3 is outdated once m_sends is 4.
    QCoro::Task<void> awaitConfirmation(quint64 send, QString questionId);
    // By value for the same reason: the text has to live in the coroutine frame while the sharing
    // is under way.
    QCoro::Task<void> shareNow(QString text);
    void onEvent(const RealtimeEvent &event);
    void onRealtimePhase();
    void onTick();
    void onLifecycle(AppLifecycle::State state);
    void redraw();
    void redrawClock();
    void rebuildLists();
    void makeFeedback();
    bool live() const;
    QJsonObject question() const;
    QJsonObject reveal() const;
    // An empty optional means that there is no deadline. It must not be folded into 0, which would
    // look like a moment long past.
    std::optional<qint64> questionDeadlineUs() const;
    std::optional<qint64> resultEndsUs() const;
    std::optional<QJsonObject> ownRow() const;
    qint64 serverNowUs() const;
    TokenFunction tokens() const;

    // Inputs
    TokenFunction m_tokens;
    // Not owned. A QPointer turns null when QML destroys the provider, where a raw pointer would
    // dangle.
    QPointer<QObject> m_tokenProviderObject;
    ResultLoader m_resultLoader;
    QPointer<QObject> m_resultLoaderObject;
    QPointer<GameplayApi> m_api;
    QJsonObject m_launch;
    QJSValue m_finishedAction;
    QJSValue m_leftAction;
    // Until the view reports its real size, 1280 x 820 gives the wide, non-compact layout. The
    // side panel is then 390, because 0.34 of 1280 is 435.2 and exceeds the cap.
    qreal m_width = 1280;
    qreal m_height = 820;

    // The controller's fields
    std::unique_ptr<RealtimeManager> m_manager;
    std::unique_ptr<ClockTimer> m_ticker;
    // Each timer sits behind its own pointer, so its address stays the same when the vector grows
    // while other waits are running.
    std::vector<std::unique_ptr<ClockTimer>> m_waits; // the confirmation waits
    // Empty means nothing has been read yet, which differs from a document that was read and holds
    // no keys.
    std::optional<QJsonObject> m_state;
    std::optional<QJsonObject> m_result;
    AnswerUiState m_answerState = AnswerUiState::Ready;
    std::optional<QString> m_questionInstanceId;
    std::optional<QString> m_selectedOptionKey;
    std::optional<QString> m_message;
    bool m_readError = false;
    std::optional<QString> m_accessToken;
    // Kept beside m_answerState because Ready, Sending and Locked do not say whether the answer
    // was accepted. A rejection sets the two separately.
    bool m_accepted = false;
    bool m_draining = false;
    bool m_refreshAgain = false;
    std::optional<qint64> m_lastRefreshAtMs;
    std::optional<RealtimePhase> m_lastPhase;
    quint64 m_sends = 0; // a confirmation wait belongs to the send it counted
    bool m_started = false;
    bool m_ended = false;
    bool m_complete = false;

    // What the view shows as lists, kept so that an unchanged list is not handed out again.
    QVariantList m_options;
    QVariantList m_materials;
    QJsonArray m_standings;
    QString m_notice;
    // Members are destroyed before the QObject base deletes its children. A feedback object left
    // to its parent would still exist after this provider, so it has to be deleted explicitly
    // beforehand.
    std::unique_ptr<AccessTokenProvider> m_feedbackTokens; // outlives m_feedback, deleted first
    QPointer<TournamentFeedbackState> m_feedback;
};
