/*
 * Runs a quiz in repeating rounds and serves it both as JSON documents and as realtime events. A
 * 250 ms timer drives tick(), which compares the clock with the round's timetable, lets the bots
 * answer, moves between question, reveal and finish, and publishes what changed. A person enters a
 * round through active(), which stores a player; state(), result() and submit() then look that
 * player up by identity. Game events are kept in the player's own list before they go out, so a
 * socket that authenticates and then subscribes is caught up from the list. Spectators get the
 * whole current state each time instead of a history.
 */
#include "live_game.h"

#include "sandbox.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>

namespace {

// "correct" is an index into "options", and the same index picks the letter in kOptionKeys, so
// reordering the options means changing "correct" too. "value" is the score for a right answer
// before the speed bonus.
struct Question {
    const char *topic;
    const char *text;
    const char *options[4];
    int correct;
    int value;
};

// Eight questions a round, for young players.
const Question kQuestions[] = {
    {"Космос", "Какая планета ближе всех к Солнцу?", {"Венера", "Меркурий", "Марс", "Земля"}, 1, 10},
    {"История", "В каком году было крещение Руси?", {"862", "988", "1147", "1242"}, 1, 15},
    {"Природа", "Какое животное самое большое на Земле?", {"Слон", "Синий кит", "Жираф", "Белый медведь"}, 1, 10},
    {"География", "Какая река самая длинная в России?", {"Волга", "Обь", "Лена", "Енисей"}, 2, 15},
    {"Литература", "Кто написал сказку «Конёк-Горбунок»?", {"Пушкин", "Ершов", "Толстой", "Чуковский"}, 1, 20},
    {"Математика", "Сколько сторон у шестиугольника?", {"Пять", "Шесть", "Семь", "Восемь"}, 1, 5},
    {"Музыка", "Сколько нот в октаве?", {"Пять", "Шесть", "Семь", "Восемь"}, 2, 10},
    {"Наука", "Что измеряет термометр?", {"Давление", "Влажность", "Температуру", "Скорость ветра"}, 2, 10},
};
// Taken from the table, so the end of the round, the progress list and the remaining count follow
// when rows are added or removed.
constexpr int kQuestionCount = int(std::size(kQuestions));
// The most that speed can add to a right answer; it shrinks evenly to nothing at the deadline.
constexpr int kSpeedBonus = 5;
// Position i is the key of options[i]. submit() checks the four letters literally, so a change
// here has to be made there as well.
const char *const kOptionKeys[4] = {"a", "b", "c", "d"};

struct Bot {
    const char *name;
    const char *city;
    int skill; // percent of right answers
};
// Names have to stay distinct: the bot's identity is built from the name, and botsAnswer() finds
// the skill by it.
const Bot kBots[] = {{"Мария", "Казань", 85}, {"Тимур", "Уфа", 70},     {"Соня", "Тверь", 60},
                     {"Артём", "Самара", 55}, {"Лиза", "Пермь", 45},    {"Гоша", "Омск", 40},
                     {"Варя", "Томск", 30}};

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Scales a duration by the sandbox's pace: at 50 percent 20000 ms becomes 10000. The floor of 1
// percent also covers a setting that does not convert to a number, and it keeps questionMs above
// zero, which matters because the speed bonus divides by it.
qint64 paced(Sandbox &sandbox, qint64 ms)
{
    return ms * qMax(1, sandbox.state().value(QStringLiteral("sandbox.pacePercent"), 100).toInt()) / 100;
}

} // namespace

// The sandbox becomes the QObject parent and so owns the game. The three durations are computed
// once here and stay fixed for the object's life, while startRound() reads the pace anew for its
// lead-in.
LiveGame::LiveGame(Sandbox &sandbox)
    : QObject(&sandbox), questionMs(paced(sandbox, 20000)), revealMs(paced(sandbox, 6000)), pauseMs(paced(sandbox, 30000)),
      m_sandbox(sandbox)
{
    setObjectName(QStringLiteral("liveGame"));
    for (const Bot &bot : kBots) {
        Player player;
        player.bot = true;
        player.name = QString::fromUtf8(bot.name);
        player.city = QString::fromUtf8(bot.city);
        player.identity = QStringLiteral("bot:") + player.name;
        m_players.push_back(player);
    }
    // The bots must already be in the list, since this call resets their scores and publishes a
    // leaderboard made from them.
    startRound();
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &LiveGame::tick);
    m_timer.start();
}

