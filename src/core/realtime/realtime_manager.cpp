#include "core/realtime/realtime_manager.h"

#include "core/async/late_answer_guard.h"
#include "core/diagnostics/qa_diagnostics.h"
#include "core/format/iso_date_time.h"
#include "core/network/qa_http_client.h"
#include "core/realtime/io_realtime_transport.h"
#include "platform/clock.h"

#include <QRandomGenerator>

#include <sys/random.h>

#include <algorithm>
#include "core/diagnostics/exception_type.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <typeinfo>

namespace {

void reportMalformed(const char *what)
{
    qCWarning(velmoraRealtime, "dropped a malformed realtime message: %s", what);
}

// Whole numbers from the kernel's secure generator, drawn a page at a time: one id per
// acknowledgement must not cost a hardware draw each.
RealtimeManager::RandomSource secureRandom()
{
    struct Pool {
        std::array<quint32, 1024> words{};
        std::size_t next = 1024;
        quint32 word()
        {
            if (next == words.size()) {
                if (getrandom(words.data(), sizeof(words), 0) != ssize_t(sizeof(words)))
                    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
                next = 0;
            }
            return words[next++];
        }
    };
    auto pool = std::make_shared<Pool>();
    return [pool](quint32 bound) -> quint32 {
        if (bound <= 1)
            return 0;
        // Rejection keeps the draw uniform when bound does not divide 2^32.
        const quint32 limit = quint32((quint64(1) << 32) / bound * bound - 1);
        quint32 w = pool->word();
        while (limit != 0xFFFFFFFFu && w > limit)
            w = pool->word();
        return w % bound;
    };
}

// "00" to "99", for two digits a step.
constexpr std::array<char16_t, 200> kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[std::size_t(2 * i)] = char16_t(u'0' + i / 10);
        pairs[std::size_t(2 * i + 1)] = char16_t(u'0' + i % 10);
    }
    return pairs;
}();

// The decimal digits of value at out; the end of what was written. Written in place from the
// last digit back, so that nothing is copied after it.
char16_t *writeDecimal(char16_t *out, qint64 value)
{
    quint64 magnitude = quint64(value);
    if (value < 0) {
        *out++ = u'-';
        magnitude = 0 - magnitude;
    }
    int length = 1;
    for (quint64 bound = 10; length < 20 && magnitude >= bound; bound *= 10)
        ++length;
    char16_t *const end = out + length;
    char16_t *first = end;
    while (magnitude >= 100) {
        const std::size_t pair = std::size_t(magnitude % 100) * 2;
        magnitude /= 100;
        first -= 2;
        first[0] = kDigitPairs[pair];
        first[1] = kDigitPairs[pair + 1];
    }
    if (magnitude >= 10) {
        first[-2] = kDigitPairs[std::size_t(magnitude) * 2];
        first[-1] = kDigitPairs[std::size_t(magnitude) * 2 + 1];
    } else {
        first[-1] = char16_t(u'0' + magnitude);
    }
    return end;
}

// to = from, in the buffer to already has once it is large enough.
void copyInto(QByteArray &to, QByteArrayView from)
{
    to.resize(from.size());
    std::memcpy(to.data(), from.data(), size_t(from.size()));
}

} // namespace

RealtimeManager::RealtimeManager(QString scope, std::shared_ptr<RealtimeCursorStore> cursorStore,
                                 TokenProvider tokenProvider, QUrl uri, QObject *parent)
    : QObject(parent), m_scope(std::move(scope)), m_store(std::move(cursorStore)),
      m_tokenProvider(std::move(tokenProvider)), m_uri(std::move(uri)),
      m_random(secureRandom())
{
}

RealtimeManager::~RealtimeManager()
{
    // Attempts still waiting resume only to find themselves abandoned.
    m_stopped = true;
    ++m_generation;
    if (m_transport)
        retire(m_transport);
}

void RealtimeManager::setRandomSource(RandomSource random) { m_random = std::move(random); }

