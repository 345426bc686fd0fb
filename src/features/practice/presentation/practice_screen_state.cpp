/*
 * Drives the practice screen from the last snapshot the server sent. Opening, answering, skipping
 * and going on all pass through run, which allows one request at a time and ends in either a new
 * snapshot or an error sentence. A ticker counts down locally from the time the snapshot arrived
 * and skips the question when the time is up. The remaining methods derive view, texts and colours
 * from the snapshot, the error and the displayed seconds, and give empty or neutral values while
 * there is no snapshot.
 */
#include "features/practice/presentation/practice_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/di/app_dependencies.h"
#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "features/practice/data/practice_failure.h"
#include "platform/clock.h"

#include <QJsonArray>

namespace {

const QString questionPhase = QStringLiteral("QUESTION");
const QString finishedPhase = QStringLiteral("FINISHED");
// The round's last question: its reveal leads to the summary.
constexpr qint64 lastQuestionIndex = 7;

struct RevealLook {
    const char16_t *title;
    const char *icon;
    QRgb color;
};

// An outcome that is none of the three named ones, a missing one included, gets the look of a
// wrong answer.
RevealLook revealLookOf(const QString &outcome)
{
    if (outcome == QLatin1String("CORRECT"))
        return {u"Верно!", "check_circle", 0xFFAFBAD4};
    if (outcome == QLatin1String("TIMEOUT"))
        return {u"Время вышло", "timer", 0xFFE8B873};
    if (outcome == QLatin1String("SKIPPED"))
        return {u"Вопрос пропущен", "skip_next", 0xFFE8B873};
    return {u"Неверно", "cancel", 0xFFFF4F78};
}

} // namespace

PracticeScreenState::PracticeScreenState(QObject *parent) : QObject(parent) {}

PracticeScreenState::~PracticeScreenState() = default;

void PracticeScreenState::setConfig(AppDependencies *config)
{
    if (m_config == config)
        return;
    m_config = config;
    Q_EMIT configChanged();
}

PracticeApi &PracticeScreenState::api()
{
    // The client is made at the first request, from the configuration held at that moment. run
    // calls this inside its try block, so a missing configuration ends as the failed view and not
    // as an exception out of start.
    if (!m_api) {
        if (!m_config)
            throw std::logic_error("practice screen without a configuration");
        m_api = std::make_unique<PracticeApi>(m_config->config(), KeyValueStore::guest());
    }
    return *m_api;
}

void PracticeScreenState::start()
{
    // The ticker also marks that the screen has started, so a repeated call neither opens the
    // session again nor adds a second timer.
    if (m_ticker)
        return;
    open(false);
    m_ticker = Clock::current().startTimer(tickMs, true, this, [this] { tick(); });
}

void PracticeScreenState::open(bool restart)
{
    run([this, restart] { return api().open(restart); });
}

void PracticeScreenState::answer(const QString &optionKey) { command(QStringLiteral("ANSWER"), optionKey); }

void PracticeScreenState::skip() { command(QStringLiteral("SKIP")); }

void PracticeScreenState::next() { command(QStringLiteral("NEXT")); }

void PracticeScreenState::command(const QString &kind, std::optional<QString> optionKey)
{
    if (!m_snapshot)
        return;
    // The index is read now, not when the request runs, so the command names the question that was
    // on the screen when the user acted.
    const qint64 index = JsonRead::integer(*m_snapshot, QStringLiteral("questionIndex"));
    run([this, kind, index, optionKey] { return api().command(kind, index, optionKey); });
}

// The request is taken by value and lives in the coroutine's frame, so the callable and what it
// captured last until the answer is in.
QCoro::Task<void> PracticeScreenState::run(Request request)
{
    // One request at a time: a second tap, or the automatic skip, during a request is dropped.
    if (m_busy)
        co_return;
    m_busy = true;
    m_error.reset();
    Q_EMIT changed();

    // After the await the guard must be asked before any member is touched, in the success path as
    // well as in the catch, because the screen may have been closed meanwhile.
    const LateAnswerGuard guard(this);
    std::optional<QString> failure;
    try {
        const QJsonObject answer = co_await request();
        if (!guard)
            co_return;
        // received may throw on an unreadable answer; that lands in the catch below like a network
        // failure.
        received(answer);
    } catch (...) {
        if (!guard)
            co_return;
        failure = failureSentence(std::current_exception());
    }
    // Error and busy are both set before the signals, so a reader never sees the request finished
    // with the old error. A success stores an empty error here.
    m_error = failure;
    m_busy = false;
    Q_EMIT changed();
    // received has changed the displayed seconds without a signal of its own, so the countdown is
    // announced here.
    Q_EMIT ticked();
}