int LiveGame::questionCount() const { return kQuestionCount; }

QString LiveGame::stamp(qint64 ms) const { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs); }

// Round 2, index 2 gives "r2-q3". With the round in the id, an answer meant for an earlier round
// cannot match the current question in submit().
QString LiveGame::questionId(int index) const { return QStringLiteral("r%1-q%2").arg(m_round).arg(index + 1); }

// Each start is computed from the round's start, so late timer ticks do not add up. At full pace a
// question and its reveal take 26 s, so index 2 starts 52 s after m_roundStartMs.
qint64 LiveGame::questionStartMs(int index) const { return m_roundStartMs + qint64(index) * (questionMs + revealMs); }

LiveGame::Phase LiveGame::phase() const { return m_phase; }

// An empty result means "nobody", and onText() refuses such a connection. Guests get the "guest:"
// prefix, which playerFor() relies on to tell them from accounts; an account token missing from
// the map ends up as an empty string.
QString LiveGame::identityOf(const QString &token) const
{
    if (token.isEmpty())
        return {};
    if (token.startsWith(QLatin1String("guest-")))
        return QStringLiteral("guest:") + token;
    return m_sandbox.state().value(QStringLiteral("auth.accessTokens")).toMap().value(token).toString();
}

// Everything the spectator state reads is reset before the publish at the end. Removing the human
// players also drops their sessions and events, so state() answers nullopt for a session id of the
// previous round until the person joins again through active(). Open sockets are left alone.
void LiveGame::startRound()
{
    ++m_round;
    m_roundStartMs = nowMs() + paced(m_sandbox, 3000); // a short breath before the first question
    m_index = 0;
    // No index equals -1, so tick() will see question 0 as not yet announced.
    m_announced = -1;
    m_phase = Phase::question;
    // Human players start again with new sessions; the bots stay and start from zero.
    m_players.remove_if([](const Player &p) { return !p.bot; });
    for (Player &bot : m_players) {
        bot.score = 0;
        bot.answers.clear();
    }
    m_sandbox.log(QStringLiteral("live game: round %1 of %2 starts").arg(m_round).arg(tournamentId));
    publishToSpectators();
}

// Makes at most one phase change per call. The phase is set before each publish because the
// spectator state sent along is built from it.
void LiveGame::tick()
{
    const qint64 now = nowMs();
    // The pause counts from the tick that noticed the finish, not from the timetable.
    if (m_phase == Phase::finished) {
        if (now - m_finishedAtMs >= pauseMs)
            startRound();
        return;
    }
    // Runs before the phase can change, so a bot whose moment has come still answers while the
    // question is open.
    botsAnswer();
    const qint64 questionEnds = questionStartMs(m_index) + questionMs;
    if (m_phase == Phase::question && now >= questionEnds) {
        m_phase = Phase::reveal;
        publish(QStringLiteral("game.question.closed"), {{QStringLiteral("questionInstanceId"), questionId(m_index)}});
    } else if (m_phase == Phase::reveal && now >= questionEnds + revealMs) {
        // On the last question m_index is left where it is, so state() can keep using it as a
        // valid index and question number after the finish.
        if (m_index + 1 >= kQuestionCount) {
            m_phase = Phase::finished;
            m_finishedAtMs = now;
            publish(QStringLiteral("game.finished"));
            m_sandbox.log(QStringLiteral("live game: round %1 finished").arg(m_round));
        } else {
            ++m_index;
            m_phase = Phase::question;
        }
    }
    // A separate check, not part of the branches above: the next question starts exactly when the
    // reveal ends, so it is opened in the same tick that advanced m_index. For the first question
    // it waits out the lead-in. m_announced makes the opening go out once per question.
    if (m_phase == Phase::question && m_announced != m_index && now >= questionStartMs(m_index)) {
        m_announced = m_index;
        publish(QStringLiteral("game.question.opened"), {{QStringLiteral("questionInstanceId"), questionId(m_index)}});
    }
}

