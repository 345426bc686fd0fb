#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// One ordered event of a stream, as delivered to the screens. A snapshot arrives as an event of
// type "stream.snapshot" whose sequence is the snapshot's base sequence and whose payload is the
// whole state.
class RealtimeEvent {
    Q_GADGET
    QML_VALUE_TYPE(realtimeEvent)
    Q_PROPERTY(QString streamId READ streamId CONSTANT)
    Q_PROPERTY(qint64 sequence READ sequence CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QJsonObject payload READ payload CONSTANT)
public:
    RealtimeEvent() = default;
    RealtimeEvent(QString streamId, qint64 sequence, QString type, QJsonObject payload);
    // The payload stays text until someone reads it: bytes [begin, end) of text, a checked
    // JSON object.
    RealtimeEvent(QString streamId, qint64 sequence, QString type, QByteArray text, qsizetype begin, qsizetype end);

    // An ordered event message: "streamId", "type" and "serverTime" texts (the last a
    // date-time), an integer "sequence" and an object "payload"; nothing when any is missing.
    static std::optional<RealtimeEvent> fromJson(const QJsonObject &message);

    const QString &streamId() const { return m_streamId; }
    qint64 sequence() const { return m_sequence; }
    const QString &type() const { return m_type; }
    QJsonObject payload() const;

    bool operator==(const RealtimeEvent &other) const;

private:
    QString m_streamId;
    qint64 m_sequence = 0;
    QString m_type;
    // The message's text (shared, not copied) and where the payload lies in it.
    QByteArray m_text;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    // Made on the first read, and shared by the copies made after it: an event that nobody reads
    // costs no allocation.
    mutable std::shared_ptr<const QJsonObject> m_decoded;
};

Q_DECLARE_METATYPE(RealtimeEvent)

namespace RealtimeJson {
// A JSON number with an integral value that fits in 64 bits.
std::optional<qint64> integer(const QJsonValue &value);
}