QString PracticeScreenState::failureSentence(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PracticeFailure &practice) {
        // Other status codes leave the try block normally and get the general sentence below.
        if (practice.statusCode() == 401)
            return QStringLiteral("Время тренировки истекло. Начните новую.");
    } catch (...) {
    }
    return QStringLiteral("Не удалось связаться с сервером. Ответ не потерян — повторите попытку.");
}

// Both times come from the server, so a wrong device clock does not change the result. Part
// seconds round up: 12.34 s left is 12340 ms, and (12340 + 999) / 1000 gives 13. A deadline that
// has passed gives 0; an unreadable time gives no value.
std::optional<int> PracticeScreenState::secondsLeft(const QJsonObject &snapshot)
{
    const std::optional<qint64> serverTime = IsoDateTime::parseUs(JsonRead::string(snapshot, QStringLiteral("serverTime")));
    const std::optional<qint64> deadline = IsoDateTime::parseUs(JsonRead::string(snapshot, QStringLiteral("deadline")));
    if (!serverTime || !deadline)
        return std::nullopt;
    const qint64 wholeMs = (*deadline - *serverTime) / 1000;
    if (wholeMs <= 0)
        return 0;
    return int((wholeMs + 999) / 1000);
}

void PracticeScreenState::received(const QJsonObject &answer)
{
    const std::optional<int> seconds = secondsLeft(answer);
    // The check comes before the first assignment, so a bad answer leaves the earlier snapshot and
    // its countdown as they were. It applies to answers of every phase.
    if (!seconds)
        throw DecodingError(QStringLiteral("practice answer without a readable deadline or server time"));
    m_snapshot = answer;
    m_totalSeconds = *seconds;
    m_displayedSeconds = *seconds;
    // The countdown is measured from this local moment: only the time passed since then is taken
    // from the device clock.
    m_receivedAtMs = Clock::current().nowMs();
}

int PracticeScreenState::elapsedWholeSeconds() const
{
    // Part seconds are cut off, so 4.7 s counts as 4. A clock set back gives 0 instead of a
    // negative time, which would make the countdown grow.
    return int(qMax<qint64>(0, Clock::current().nowMs() - m_receivedAtMs) / 1000);
}

void PracticeScreenState::tick()
{
    // An error stops the countdown too, so a failed automatic skip is not sent again on each tick;
    // the user has to retry.
    if (!m_snapshot || m_error || phase() != questionPhase)
        return;
    // The time left is worked out from the start each time, so late or lost ticks add no error:
    // with 20 s in total and 4 elapsed, 16 are shown.
    const int left = m_totalSeconds - elapsedWholeSeconds();
    const int shown = qMax(left, 0);
    // Ticks that do not change the shown second stay silent, which spares QML needless updates.
    if (shown != m_displayedSeconds) {
        m_displayedSeconds = shown;
        Q_EMIT ticked();
    }
    // While a request runs the skip waits; a later tick sends it if the question is still open
    // then.
    if (left <= 0 && !m_busy)
        skip();
}

QString PracticeScreenState::phase() const
{
    return m_snapshot ? JsonRead::string(*m_snapshot, QStringLiteral("phase")) : QString();
}

QJsonObject PracticeScreenState::result() const
{
    return m_snapshot ? JsonRead::object(*m_snapshot, QStringLiteral("result")) : QJsonObject();
}

PracticeScreenState::View PracticeScreenState::view() const
{
    // The order matters: an error hides a snapshot that is still held, and a failed first request
    // must not look like preparing.
    if (m_error)
        return View::Failed;
    if (!m_snapshot)
        return View::Preparing;
    const QString current = phase();
    if (current == finishedPhase)
        return View::Finished;
    // A phase that is neither finished nor a question is shown as a reveal.
    return current == questionPhase ? View::Question : View::Reveal;
}

qreal PracticeScreenState::ringProgress() const
{
    // The cast keeps the division from dropping its fraction, and the upper bound keeps the ring
    // full while more time is left than a full ring stands for.
    return qBound(0.0, qreal(m_displayedSeconds) / fullRingSeconds, 1.0);
}