// Gives each bot one answer per question, scored like a person's in submit(). Several bots
// answering in one tick cause a single standings event.
void LiveGame::botsAnswer()
{
    if (m_phase != Phase::question)
        return;
    const qint64 now = nowMs();
    const qint64 start = questionStartMs(m_index);
    // The phase is already "question" during the lead-in of a round, so the start time has to be
    // checked too.
    if (now < start)
        return;
    const Question &q = kQuestions[m_index];
    bool moved = false;
    for (Player &bot : m_players) {
        if (!bot.bot || bot.answers.contains(m_index))
            continue;
        // Each bot answers at its own moment in the first three quarters of the question.
        const qint64 at = start + questionMs * (2000 + qint64(qHash(bot.name + questionId(m_index)) % 13000)) / 20000;
        // The moment is not stored: name and question id give the same hash on every tick. It
        // falls from 10 percent to just under 75 percent of the question; with 20000 ms and a
        // remainder of 3000 it is 5000 ms after the start, and it scales with the pace.
        if (now < at)
            continue;
        const Bot *profile = nullptr;
        for (const Bot &b : kBots)
            if (QString::fromUtf8(b.name) == bot.name)
                profile = &b;
        // The draw is 0 to 99, so a skill of 85 wins on 0 to 84, which is 85 cases of 100. A bot
        // without a table row would get even odds.
        const bool right = int(QRandomGenerator::global()->bounded(100)) < (profile ? profile->skill : 50);
        Answer answer;
        // A wrong bot picks the option after the right one, wrapping round: with "correct" at 2 it
        // answers "d", and at 3 it would answer "a".
        answer.optionKey = QString::fromLatin1(kOptionKeys[right ? q.correct : (q.correct + 1) % 4]);
        answer.atMs = now;
        // Uses the time of the tick, not the planned moment. A 10-point question answered 5 s into
        // 20 s gives 10 + 5 * 15000 / 20000 = 13.75.
        answer.points = right ? q.value + kSpeedBonus * double(start + questionMs - now) / questionMs : 0;
        bot.score += answer.points;
        bot.answers.insert(m_index, answer);
        moved = true;
    }
    if (moved)
        publish(QStringLiteral("game.standings.changed"));
}

// Finds the player or creates one for the current round, so an identity has a single session per
// round. The returned reference survives later joins because a std::list does not move its
// elements.
LiveGame::Player &LiveGame::playerFor(const QString &identity)
{
    for (Player &p : m_players)
        if (p.identity == identity)
            return p;
    Player player;
    player.identity = identity;
    if (identity.startsWith(QLatin1String("guest:"))) {
        // The name the guest gave (guest_routes.cpp keeps it by token).
        const QString token = identity.mid(6);
        player.name = m_sandbox.state().value(QStringLiteral("guest.nicknames")).toMap().value(token, QStringLiteral("Гость")).toString();
    } else {
        player.name = QStringLiteral("Вы");
    }
    // Players are removed only when a round starts, so the list size gives a fresh number within a
    // round, and the round number separates the rounds. With seven bots the first person in round
    // 1 gets "s-r1-8".
    player.sessionId = QStringLiteral("s-r%1-%2").arg(m_round).arg(m_players.size() + 1);
    // The player's answers from the round so far count as none; the stream starts empty.
    m_players.push_back(player);
    m_sandbox.log(QStringLiteral("live game: %1 joins round %2 as %3").arg(identity, QString::number(m_round), player.sessionId));
    return m_players.back();
}

// The pointers lead into m_players and are good only until the list loses players, so use them at
// once. Equal scores keep list order, which puts bots ahead of people: someone joining with 0
// points stands behind every bot that also has 0.
QList<const LiveGame::Player *> LiveGame::ranked() const
{
    QList<const Player *> list;
    for (const Player &p : m_players)
        list << &p;
    std::stable_sort(list.begin(), list.end(), [](const Player *a, const Player *b) { return a->score > b->score; });
    return list;
}

// Searches by address, so it needs the element stored in m_players. A copy would not be found, and
// the result would be 0 instead of a place from 1 up.
int LiveGame::placeOf(const Player &player) const
{
    const QList<const Player *> list = ranked();
    return int(list.indexOf(&player)) + 1;
}