QCoro::Task<void> RealtimeManager::start(QStringList streamIds)
{
    m_stopped = false;
    m_hasBeenLive = false;
    setInterrupted(false);

    const LateAnswerGuard alive(this);
    std::shared_ptr<RealtimeCursorStore> store = m_store;
    const QHash<QString, qint64> saved = co_await store->load(m_scope);
    if (!alive)
        co_return;
    for (const QString &streamId : streamIds)
        setCursor(streamId, saved.value(streamId, 0));

    QStringList ids;
    for (const StreamCursor &cursor : std::as_const(m_cursors))
        ids << cursor.streamId;
    QaDiagnostics::event(QStringLiteral("realtime.start"),
                         {{QStringLiteral("streamCount"), qint64(m_cursors.size())},
                          {QStringLiteral("streamIds"), ids.join(u',')}});
    co_await connectAttempt();
}

QCoro::Task<void> RealtimeManager::connectAttempt()
{
    if (m_stopped)
        co_return;
    RealtimeTransport *old = m_transport;
    m_answerDeadline.reset();
    setPhase(m_attempt > 0 ? RealtimePhase::reconnecting : RealtimePhase::connecting);

    auto *transport = new IoRealtimeTransport();
    const quint64 generation = ++m_generation;
    m_transport = transport;
    if (old)
        retire(old);

    const LateAnswerGuard alive(this);
    QPointer<RealtimeTransport> guard(transport);
    const auto current = [this, generation] { return !m_stopped && m_generation == generation; };
    try {
        co_await transport->connectTo(m_uri);
        if (!alive)
            co_return;
        if (!current()) {
            if (guard)
                guard->close();
            co_return;
        }
        QaDiagnostics::event(QStringLiteral("realtime.connected"));
        // Never called once the transport is closed, which retiring it does, also when this manager goes.
        transport->setMessageHandler([this, current](const RealtimeMessage &message) {
            if (current())
                handle(message);
        });
        connect(transport, &RealtimeTransport::failed, this, [this, generation] {
            if (m_generation == generation)
                lost(false);
        });

        setPhase(RealtimePhase::authenticating);
        // A copy, so that the function outlives this attempt even if the manager does not.
        const TokenProvider provider = m_tokenProvider;
        const QString token = co_await provider();
        if (!alive || !current() || !guard)
            co_return;
        send(QStringLiteral("connection.auth"), newMessageId(),
             OrderedJsonObject()
                 .insert(QStringLiteral("accessToken"), token)
                 .insert(QStringLiteral("appVersion"), QString::fromLatin1(QaHttpClient::clientVersion)));
        awaitAnswer();
    } catch (...) {
        // Also for an attempt that another one has replaced; one abandoned by stop() did not fail.
        if (!alive || m_stopped)
            co_return;
        QaDiagnostics::event(QStringLiteral("realtime.connect_error"),
                             {{QStringLiteral("errorType"), ExceptionType::current()}});
        if (current())
            lost(false);
    }
}

void RealtimeManager::awaitAnswer()
{
    m_answerDeadline = Clock::current().startTimer(answerDeadlineMs, false, this, [this] { answerOverdue(); });
}

void RealtimeManager::answerOverdue()
{
    // A peer that keeps the socket open (and answers pings) but never answers the protocol.
    if (m_stopped || !m_transport)
        return;
    QaDiagnostics::event(QStringLiteral("realtime.connect_error"),
                         {{QStringLiteral("errorType"), ExceptionType::name(typeid(RealtimeTimeoutError))}});
    retire(m_transport);
    lost(false);
}

void RealtimeManager::retire(RealtimeTransport *transport)
{
    transport->disconnect(this);
    if (m_transport == transport)
        m_transport = nullptr;
    transport->close();
    // Never deleted at once: we may be inside one of its socket's signals.
    transport->deleteLater();
}

