/*
 * Holds a stream event whose payload is either a ready object or a byte range of the message text.
 * Reading the payload parses that range once and caches the result; comparison uses the same read,
 * so both forms compare by content. Building from a JSON message checks the fields first and
 * yields nothing on a mismatch.
 */
#include "core/realtime/realtime_event.h"

#include "core/format/iso_date_time.h"

#include <QJsonDocument>

#include <limits>

RealtimeEvent::RealtimeEvent(QString streamId, qint64 sequence, QString type, QJsonObject payload)
    : m_streamId(std::move(streamId)), m_sequence(sequence), m_type(std::move(type)),
      m_decoded(std::make_shared<const QJsonObject>(std::move(payload)))
{
}

RealtimeEvent::RealtimeEvent(QString streamId, qint64 sequence, QString type, QByteArray text, qsizetype begin,
                             qsizetype end)
    : m_streamId(std::move(streamId)), m_sequence(sequence), m_type(std::move(type)), m_text(std::move(text)),
      m_begin(begin), m_end(end)
{
}

QJsonObject RealtimeEvent::payload() const
{
    if (!m_decoded) {
        // An empty range, as in a default-constructed event, reads as an empty object.
        if (m_end <= m_begin)
            return {};
        // fromRawData does not copy the bytes; m_text keeps them alive while they are parsed.
        m_decoded = std::make_shared<const QJsonObject>(
            QJsonDocument::fromJson(QByteArray::fromRawData(m_text.constData() + m_begin, m_end - m_begin)).object());
    }
    return *m_decoded;
}

bool RealtimeEvent::operator==(const RealtimeEvent &other) const
{
    return m_streamId == other.m_streamId && m_sequence == other.m_sequence && m_type == other.m_type
        && payload() == other.payload();
}

std::optional<qint64> RealtimeJson::integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // A failed conversion, such as 1.5, returns the default passed in, so one probe cannot tell
    // failure from a real minimum. A second, different default settles it: at that point only
    // failure gives back the maximum.
    constexpr qint64 probeA = std::numeric_limits<qint64>::min();
    constexpr qint64 probeB = std::numeric_limits<qint64>::max();
    const qint64 a = value.toInteger(probeA);
    if (a != probeA)
        return a;
    const qint64 b = value.toInteger(probeB);
    return b == probeB ? std::nullopt : std::optional<qint64>(probeA);
}

std::optional<RealtimeEvent> RealtimeEvent::fromJson(const QJsonObject &message)
{
    const QJsonValue streamId = message.value(QLatin1String("streamId"));
    const QJsonValue type = message.value(QLatin1String("type"));
    const QJsonValue payload = message.value(QLatin1String("payload"));
    const QJsonValue serverTime = message.value(QLatin1String("serverTime"));
    const std::optional<qint64> sequence = RealtimeJson::integer(message.value(QLatin1String("sequence")));
    // serverTime is only validated here; the event does not keep it.
    if (!streamId.isString() || !type.isString() || !payload.isObject() || !sequence || !serverTime.isString()
        || !IsoDateTime::parseUs(serverTime.toString()))
        return std::nullopt;
    return RealtimeEvent(streamId.toString(), *sequence, type.toString(), payload.toObject());
}