// "self" must be the stored player as well, since the own row is marked by address. Ties still get
// consecutive places. "final" changes only the name of that mark, "own" for result() and "isSelf"
// for state().
QJsonArray LiveGame::standings(const Player &self, bool final) const
{
    QJsonArray rows;
    int place = 0;
    for (const Player *p : ranked()) {
        QJsonObject row{{QStringLiteral("place"), ++place},
                        {QStringLiteral("displayName"), p->name},
                        {QStringLiteral("city"), p->city},
                        {QStringLiteral("totalScore"), qRound(p->score * 100) / 100.0}};
        row.insert(final ? QStringLiteral("own") : QStringLiteral("isSelf"), p == &self);
        rows.append(row);
    }
    return rows;
}

// This is how a person joins: the call creates the player if needed, also in the middle of a
// round, and repeated calls return the same session. After the finish nobody is added, because the
// next startRound() would remove them at once.
QJsonObject LiveGame::active(const QString &identity)
{
    if (m_phase == Phase::finished)
        return {{QStringLiteral("active"), false}};
    Player &player = playerFor(identity);
    return {{QStringLiteral("active"), true},
            {QStringLiteral("tournamentId"), tournamentId},
            {QStringLiteral("sessionId"), player.sessionId},
            {QStringLiteral("streams"), QJsonArray{QStringLiteral("game:") + player.sessionId}},
            {QStringLiteral("moduleId"), QStringLiteral("individual")}};
}

// Builds the full picture a client needs at this moment, without creating a player. Both identity
// and session must match, so nobody reads another player's session. The fields depend on the
// phase: the question without its solution while it is open, the solution during the reveal, and
// neither after the finish.
std::optional<QJsonObject> LiveGame::state(const QString &identity, const QString &sessionId)
{
    Player *self = nullptr;
    for (Player &p : m_players)
        if (!p.bot && p.identity == identity && p.sessionId == sessionId)
            self = &p;
    if (!self)
        return std::nullopt;
    const qint64 now = nowMs();
    QJsonObject doc{{QStringLiteral("sessionId"), sessionId},
                    {QStringLiteral("tournamentId"), tournamentId},
                    {QStringLiteral("moduleId"), QStringLiteral("individual")},
                    {QStringLiteral("serverTime"), stamp(now)},
                    {QStringLiteral("questionCount"), kQuestionCount},
                    {QStringLiteral("questionNumber"), m_index + 1},
                    {QStringLiteral("ownScore"), qRound(self->score * 100) / 100.0},
                    {QStringLiteral("ownPlace"), placeOf(*self)},
                    {QStringLiteral("participantCount"), int(m_players.size())},
                    {QStringLiteral("standings"), standings(*self, false)},
                    {QStringLiteral("leagueStandings"), QJsonArray{}}};
    QJsonArray progress;
    for (int i = 0; i < kQuestionCount; ++i) {
        // With m_index at 2, numbers 1 and 2 are DONE and 3 is CURRENT while the question is open;
        // in the reveal 3 turns DONE and none is CURRENT. After the finish m_index is still the
        // last one, so all are DONE.
        const QString status = i < m_index || (i == m_index && m_phase != Phase::question) ? QStringLiteral("DONE")
            : i == m_index ? QStringLiteral("CURRENT")
                           : QStringLiteral("UPCOMING");
        progress.append(QJsonObject{{QStringLiteral("number"), i + 1},
                                    {QStringLiteral("topic"), QString::fromUtf8(kQuestions[i].topic)},
                                    {QStringLiteral("status"), status},
                                    {QStringLiteral("value"), kQuestions[i].value}});
    }
    doc.insert(QStringLiteral("progress"), progress);
    if (m_phase == Phase::finished) {
        doc.insert(QStringLiteral("status"), QStringLiteral("FINISHED"));
        return doc;
    }
    doc.insert(QStringLiteral("status"), QStringLiteral("RUNNING"));
    const Question &q = kQuestions[m_index];
    doc.insert(QStringLiteral("questionTopic"), QString::fromUtf8(q.topic));
    doc.insert(QStringLiteral("questionValue"), q.value);
    doc.insert(QStringLiteral("speedBonusMaximum"), kSpeedBonus);
    const qint64 ends = questionStartMs(m_index) + questionMs;
    if (m_phase == Phase::question) {
        // Happens in the lead-in before the first question; later ones enter this phase only once
        // their start has come.
        if (now < questionStartMs(m_index))
            return doc; // between questions: nothing asked yet
        QJsonArray options;
        for (int i = 0; i < 4; ++i)
            options.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(kOptionKeys[i])},
                                       {QStringLiteral("text"), QString::fromUtf8(q.options[i])}});
        QJsonObject question{{QStringLiteral("questionInstanceId"), questionId(m_index)},
                             {QStringLiteral("questionText"), QString::fromUtf8(q.text)},
                             {QStringLiteral("answerDeadline"), stamp(ends)},
                             {QStringLiteral("answerOptions"), options}};
        // Tied to the position in kQuestions: index 6 is the music question, so inserting or
        // moving rows would attach the audio to another one.
        if (m_index == 6)
            question.insert(QStringLiteral("media"), QJsonArray{QJsonObject{{QStringLiteral("kind"), QStringLiteral("AUDIO")},
                                                                            {QStringLiteral("fileName"), QStringLiteral("гамма.mp3")}}});
        // Says only that an answer is stored; whether it was right waits for the reveal.
        if (self->answers.contains(m_index))
            question.insert(QStringLiteral("ownAnswerStatus"), QStringLiteral("LOCKED"));
        doc.insert(QStringLiteral("question"), question);
        return doc;
    }
    const auto answer = self->answers.constFind(m_index);
    QJsonObject reveal{{QStringLiteral("correctAnswerText"), QString::fromUtf8(q.options[q.correct])}};
    // Also the case for a player who joined after the question had closed.
    if (answer == self->answers.cend()) {
        reveal.insert(QStringLiteral("outcome"), QStringLiteral("NO_ANSWER"));
        reveal.insert(QStringLiteral("earnedPoints"), 0);
    } else {
        const bool right = answer->optionKey == QString::fromLatin1(kOptionKeys[q.correct]);
        reveal.insert(QStringLiteral("outcome"), right ? QStringLiteral("CORRECT") : QStringLiteral("INCORRECT"));
        reveal.insert(QStringLiteral("earnedPoints"), qRound(answer->points * 100) / 100.0);
        // The answer holds just the key, so the text is found again by its position in
        // kOptionKeys.
        for (int i = 0; i < 4; ++i)
            if (answer->optionKey == QString::fromLatin1(kOptionKeys[i]))
                reveal.insert(QStringLiteral("selectedAnswerText"), QString::fromUtf8(q.options[i]));
    }
    doc.insert(QStringLiteral("reveal"), reveal);
    doc.insert(QStringLiteral("resultEndsAt"), stamp(ends + revealMs));
    doc.insert(QStringLiteral("automaticProgression"), true);
    doc.insert(QStringLiteral("remainingQuestionCount"), kQuestionCount - m_index - 1);
    return doc;
}