QString PracticeScreenState::questionLine() const
{
    if (!m_snapshot)
        return {};
    // The index counts from zero and the line from one: index 0 of 8 reads "Вопрос 1 из 8".
    return QStringLiteral("Вопрос %1 из %2")
        .arg(JsonRead::integer(*m_snapshot, QStringLiteral("questionIndex")) + 1)
        .arg(JsonRead::integer(*m_snapshot, QStringLiteral("questionCount")));
}

QString PracticeScreenState::questionText() const
{
    return m_snapshot ? JsonRead::string(JsonRead::object(*m_snapshot, QStringLiteral("question")), QStringLiteral("text"))
                      : QString();
}

QVariantList PracticeScreenState::options() const
{
    QVariantList out;
    if (!m_snapshot)
        return out;
    const QJsonObject question = JsonRead::object(*m_snapshot, QStringLiteral("question"));
    for (const QJsonObject &option : JsonRead::objects(question, QStringLiteral("options")))
        out.append(QVariantMap{{QStringLiteral("key"), JsonRead::string(option, QStringLiteral("key"))},
                               {QStringLiteral("text"), JsonRead::string(option, QStringLiteral("text"))}});
    return out;
}

QString PracticeScreenState::revealTitle() const
{
    return QString::fromUtf16(revealLookOf(JsonRead::string(result(), QStringLiteral("outcome"))).title);
}

QString PracticeScreenState::revealIcon() const
{
    return QString::fromLatin1(revealLookOf(JsonRead::string(result(), QStringLiteral("outcome"))).icon);
}

QColor PracticeScreenState::revealColor() const
{
    // The table's colours carry their opacity in the top byte, which fromRgba keeps.
    return QColor::fromRgba(revealLookOf(JsonRead::string(result(), QStringLiteral("outcome"))).color);
}

QString PracticeScreenState::correctText() const { return JsonRead::string(result(), QStringLiteral("correctText")); }

QString PracticeScreenState::selectedLine() const
{
    // Without a selected text, as when the answer has none, the line is empty and not a label with
    // nothing after it.
    const std::optional<QString> selected = JsonRead::optionalString(result(), QStringLiteral("selectedText"));
    return selected ? QStringLiteral("Ваш ответ: ") + *selected : QString();
}

QString PracticeScreenState::nextLabel() const
{
    // Index 7 is the question shown as number 8. Without a snapshot the label is the ordinary one.
    const bool last = m_snapshot && JsonRead::integer(*m_snapshot, QStringLiteral("questionIndex")) == lastQuestionIndex;
    return last ? QStringLiteral("Посмотреть итог") : QStringLiteral("Далее");
}

QString PracticeScreenState::scoreText() const
{
    if (!m_snapshot)
        return {};
    return QStringLiteral("%1 из %2")
        .arg(JsonRead::integer(*m_snapshot, QStringLiteral("correct")))
        .arg(JsonRead::integer(*m_snapshot, QStringLiteral("questionCount")));
}

// No value for a count of zero or less, which also keeps the division below from dividing by zero.
std::optional<int> PracticeScreenState::accuracyPercent(qint64 correct, qint64 count)
{
    if (count <= 0)
        return std::nullopt;
    // Integer halves-away-from-zero rounding: 5 of 8 is 62.5 % and shows 63 %.
    const qint64 scaled = 200 * correct;
    // Adding count before dividing by twice the count rounds to the nearest: 200 * 5 is 1000, plus
    // 8 is 1008, and 1008 / 16 gives 63. Integer division cuts towards zero, so a negative value
    // is turned positive first and its sign put back afterwards.
    const qint64 rounded = scaled >= 0 ? (scaled + count) / (2 * count) : -((-scaled + count) / (2 * count));
    return int(rounded);
}

QString PracticeScreenState::accuracyText() const
{
    if (!m_snapshot)
        return {};
    const std::optional<int> percent = accuracyPercent(JsonRead::integer(*m_snapshot, QStringLiteral("correct")),
                                                       JsonRead::integer(*m_snapshot, QStringLiteral("questionCount")));
    // The line stays empty when there is no percentage, so a round without questions shows no
    // accuracy at all.
    return percent ? QStringLiteral("Точность: %1%").arg(*percent) : QString();
}
