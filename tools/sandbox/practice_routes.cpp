/*
 * Runs practice rounds as a small state machine kept in memory. Creating a session stores it under
 * a new id, and commands then go through apply(), which moves the phase from QUESTION to REVEAL
 * and on to the next question or FINISHED. Creation, reading and commands all answer with
 * snapshot(), the client's view of the session. Two maps of request ids, one for creations and one
 * inside each session for commands, make repeats harmless to the round.
 */
#include "sandbox.h"

#include <QDateTime>
#include <QHash>

// A short practice round of eight questions. The session is owned by whoever holds its
// capability; commands are idempotent by their request id.
namespace {

// The options are pairs of key and text in display order. correctKey has to be one of those keys,
// or the reveal would carry an empty correct text.
struct Question {
    QString text;
    QList<std::pair<QString, QString>> options;
    QString correctKey;
};

// Built once on the first call and constant afterwards, so references into it stay valid. Sessions
// store only an index into this list.
const QList<Question> &questions()
{
    static const QList<Question> list{
        {QStringLiteral("Какая планета ближе всего к Солнцу?"),
         {{"A", QStringLiteral("Венера")}, {"B", QStringLiteral("Меркурий")}, {"C", QStringLiteral("Марс")}}, QStringLiteral("B")},
        {QStringLiteral("Сколько ног у паука?"),
         {{"A", QStringLiteral("Шесть")}, {"B", QStringLiteral("Восемь")}, {"C", QStringLiteral("Десять")}}, QStringLiteral("B")},
        {QStringLiteral("Какая река самая длинная в России?"),
         {{"A", QStringLiteral("Волга")}, {"B", QStringLiteral("Обь")}, {"C", QStringLiteral("Лена")}}, QStringLiteral("C")},
        {QStringLiteral("Кто написал «Сказку о рыбаке и рыбке»?"),
         {{"A", QStringLiteral("А. С. Пушкин")}, {"B", QStringLiteral("Л. Н. Толстой")}, {"C", QStringLiteral("И. А. Крылов")}},
         QStringLiteral("A")},
        {QStringLiteral("Сколько будет 7 × 8?"),
         {{"A", QStringLiteral("54")}, {"B", QStringLiteral("56")}, {"C", QStringLiteral("64")}}, QStringLiteral("B")},
        {QStringLiteral("Какое животное называют кораблём пустыни?"),
         {{"A", QStringLiteral("Верблюд")}, {"B", QStringLiteral("Лошадь")}, {"C", QStringLiteral("Слон")}}, QStringLiteral("A")},
        {QStringLiteral("Из чего состоит вода?"),
         {{"A", QStringLiteral("Водород и кислород")}, {"B", QStringLiteral("Азот и кислород")}, {"C", QStringLiteral("Углерод и водород")}},
         QStringLiteral("A")},
        {QStringLiteral("Какой океан самый большой?"),
         {{"A", QStringLiteral("Атлантический")}, {"B", QStringLiteral("Индийский")}, {"C", QStringLiteral("Тихий")}}, QStringLiteral("C")},
    };
    return list;
}

// The time for one question, in seconds; it is applied both when a session is created and when
// NEXT opens another question.
constexpr int questionSeconds = 20;

// One player's round. index stays within the question list even in FINISHED, where it remains on
// the last question. result belongs to the latest reveal and is not cleared by NEXT, so it has
// meaning only while phase is REVEAL.
struct Session {
    QString id;
    QString capability;
    int index = 0;
    QString phase = QStringLiteral("QUESTION");
    int correct = 0;
    QDateTime deadline;
    QJsonObject result;
    QHash<QString, QJsonObject> answered; // command request id -> the answer it got
};

// next only grows, so the ids ps-1, ps-2 and so on are not reused during a run.
struct PracticeState {
    QHash<QString, Session> sessions;
    QHash<QString, QString> byRequest; // creation request id -> session id
    int next = 1;
};

// An unknown key gives an empty string, which apply() uses to recognise an option that does not
// exist.
QString optionText(const Question &question, const QString &key)
{
    for (const auto &[k, text] : question.options)
        if (k == key)
            return text;
    return {};
}

// Builds the client's view. The correct key is left out, so before the reveal the client cannot
// read the answer from it. The clock is read once: outside QUESTION the deadline equals
// serverTime, which leaves a countdown of exactly zero.
QJsonObject snapshot(const Session &session)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonObject out{{QStringLiteral("sessionId"), session.id},
                    {QStringLiteral("phase"), session.phase},
                    {QStringLiteral("questionIndex"), session.index},
                    {QStringLiteral("questionCount"), int(questions().size())},
                    {QStringLiteral("correct"), session.correct},
                    {QStringLiteral("serverTime"), now.toString(Qt::ISODateWithMs)},
                    {QStringLiteral("deadline"), (session.phase == QLatin1String("QUESTION") ? session.deadline : now)
                                                     .toString(Qt::ISODateWithMs)}};
    if (session.phase != QLatin1String("FINISHED")) {
        const Question &question = questions().at(session.index);
        QJsonArray options;
        for (const auto &[key, text] : question.options)
            options.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("text"), text}});
        out.insert(QStringLiteral("question"),
                   QJsonObject{{QStringLiteral("text"), question.text}, {QStringLiteral("options"), options}});
    }
    // The phase has to be checked because the result of the previous question is still stored
    // while the next one is open.
    if (session.phase == QLatin1String("REVEAL"))
        out.insert(QStringLiteral("result"), session.result);
    return out;
}