// Works during a round too, with status RUNNING and the standings so far. It does not join
// anybody: without a player in the current round the result is nullopt.
std::optional<QJsonObject> LiveGame::result(const QString &identity)
{
    for (const Player &p : m_players) {
        if (!p.bot && p.identity == identity)
            return QJsonObject{{QStringLiteral("tournamentId"), tournamentId},
                               {QStringLiteral("status"), m_phase == Phase::finished ? QStringLiteral("FINISHED")
                                                                                    : QStringLiteral("RUNNING")},
                               {QStringLiteral("standings"), standings(p, true)}};
    }
    return std::nullopt;
}

// ---- The realtime endpoint ----

void LiveGame::send(QWebSocket *socket, QJsonObject message) const
{
    // The message is a copy, so the time is that of this sending. Stored events carry no
    // "serverTime", and a replayed one gets the time of the replay.
    message.insert(QStringLiteral("serverTime"), stamp(nowMs()));
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

// Takes over the socket's deletion in both cases: right away for a wrong path, otherwise when it
// disconnects. The new connection has no identity, so onText() accepts only authentication from it
// at first.
void LiveGame::acceptSocket(QWebSocket *socket)
{
    if (socket->requestUrl().path() != QLatin1String("/v1/realtime")) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        socket->deleteLater();
        return;
    }
    m_connections.append({socket, {}, false});
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &text) { onText(socket, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        // Also clears entries whose QPointer has become null because the socket is already gone.
        m_connections.removeIf([socket](const Connection &c) { return c.socket == socket || !c.socket; });
        socket->deleteLater();
    });
}