void RealtimeManager::handle(const RealtimeMessage &message)
{
    using F = RealtimeMessage::Field;
    bool hasServerTime = false;
    if (message.isString(F::serverTime)) {
        // Read only when its text changes: a burst of events often shares one stamp.
        const QByteArrayView stamp = message.rawView(F::serverTime);
        if (stamp != QByteArrayView(m_serverTimeText)) {
            // A stamp with escapes is decoded first; the usual one is read in place.
            const std::optional<qint64> serverUs = message.slotOf(F::serverTime).escaped
                ? IsoDateTime::parseUs(message.string(F::serverTime))
                : IsoDateTime::parseUs(stamp.sliced(1).chopped(1));
            if (!serverUs) {
                reportMalformed("serverTime is not a date-time");
                return;
            }
            copyInto(m_serverTimeText, stamp);
            m_serverTimeUs = *serverUs;
        }
        m_receivedUs = Clock::current().nowUs();
        m_clock.observe(m_serverTimeUs, m_receivedUs, m_receivedUs);
        hasServerTime = true;
    }

    if (message.equals(F::type, QLatin1String("connection.authenticated"))) {
        setPhase(RealtimePhase::subscribing);
        if (!m_transport)
            return;
        awaitAnswer();
        OrderedJsonArray streams;
        QStringList ids;
        for (const StreamCursor &cursor : std::as_const(m_cursors)) {
            streams.append(OrderedJsonObject()
                               .insert(QStringLiteral("streamId"), cursor.streamId)
                               .insert(QStringLiteral("afterSequence"), cursor.sequence));
            ids << cursor.streamId;
        }
        send(QStringLiteral("stream.subscribe"), newMessageId(), OrderedJsonObject().insert(QStringLiteral("streams"), streams));
        QaDiagnostics::event(QStringLiteral("realtime.subscribe"), {{QStringLiteral("streams"), ids.join(u',')}});
        return;
    }
    if (message.equals(F::type, QLatin1String("stream.subscribed"))) {
        m_answerDeadline.reset();
        m_attempt = 0;
        m_hasBeenLive = true;
        setInterrupted(false);
        setPhase(RealtimePhase::live);
        QaDiagnostics::event(QStringLiteral("realtime.live"));
        return;
    }
    if (message.equals(F::type, QLatin1String("stream.snapshot"))) {
        handleSnapshot(message, hasServerTime);
        return;
    }
    const std::optional<qint64> sequence = message.integer(F::sequence);
    if (message.isString(F::streamId) && sequence && message.isObject(F::payload)) {
        if (!message.isString(F::type) || !hasServerTime) {
            reportMalformed("event without type or serverTime");
            return;
        }
        handleOrdered(message, *sequence);
    }
    // Anything else is not for us.
}

void RealtimeManager::handleSnapshot(const RealtimeMessage &message, bool hasServerTime)
{
    using F = RealtimeMessage::Field;
    // Checked whole before the cursor moves, so that it never runs ahead of what was delivered.
    const std::optional<qint64> base = message.integer(F::baseSequence);
    if (!message.isString(F::streamId) || !base) {
        reportMalformed("snapshot without streamId or baseSequence");
        return;
    }
    const bool hasPayload = message.isObject(F::payload);
    if (hasPayload && !hasServerTime) {
        reportMalformed("snapshot without serverTime");
        return;
    }

    const QString streamId = message.string(F::streamId);
    setCursor(streamId, *base); // also backwards: the snapshot is the whole state
    persist(streamId, *base);
    if (hasPayload) {
        QPointer<RealtimeManager> self(this);
        const RealtimeMessage::Slot &payload = message.slotOf(F::payload);
        Q_EMIT events(RealtimeEvent(streamId, *base, QStringLiteral("stream.snapshot"), message.text(), payload.begin,
                                    payload.end));
        if (!self)
            return;
    }
    setPhase(RealtimePhase::recovering);
    QaDiagnostics::event(QStringLiteral("realtime.snapshot"),
                         {{QStringLiteral("streamId"), streamId}, {QStringLiteral("sequence"), *base}});
}

