/*
 * Runs the practice session against the server and keeps enough on disk to continue after a
 * failure or restart. Opening takes the session from memory, then from the stored record, and
 * otherwise makes a new one; it then creates it on the server, resends an unconfirmed command or
 * fetches the snapshot. Commands are stored before they are posted and dropped only after an
 * answer. The coroutines share one State through a shared pointer, so changes made by one call are
 * seen by the next.
 */
#include "features/practice/data/practice_api.h"

#include "core/format/json_read.h"
#include "core/format/ordered_json.h"
#include "core/network/api_url.h"
#include "core/network/json_body.h"
#include "core/network/plain_http_client.h"
#include "core/network/with_timeout.h"
#include "features/practice/data/practice_failure.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

struct Session {
    QString requestId;
    QString capability;
    // Empty until the server has answered the creation request; openSession uses this to tell a
    // session that still has to be created.
    std::optional<QString> sessionId;

    OrderedJsonObject toJson() const
    {
        OrderedJsonObject object;
        object.insert(QStringLiteral("requestId"), requestId).insert(QStringLiteral("capability"), capability);
        if (sessionId)
            object.insert(QStringLiteral("sessionId"), *sessionId);
        return object;
    }

    // A missing or null value turns into an empty object and so gives no session. Only the request
    // id and capability are required: a record without "sessionId" is kept, and openSession then
    // repeats the creation with the same request id.
    static std::optional<Session> fromJson(const QJsonValue &value)
    {
        const QJsonObject object = value.toObject();
        const auto requestId = JsonRead::optionalString(object, QStringLiteral("requestId"));
        const auto capability = JsonRead::optionalString(object, QStringLiteral("capability"));
        if (!requestId || !capability)
            return std::nullopt;
        return Session{*requestId, *capability, JsonRead::optionalString(object, QStringLiteral("sessionId"))};
    }
};

struct Command {
    QString requestId;
    QString kind;
    qint64 questionIndex = 0;
    std::optional<QString> optionKey;

    OrderedJsonObject toJson() const
    {
        OrderedJsonObject object;
        object.insert(QStringLiteral("requestId"), requestId)
            .insert(QStringLiteral("kind"), kind)
            .insert(QStringLiteral("questionIndex"), questionIndex);
        // A command without an option leaves the key out of the JSON instead of sending null.
        if (optionKey)
            object.insert(QStringLiteral("optionKey"), *optionKey);
        return object;
    }

    static std::optional<Command> fromJson(const QJsonValue &value)
    {
        const QJsonObject object = value.toObject();
        const auto requestId = JsonRead::optionalString(object, QStringLiteral("requestId"));
        const auto kind = JsonRead::optionalString(object, QStringLiteral("kind"));
        const auto index = JsonRead::optionalInteger(object, QStringLiteral("questionIndex"));
        // A command without its id, kind or index cannot be repeated unchanged, so the whole
        // record entry counts as no command.
        if (!requestId || !kind || !index)
            return std::nullopt;
        return Command{*requestId, *kind, *index, JsonRead::optionalString(object, QStringLiteral("optionKey"))};
    }
};

// n secure random bytes as lower-case hex.
QString randomHex(int bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    QString out;
    out.reserve(bytes * 2);
    for (int i = 0; i < bytes; ++i) {
        // One byte gives two digits: 171 is 0xAB, so the high half picks "a" and the low half "b".
        const quint32 byte = QRandomGenerator::system()->bounded(256);
        out += QLatin1Char(digits[byte >> 4]);
        out += QLatin1Char(digits[byte & 0x0F]);
    }
    return out;
}

// UUID-shaped: 32 random hex digits with "4" and "8" fixed in the third and fourth groups.
QString practiceId()
{
    // The result has 36 characters in groups of 8, 4, 4, 4 and 12. Digits 12 and 16 of the random
    // text are skipped because the fixed "4" and "8" take their places.
    const QString h = randomHex(16);
    return h.mid(0, 8) + u'-' + h.mid(8, 4) + QStringLiteral("-4") + h.mid(13, 3) + QStringLiteral("-8") + h.mid(17, 3)
        + u'-' + h.mid(20, 12);
}

// Both parameters are taken by value, because the coroutine's frame must own the client and the
// request until the answer has arrived.
QCoro::Task<QJsonObject> sendAndDecode(std::shared_ptr<PlainHttpClient> client, HttpRequest request)
{
    const HttpResponse response = co_await client->send(std::move(request));
    if (response.status >= 400)
        throw PracticeFailure(response.status);
    co_return JsonBody::object(response);
}

} // namespace

struct PracticeApi::State {
    AppConfig config;
    KeyValueStore storage;
    std::optional<Session> session;
    // There is one slot, so at most one command can await confirmation.
    std::optional<Command> pending;
};