// Text that is not a JSON object yields an empty type, matches no branch and is ignored. The order
// for a client is authenticate, subscribe, then answer, since the outcome of an answer arrives as
// an event that only subscribed connections receive.
void LiveGame::onText(QWebSocket *socket, const QString &text)
{
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString type = message.value(QStringLiteral("type")).toString();
    const QJsonObject payload = message.value(QStringLiteral("payload")).toObject();
    auto connection = std::find_if(m_connections.begin(), m_connections.end(),
                                   [socket](const Connection &c) { return c.socket == socket; });
    if (connection == m_connections.end())
        return;

    if (type == QLatin1String("connection.auth")) {
        const QString identity = identityOf(payload.value(QStringLiteral("accessToken")).toString());
        if (identity.isEmpty()) {
            send(socket, {{QStringLiteral("type"), QStringLiteral("connection.error")},
                          {QStringLiteral("code"), QStringLiteral("UNAUTHORIZED")}});
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            return;
        }
        connection->identity = identity;
        send(socket, {{QStringLiteral("type"), QStringLiteral("connection.authenticated")}});
        return;
    }
    if (connection->identity.isEmpty())
        return; // nothing before the credentials
    if (type == QLatin1String("stream.subscribe")) {
        for (const QJsonValue &value : payload.value(QStringLiteral("streams")).toArray()) {
            const QString streamId = value.toObject().value(QStringLiteral("streamId")).toString();
            // A missing number reads as 0, which replays the whole stream.
            const qint64 after = value.toObject().value(QStringLiteral("afterSequence")).toInteger();
            for (Player &p : m_players) {
                // Only the connection's own stream of the current round passes; other ids are
                // skipped without an error.
                if (p.bot || p.identity != connection->identity || QStringLiteral("game:") + p.sessionId != streamId)
                    continue;
                // Replay what the client has not seen yet, in order.
                for (qint64 s = std::max<qint64>(after, 0); s < p.events.size(); ++s)
                    send(socket, p.events.at(s));
            }
        }
        for (const QJsonValue &value : payload.value(QStringLiteral("streams")).toArray()) {
            if (value.toObject().value(QStringLiteral("streamId")).toString() != spectatorStream())
                continue;
            // A spectator needs no history: the present state stands for all of it.
            connection->spectating = true;
            // baseSequence is the number of the last spectator event, so the next one the client
            // receives is one higher.
            send(socket, {{QStringLiteral("type"), QStringLiteral("stream.snapshot")},
                          {QStringLiteral("streamId"), spectatorStream()},
                          {QStringLiteral("baseSequence"), m_spectatorSequence},
                          {QStringLiteral("payload"), spectatorState()}});
        }
        // Set after the replay, so older events come before live ones. The flag is not tied to a
        // session: publishTo() compares identities, so the same socket also receives the events of
        // the session its player gets in the next round.
        connection->subscribed = true;
        send(socket, {{QStringLiteral("type"), QStringLiteral("stream.subscribed")}});
        return;
    }
    if (type == QLatin1String("game.answer.submit"))
        submit(socket, connection->identity, payload);
    // "stream.ack" needs nothing here: the stream is kept whole for replays.
}

