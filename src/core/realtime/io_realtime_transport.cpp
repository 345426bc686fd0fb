#include "core/realtime/io_realtime_transport.h"

#include "core/async/late_answer_guard.h"
#include "platform/clock.h"

#include <QWebSocket>

#include <QCoro/QCoroSignal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

Q_LOGGING_CATEGORY(velmoraRealtime, "velmora.realtime")

namespace {
const QString kClosed = QStringLiteral("realtime closed");

// to = from when every unit of from is ASCII; false, with to partly written, when one is not.
bool narrowAscii(const char16_t *from, qsizetype size, char *to)
{
    const char16_t *const end = from + size;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(qint16(0xff80));
    for (; end - from >= 16; from += 16, to += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) != 0xffff)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(a, b));
    }
#endif
    for (; from < end; ++from, ++to) {
        if (*from >= 0x80)
            return false;
        *to = char(*from);
    }
    return true;
}
} // namespace

IoRealtimeTransport::IoRealtimeTransport(QObject *parent) : RealtimeTransport(parent) {}

IoRealtimeTransport::~IoRealtimeTransport()
{
    m_keepAlive.reset();
    m_handshakeTimer.reset();
    if (m_socket)
        m_socket->disconnect(this);
    if (m_state == State::connecting) {
        // Let a pending connectTo finish instead of waiting forever.
        m_state = State::closed;
        m_error = kClosed;
        Q_EMIT opened();
    }
}

QCoro::Task<void> IoRealtimeTransport::connectTo(QUrl uri)
{
    if (m_state != State::idle)
        throw RealtimeTransportError(QStringLiteral("realtime transport already used"));
    m_state = State::connecting;
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // A bigger message closes the connection (1009) before its payload is buffered.
    m_socket->setMaxAllowedIncomingMessageSize(maxMessageBytes);
    m_socket->setMaxAllowedIncomingFrameSize(maxMessageBytes);
    connect(m_socket, &QWebSocket::connected, this, [this] {
        if (m_state != State::connecting)
            return;
        m_handshakeTimer.reset();
        m_state = State::open;
        m_keepAlive = Clock::current().startTimer(keepAliveIntervalMs, true, this, [this] { keepAlive(); });
        Q_EMIT opened();
    });
    connect(m_socket, &QWebSocket::disconnected, this, [this] { handleEnd(kClosed); });
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this] { handleEnd(m_socket->errorString()); });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &IoRealtimeTransport::handleText);
    connect(m_socket, &QWebSocket::pong, this, [this] { m_awaitingPong = false; });

    m_handshakeTimer = Clock::current().startTimer(handshakeTimeoutMs, false, this, [this] {
        if (m_state != State::connecting)
            return;
        m_timedOut = true;
        m_state = State::closed;
        m_error = QStringLiteral("realtime handshake timed out");
        m_socket->disconnect(this);
        m_socket->abort();
        Q_EMIT opened();
    });

    const LateAnswerGuard guard(this);
    m_socket->open(uri);
    if (m_state == State::connecting)
        co_await qCoro(this, &IoRealtimeTransport::opened);
    if (guard && m_timedOut)
        throw RealtimeTimeoutError(m_error);
    if (!guard || m_state != State::open)
        throw RealtimeTransportError(guard && !m_error.isEmpty() ? m_error : kClosed);
}

void IoRealtimeTransport::send(const QString &json)
{
    if (m_state == State::open)
        m_socket->sendTextMessage(json);
}

void IoRealtimeTransport::close()
{
    if (m_state == State::open) {
        m_state = State::closed;
        m_keepAlive->stop();
        m_socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    } else if (m_state == State::connecting) {
        m_state = State::closed;
        m_error = kClosed;
        m_socket->disconnect(this);
        m_socket->abort();
        Q_EMIT opened();
    }
}

void IoRealtimeTransport::handleText(const QString &text)
{
    if (m_state != State::open)
        return;
    // Encoded into the buffer of the last message when nothing holds that one any more (no event
    // of it is kept): no allocation per message. The usual message is all ASCII, which is only
    // narrowed.
    m_utf8.resize(text.size());
    if (!narrowAscii(reinterpret_cast<const char16_t *>(text.utf16()), text.size(), m_utf8.data())) {
        m_utf8.resize(m_encoder.requiredSpace(text.size()));
        m_utf8.truncate(m_encoder.appendToBuffer(m_utf8.data(), text) - m_utf8.constData());
    }
    RealtimeMessage message;
    switch (RealtimeMessage::parse(m_utf8, message)) {
    case RealtimeMessage::Parse::object:
        deliver(message);
        break;
    case RealtimeMessage::Parse::otherJson:
        break; // arrays and plain values are not for us
    case RealtimeMessage::Parse::notJson:
        qCWarning(velmoraRealtime, "dropped a realtime frame that is not JSON");
        break;
    }
    // The buffer of a large message is not kept for the small ones after it.
    if (m_utf8.capacity() > keptBufferBytes)
        m_utf8 = QByteArray();
}

void IoRealtimeTransport::handleEnd(const QString &error)
{
    m_handshakeTimer.reset();
    if (m_state == State::connecting) {
        m_state = State::closed;
        m_error = error;
        Q_EMIT opened();
    } else if (m_state == State::open) {
        m_state = State::closed;
        m_keepAlive->stop();
        fail(error);
    }
}

void IoRealtimeTransport::keepAlive()
{
    if (m_state != State::open)
        return;
    if (m_awaitingPong) {
        // A silent peer: close it the way the keep-alive does and report the end at once,
        // without waiting for a close handshake that may never come.
        m_state = State::closed;
        m_keepAlive->stop(); // not destroyed: we are inside its callback
        m_socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        fail(kClosed);
        return;
    }
    m_awaitingPong = true;
    m_socket->ping();
}

void IoRealtimeTransport::fail(const QString &error)
{
    if (m_failed)
        return;
    m_failed = true;
    Q_EMIT failed(error);
}