namespace {

using State = PracticeApi::State;

// This is a plain function, not a coroutine: it reads the state and path before it returns the
// task, so the references need not outlive the call. With a body the request is a POST, without
// one a GET.
QCoro::Task<QJsonObject> exchange(const State &state, const QString &path, std::optional<QByteArray> body)
{
    const QUrl url = ApiUrl::resolve(state.config.apiBaseUrl(), QStringLiteral("/v1/practice/") + path);
    HttpRequest request = body ? HttpRequest::withJson("POST", url, *body) : HttpRequest::get(url);
    request.setHeader("content-type", "application/json");
    if (state.session && !state.session->capability.isEmpty())
        request.setHeader("x-practice-token", state.session->capability.toLatin1());
    return withTimeout(sendAndDecode(std::make_shared<PlainHttpClient>(), std::move(request)), PracticeApi::timeoutMs);
}

// The whole record is written each time, with null for an absent part. Reading null back through
// fromJson gives an empty optional again, so a dropped command does not return after a restart.
QCoro::Task<void> save(std::shared_ptr<State> state)
{
    OrderedJsonObject record;
    if (state->session)
        record.insert(QStringLiteral("session"), state->session->toJson());
    else
        record.insert(QStringLiteral("session"), QJsonValue(QJsonValue::Null));
    if (state->pending)
        record.insert(QStringLiteral("pending"), state->pending->toJson());
    else
        record.insert(QStringLiteral("pending"), QJsonValue(QJsonValue::Null));
    co_await state->storage.write(QLatin1String(PracticeApi::recordKey), QString::fromUtf8(record.toJson()));
}

// The session and its id must both exist; openSession and sendCommand check this before they reach
// sendPending.
QString commandsPath(const State &state)
{
    return QStringLiteral("sessions/") + ApiUrl::segment(*state.session->sessionId) + QStringLiteral("/commands");
}

// Posts the pending command; only a confirmed command is dropped.
QCoro::Task<QJsonObject> sendPending(std::shared_ptr<State> state)
{
    // A copy is sent because the shared state may change during the await. If the exchange throws,
    // the code below is skipped and the pending command stays stored for the next attempt.
    const Command command = *state->pending;
    const QJsonObject answer = co_await exchange(*state, commandsPath(*state), command.toJson().toJson());
    // The id is compared again after the await, so an answer to an old command cannot clear a
    // newer one or touch a slot that a reset has emptied.
    if (state->pending && state->pending->requestId == command.requestId) {
        state->pending.reset();
        co_await save(state);
    }
    co_return answer;
}

QCoro::Task<QJsonObject> openSession(std::shared_ptr<State> state, bool reset)
{
    const QString key = QLatin1String(PracticeApi::recordKey);
    // Memory and storage are both cleared; with only memory cleared, the read below would bring
    // the old session back.
    if (reset) {
        state->session.reset();
        state->pending.reset();
        co_await state->storage.remove(key);
    }
    if (!state->session) {
        const std::optional<QString> text = co_await state->storage.read(key);
        if (text) {
            const QJsonObject record = JsonRead::parseObject(text->toUtf8());
            state->session = Session::fromJson(record.value(QStringLiteral("session")));
            state->pending = Command::fromJson(record.value(QStringLiteral("pending")));
        }
    }
    if (!state->session)
        state->session = Session{practiceId(), randomHex(32), std::nullopt};
    // The new request id and capability are stored before the first request. If the answer is
    // lost, the next open repeats the creation with the same pair instead of starting a second
    // session.
    co_await save(state);

    if (!state->session->sessionId) {
        OrderedJsonObject body;
        body.insert(QStringLiteral("requestId"), state->session->requestId)
            .insert(QStringLiteral("capability"), state->session->capability);
        const QJsonObject answer = co_await exchange(*state, QStringLiteral("sessions"), body.toJson());
        // Without an id the session stays uncreated and the next open creates it again.
        const std::optional<QString> sessionId = JsonRead::optionalString(answer, QStringLiteral("sessionId"));
        if (!sessionId)
            throw DecodingError(QStringLiteral("practice session answer without sessionId"));
        state->session->sessionId = *sessionId;
        co_await save(state);
        co_return answer;
    }
    // The unconfirmed command goes first, and its answer takes the place of the snapshot request
    // below.
    if (state->pending)
        co_return co_await sendPending(state);
    co_return co_await exchange(*state, QStringLiteral("sessions/") + ApiUrl::segment(*state->session->sessionId),
                                std::nullopt);
}

QCoro::Task<QJsonObject> sendCommand(std::shared_ptr<State> state, QString kind, qint64 questionIndex,
                                     std::optional<QString> optionKey)
{
    if (!state->session || !state->session->sessionId)
        throw PracticeSessionError();
    // An occupied slot wins: the arguments of this call are then ignored and the earlier command
    // is sent with its own id. A caller must therefore read the answer to learn which question the
    // session is at.
    if (!state->pending)
        state->pending = Command{practiceId(), kind, questionIndex, optionKey};
    co_await save(state);
    co_return co_await sendPending(state);
}

} // namespace

PracticeApi::PracticeApi(AppConfig config, KeyValueStore storage)
    : m_state(std::make_shared<State>(State{std::move(config), std::move(storage), {}, {}}))
{
}

QCoro::Task<QJsonObject> PracticeApi::open(bool reset) { return openSession(m_state, reset); }

QCoro::Task<QJsonObject> PracticeApi::command(QString kind, qint64 questionIndex, std::optional<QString> optionKey)
{
    return sendCommand(m_state, std::move(kind), questionIndex, std::move(optionKey));
}