// The outcome is not sent back to the asking socket but published on the player's stream, where
// every subscribed connection of that player sees it and a later replay includes it. An unknown
// session gets no reply at all.
void LiveGame::submit(QWebSocket *, const QString &identity, const QJsonObject &payload)
{
    const QString sessionId = payload.value(QStringLiteral("sessionId")).toString();
    const QString id = payload.value(QStringLiteral("questionInstanceId")).toString();
    const QString option = payload.value(QStringLiteral("action")).toObject().value(QStringLiteral("optionKey")).toString();
    Player *self = nullptr;
    for (Player &p : m_players)
        if (!p.bot && p.identity == identity && p.sessionId == sessionId)
            self = &p;
    if (!self)
        return;
    QJsonObject answer{{QStringLiteral("questionInstanceId"), id}};
    const qint64 now = nowMs();
    const auto reject = [&](const QString &status) {
        answer.insert(QStringLiteral("status"), status);
        publishTo(*self, QStringLiteral("game.answer.rejected"), answer);
    };
    // The order of the checks decides the status. A wrong question id, past or future, is sealed;
    // the current one after its deadline is late.
    if (m_phase == Phase::finished || id != questionId(m_index) || now < questionStartMs(m_index))
        return reject(QStringLiteral("REJECTED_SEALED"));
    // The clock is checked besides the phase because the tick that closes the question can come a
    // little after the deadline. This also keeps the bonus below from going negative.
    if (m_phase == Phase::reveal || now >= questionStartMs(m_index) + questionMs)
        return reject(QStringLiteral("REJECTED_LATE"));
    // The first accepted answer stands. Rejected ones are not stored in "answers", so after an
    // invalid option the player can still try again in time.
    if (self->answers.contains(m_index))
        return reject(QStringLiteral("REJECTED_ALREADY_FINAL"));
    if (option != QLatin1String("a") && option != QLatin1String("b") && option != QLatin1String("c")
        && option != QLatin1String("d"))
        return reject(QStringLiteral("REJECTED_INVALID"));
    const Question &q = kQuestions[m_index];
    Answer a;
    a.optionKey = option;
    a.atMs = now;
    // A 15-point question answered 4 s into 20 s gives 15 + 5 * 16000 / 20000 = 19. A wrong answer
    // costs nothing.
    a.points = option == QString::fromLatin1(kOptionKeys[q.correct])
        ? q.value + kSpeedBonus * double(questionStartMs(m_index) + questionMs - now) / questionMs
        : 0;
    self->score += a.points;
    self->answers.insert(m_index, a);
    // Score and answer are stored first, so a client that asks for state() on this event already
    // sees them.
    publishTo(*self, QStringLiteral("game.answer.accepted"), answer);
    publish(QStringLiteral("game.standings.changed"));
}

// Each person gets a separate copy, numbered in their own stream. Bots have no stream; spectators
// get a fresh state whatever the event type.
void LiveGame::publish(const QString &type, const QJsonObject &payload)
{
    for (Player &p : m_players)
        if (!p.bot)
            publishTo(p, type, payload);
    publishToSpectators();
}

QString LiveGame::spectatorStream() const { return QStringLiteral("spectator:") + tournamentId; }

QJsonObject LiveGame::spectatorState() const
{
    QJsonArray leaders;
    for (const Player *p : ranked()) // scores only: spectators see no names
        leaders.append(QJsonObject{{QStringLiteral("totalScore"), qRound(p->score * 100) / 100.0}});
    QJsonObject state{{QStringLiteral("leaderboard"), leaders}};
    if (m_phase == Phase::finished) {
        state.insert(QStringLiteral("phase"), QStringLiteral("FINISHED"));
        state.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("available"), true}});
    } else if (m_phase == Phase::reveal) {
        state.insert(QStringLiteral("phase"), QStringLiteral("INTERMISSION"));
    } else if (m_announced == m_index) {
        state.insert(QStringLiteral("phase"), QStringLiteral("QUESTION"));
        state.insert(QStringLiteral("question"), QJsonObject{{QStringLiteral("text"), QString::fromUtf8(kQuestions[m_index].text)}});
    } else {
        state.insert(QStringLiteral("phase"), QStringLiteral("WAITING"));
    }
    return state;
}

// The sequence grows even when nobody watches, which keeps the snapshot's baseSequence in step
// with the events that follow.
void LiveGame::publishToSpectators()
{
    const QJsonObject event{{QStringLiteral("type"), QStringLiteral("spectator.state")},
                            {QStringLiteral("streamId"), spectatorStream()},
                            {QStringLiteral("sequence"), ++m_spectatorSequence},
                            {QStringLiteral("payload"), spectatorState()}};
    for (const Connection &c : std::as_const(m_connections))
        if (c.socket && c.spectating)
            send(c.socket, event);
}

// The number is taken before the append, so the first event is 1 and sequence stays position + 1,
// as the replay in onText() needs. Nothing may be removed from the middle or front of the list.
// The event is stored even if no socket is connected, and a later subscription picks it up.
void LiveGame::publishTo(Player &player, const QString &type, const QJsonObject &payload)
{
    const QString streamId = QStringLiteral("game:") + player.sessionId;
    const QJsonObject event{{QStringLiteral("type"), type},
                            {QStringLiteral("streamId"), streamId},
                            {QStringLiteral("sequence"), qint64(player.events.size() + 1)},
                            {QStringLiteral("payload"), payload}};
    player.events.append(event);
    for (const Connection &c : std::as_const(m_connections))
        if (c.socket && c.subscribed && c.identity == player.identity)
            send(c.socket, event);
}