void RealtimeManager::handleOrdered(const RealtimeMessage &message, qint64 sequence)
{
    using F = RealtimeMessage::Field;
    // The stream of the last event, known by the text the server wrote its id in: the usual next
    // event finds its cursor without decoding the id or hashing it.
    const QByteArrayView idJson = message.rawView(F::streamId);
    if (m_lastStream < 0 || idJson != QByteArrayView(m_lastStreamJson)) {
        const QString streamId = message.string(F::streamId);
        const auto it = m_cursorIndex.constFind(streamId);
        qsizetype index = 0;
        if (it != m_cursorIndex.cend()) {
            index = *it;
        } else {
            // No cursor yet: as at sequence 0, only the first event opens one.
            if (sequence <= 0)
                return;
            if (sequence > 1) {
                recover(streamId, 0);
                return;
            }
            index = m_cursors.size();
            setCursor(streamId, 0);
        }
        m_lastStream = index;
        copyInto(m_lastStreamJson, idJson);
        // The stream id goes back exactly as the server wrote it: already a JSON string.
        m_lastStreamAck = ackMiddle(idJson);
    }
    const qsizetype index = m_lastStream;
    const qint64 cursor = m_cursors.at(index).sequence;
    if (sequence <= cursor)
        return; // a repeat
    if (sequence > cursor + 1) {
        recover(m_cursors.at(index).streamId, cursor);
        return;
    }
    m_cursors[index].sequence = sequence;
    // Copies that share their data: a listener may reach back into this manager.
    const QString streamId = m_cursors.at(index).streamId;
    const QString ack = m_lastStreamAck;
    persist(streamId, sequence);
    // A listener may delete this manager.
    QPointer<RealtimeManager> self(this);
    const RealtimeMessage::Slot &payload = message.slotOf(F::payload);
    Q_EMIT events(RealtimeEvent(streamId, sequence, eventType(message), message.text(), payload.begin, payload.end));
    if (!self || !m_transport)
        return;
    sendAck(ack, sequence);
}

const QString &RealtimeManager::eventType(const RealtimeMessage &message)
{
    // One string for a run of events of one type.
    const QByteArrayView raw = message.rawView(RealtimeMessage::Field::type);
    if (raw != QByteArrayView(m_lastTypeJson)) {
        m_lastType = message.string(RealtimeMessage::Field::type);
        copyInto(m_lastTypeJson, raw);
    }
    return m_lastType;
}

void RealtimeManager::recover(const QString &streamId, qint64 afterSequence)
{
    setPhase(RealtimePhase::recovering);
    if (m_transport) {
        send(QStringLiteral("stream.subscribe"), newMessageId(),
             OrderedJsonObject().insert(QStringLiteral("streams"),
                                        OrderedJsonArray().append(OrderedJsonObject()
                                                                      .insert(QStringLiteral("streamId"), streamId)
                                                                      .insert(QStringLiteral("afterSequence"), afterSequence))));
    }
    QaDiagnostics::event(QStringLiteral("realtime.replay"),
                         {{QStringLiteral("streamId"), streamId}, {QStringLiteral("afterSequence"), afterSequence}});
}

void RealtimeManager::lost(bool immediate)
{
    if (m_stopped)
        return;
    if (m_answerDeadline && m_answerDeadline->isActive())
        m_answerDeadline->stop(); // not destroyed: this may run inside its callback
    bool interruptedNow = false;
    if (!immediate && m_hasBeenLive && !m_interrupted) {
        m_interrupted = true;
        interruptedNow = true;
    }
    if (m_reconnectTimer && m_reconnectTimer->isActive()) {
        // The pending reconnect stands, also for an immediate request.
        if (interruptedNow)
            Q_EMIT interruptedChanged();
        return;
    }
    if (interruptedNow)
        Q_EMIT interruptedChanged();
    setPhase(RealtimePhase::reconnecting);

    const int n = m_attempt++;
    const qint64 bound = std::min<qint64>(500LL << std::min(n, 6), maxReconnectDelayMs);
    const qint64 delayMs = immediate ? 0 : qint64(m_random(quint32(bound + 1)));
    QaDiagnostics::event(QStringLiteral("realtime.reconnect_scheduled"),
                         {{QStringLiteral("attempt"), m_attempt}, {QStringLiteral("delayMs"), delayMs}});
    // The timer that fired last may be the caller of this very function.
    m_firedTimer = std::move(m_reconnectTimer);
    m_reconnectTimer = Clock::current().startTimer(delayMs, false, this, [this] { connectAttempt(); });
}

void RealtimeManager::onForeground()
{
    QaDiagnostics::event(QStringLiteral("app.resumed"), {{QStringLiteral("realtimePhase"), realtimePhaseName(m_phase)}});
    if (m_phase != RealtimePhase::live)
        lost(true);
}

