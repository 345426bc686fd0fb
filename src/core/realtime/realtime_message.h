#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

// One server message: a JSON object whose text has been checked in one pass, with the top-level
// fields the protocol reads kept as slices of that text. Nothing is decoded up front: a full
// QJsonDocument parse costs several times what receiving the frame does.
class RealtimeMessage {
public:
    enum class Field { type, streamId, sequence, baseSequence, payload, serverTime };
    enum class Kind : quint8 { absent, string, number, object, other };
    enum class Parse { object, otherJson, notJson };

    // Parse::object fills out; otherJson is valid JSON that is no object.
    struct Slot {
        qsizetype begin = 0; // strings: inside the quotes
        qsizetype end = 0;
        Kind kind = Kind::absent;
        bool escaped = false;
    };

    static Parse parse(QByteArray utf8, RealtimeMessage &out);

    Kind kind(Field field) const { return slot(field).kind; }
    bool isString(Field field) const { return kind(field) == Kind::string; }
    bool isObject(Field field) const { return kind(field) == Kind::object; }
    // The decoded text of a string field; empty when it is none.
    QString string(Field field) const;
    // A number with an integral value that fits in 64 bits.
    std::optional<qint64> integer(Field field) const;
    // The raw JSON text of a field's value (a string with its quotes), as sent.
    QByteArray raw(Field field) const;
    QByteArrayView rawView(Field field) const
    {
        const Slot &s = slot(field);
        if (s.kind == Kind::absent)
            return {};
        const qsizetype quotes = s.kind == Kind::string ? 1 : 0;
        return QByteArrayView(m_text.constData() + s.begin - quotes, s.end - s.begin + 2 * quotes);
    }
    // Whether a string field holds exactly this text; decoded only when written with escapes.
    bool equals(Field field, QLatin1StringView text) const;
    // The whole text; the slices above point into it.
    const QByteArray &text() const { return m_text; }
    const Slot &slotOf(Field field) const { return slot(field); }

    // The whole message, decoded.
    QJsonObject object() const;

private:
    const Slot &slot(Field field) const { return m_slots[std::size_t(field)]; }

    QByteArray m_text;
    std::array<Slot, 6> m_slots{};
};

namespace RealtimeJsonText {
// Decodes the inside of a JSON string (escapes included).
QString unescape(const char *begin, const char *end);
}