// Carries out one command. Every refusal returns before the session is changed, so after an error
// the round stands where it was and the client can send another command.
SandboxResponse apply(Session &session, const QJsonObject &command)
{
    const QString kind = command.value(QStringLiteral("kind")).toString();
    // A missing index reads as -1, which no session has. The check stops a command meant for an
    // earlier question, such as a delayed ANSWER, from hitting the current one.
    if (command.value(QStringLiteral("questionIndex")).toInt(-1) != session.index)
        return SandboxResponse::error(409, QStringLiteral("QUESTION_MISMATCH"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (kind == QLatin1String("NEXT")) {
        if (session.phase != QLatin1String("REVEAL"))
            return SandboxResponse::error(409, QStringLiteral("NOT_IN_REVEAL"));
        // With eight questions, NEXT at index 6 opens index 7, and NEXT at index 7 finishes the
        // round because 7 + 1 reaches 8.
        if (session.index + 1 >= questions().size()) {
            session.phase = QStringLiteral("FINISHED");
        } else {
            ++session.index;
            session.phase = QStringLiteral("QUESTION");
            session.deadline = now.addSecs(questionSeconds);
        }
        return SandboxResponse::json(snapshot(session));
    }
    // An unknown kind lands here too and gets the same 409 as a command sent in the wrong phase.
    if (session.phase != QLatin1String("QUESTION") || (kind != QLatin1String("ANSWER") && kind != QLatin1String("SKIP")))
        return SandboxResponse::error(409, QStringLiteral("NOT_IN_QUESTION"));
    const Question &question = questions().at(session.index);
    QJsonObject result{{QStringLiteral("correctText"), optionText(question, question.correctKey)}};
    // The client skips by itself once its countdown reaches zero: a skip from the last second on
    // is the time running out.
    const bool late = now > session.deadline.addSecs(1)
        || (kind == QLatin1String("SKIP") && now >= session.deadline.addSecs(-1));
    // With the deadline at second 20, an ANSWER at 20.5 still counts and one at 21.5 is a TIMEOUT.
    // A SKIP at 18.5 is SKIPPED and one at 19 is a TIMEOUT. A late answer is not checked for its
    // option key.
    if (kind == QLatin1String("SKIP") || late) {
        result.insert(QStringLiteral("outcome"), late ? QStringLiteral("TIMEOUT") : QStringLiteral("SKIPPED"));
    } else {
        const QString key = command.value(QStringLiteral("optionKey")).toString();
        const QString selected = optionText(question, key);
        // The phase is still QUESTION here, so the client may answer again with a valid key.
        if (selected.isEmpty())
            return SandboxResponse::error(400, QStringLiteral("OPTION_UNKNOWN"));
        result.insert(QStringLiteral("selectedText"), selected);
        const bool right = key == question.correctKey;
        result.insert(QStringLiteral("outcome"), right ? QStringLiteral("CORRECT") : QStringLiteral("WRONG"));
        session.correct += right ? 1 : 0;
    }
    session.result = result;
    session.phase = QStringLiteral("REVEAL");
    return SandboxResponse::json(snapshot(session));
}

} // namespace

SANDBOX_ROUTES(practice, installPracticeRoutes)
{
    auto state = std::make_shared<PracticeState>();

    sandbox.on("POST", QStringLiteral("/v1/practice/sessions"), [state](const SandboxRequest &request) {
        const QJsonObject body = request.json();
        const QString requestId = body.value(QStringLiteral("requestId")).toString();
        const QString capability = body.value(QStringLiteral("capability")).toString();
        // The capability must be 64 characters long and arrive both in the body and in the header,
        // the place where the later requests carry it.
        if (requestId.isEmpty() || capability.size() != 64 || QString::fromLatin1(request.header("x-practice-token")) != capability)
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        // A repeated creation finds its earlier session and gets that session's present state,
        // again with 201, instead of a second round.
        QString id = state->byRequest.value(requestId);
        if (id.isEmpty()) {
            id = QStringLiteral("ps-%1").arg(state->next++);
            Session session;
            session.id = id;
            session.capability = capability;
            session.deadline = QDateTime::currentDateTimeUtc().addSecs(questionSeconds);
            // The session is stored along with its request id, so the lookup by id below finds an
            // existing entry; operator[] on a QHash would otherwise create a blank one.
            state->sessions.insert(id, session);
            state->byRequest.insert(requestId, id);
        }
        return SandboxResponse::json(snapshot(state->sessions[id]), 201);
    });

    sandbox.on("GET", QStringLiteral("/v1/practice/sessions/([^/]+)"), [state](const SandboxRequest &request) {
        auto it = state->sessions.find(request.captures.value(0));
        // An unknown id and a wrong token get the same answer, so the client handles both as an
        // expired session.
        if (it == state->sessions.end() || QString::fromLatin1(request.header("x-practice-token")) != it->capability)
            return SandboxResponse::error(401, QStringLiteral("PRACTICE_SESSION_EXPIRED"));
        return SandboxResponse::json(snapshot(*it));
    });

    sandbox.on("POST", QStringLiteral("/v1/practice/sessions/([^/]+)/commands"), [state](const SandboxRequest &request) {
        auto it = state->sessions.find(request.captures.value(0));
        if (it == state->sessions.end() || QString::fromLatin1(request.header("x-practice-token")) != it->capability)
            return SandboxResponse::error(401, QStringLiteral("PRACTICE_SESSION_EXPIRED"));
        const QJsonObject command = request.json();
        const QString requestId = command.value(QStringLiteral("requestId")).toString();
        if (requestId.isEmpty())
            return SandboxResponse::error(400, QStringLiteral("VALIDATION_ERROR"));
        // A resent command gets the answer it got the first time.
        if (const auto done = it->answered.constFind(requestId); done != it->answered.constEnd())
            return SandboxResponse::json(*done);
        // The lookup has to come before this call: after a first ANSWER the phase is REVEAL, and
        // running the same command again would give 409. The stored answer is returned as it was,
        // with its old serverTime.
        const SandboxResponse response = apply(*it, command);
        // Only successes are remembered. A refused command may be sent again under the same
        // request id and is then judged afresh.
        if (response.status < 400)
            it->answered.insert(requestId, QJsonDocument::fromJson(response.body).object());
        return response;
    });
}