void RealtimeManager::stop()
{
    m_stopped = true;
    ++m_generation;
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    if (m_answerDeadline)
        m_answerDeadline->stop();
    if (m_transport)
        retire(m_transport);
    setInterrupted(false);
    setPhase(RealtimePhase::disconnected);
    QaDiagnostics::event(QStringLiteral("realtime.disconnected"));
}

void RealtimeManager::submitAnswer(const OrderedJsonObject &action, const QString &questionInstanceId,
                                   const QString &requestId, const QString &sessionId)
{
    QaDiagnostics::event(QStringLiteral("game.answer_submit"),
                         {{QStringLiteral("sessionId"), sessionId}, {QStringLiteral("questionInstanceId"), questionInstanceId}});
    if (!m_transport)
        return;
    send(QStringLiteral("game.answer.submit"), requestId,
         OrderedJsonObject()
             .insert(QStringLiteral("sessionId"), sessionId)
             .insert(QStringLiteral("questionInstanceId"), questionInstanceId)
             .insert(QStringLiteral("action"), action));
}

void RealtimeManager::setPhase(RealtimePhase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void RealtimeManager::setInterrupted(bool interrupted)
{
    if (m_interrupted == interrupted)
        return;
    m_interrupted = interrupted;
    Q_EMIT interruptedChanged();
}

void RealtimeManager::setCursor(const QString &streamId, qint64 sequence)
{
    const auto it = m_cursorIndex.constFind(streamId);
    if (it == m_cursorIndex.cend()) {
        m_cursorIndex.insert(streamId, m_cursors.size());
        m_cursors.append({streamId, sequence});
    } else {
        m_cursors[*it].sequence = sequence;
    }
}

void RealtimeManager::persist(const QString &streamId, qint64 sequence)
{
    if (m_store->saveNow(m_scope, streamId, sequence))
        return;
    // Not awaited; a failed save only costs a longer replay next time.
    [[maybe_unused]] auto task = m_store->save(m_scope, streamId, sequence);
}

QString RealtimeManager::ackMiddle(QByteArrayView streamIdJson)
{
    return QStringLiteral(R"(","payload":{"streamId":)") + QString::fromUtf8(streamIdJson)
        + QStringLiteral(R"(,"sequence":)");
}

void RealtimeManager::sendAck(const QString &middle, qint64 sequence)
{
    // The same envelope as send() builds, written straight into the text that goes out, in a
    // buffer kept from one acknowledgement to the next that always starts with the fixed head:
    // this runs for every event.
    static constexpr std::u16string_view head = u"{\"protocolVersion\":1,\"type\":\"stream.ack\",\"requestId\":\"";
    constexpr qsizetype numbers = 3 * 20 + 3; // two 64-bit numbers with their signs, a 32-bit one and the dash
    QString &text = m_ackText;
    if (text.isEmpty())
        text = QString::fromUtf16(head.data(), qsizetype(head.size()));
    text.resize(qsizetype(head.size()) + middle.size() + numbers + 2);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = writeDecimal(begin + head.size(), m_receivedUs);
    *out++ = u'-';
    out = writeDecimal(out, m_random(1u << 20));
    out = std::copy_n(reinterpret_cast<const char16_t *>(middle.utf16()), middle.size(), out);
    out = writeDecimal(out, sequence);
    *out++ = u'}';
    *out++ = u'}';
    text.resize(out - begin);
    m_transport->send(text);
}

void RealtimeManager::send(const QString &type, const QString &requestId, const OrderedJsonObject &payload)
{
    if (!m_transport)
        return;
    m_transport->send(QString::fromUtf8(OrderedJsonObject()
                                            .insert(QStringLiteral("protocolVersion"), protocolVersion)
                                            .insert(QStringLiteral("type"), type)
                                            .insert(QStringLiteral("requestId"), requestId)
                                            .insert(QStringLiteral("payload"), payload)
                                            .toJson()));
}

QString RealtimeManager::newMessageId() const
{
    return QString::number(Clock::current().nowUs()) + u'-' + QString::number(m_random(1u << 20));
}

void retireRealtimeManager(std::unique_ptr<RealtimeManager> &manager, QObject *listener)
{
    if (!manager)
        return;
    manager->disconnect(listener);
    manager->stop();
    manager.release()->deleteLater();
}
