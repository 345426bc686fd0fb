/*
 * Builds compact JSON text whose object keys come out in the order of the insert calls. Both
 * containers hold pointers to a variant of plain value, object or array. Writing recurses through
 * one byte array passed down by reference: writeTo sets the punctuation, writeVariant picks the
 * branch, and writeString and writeValue write the leaves. A nested container is copied when it is
 * added, so fill it before adding it to its parent.
 */
#include "core/format/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const QJsonValue &value)
{
    // No search for an earlier field: inserting a key twice writes it twice. The pointer is needed
    // because the variant can hold this very class, which could not contain itself by value.
    // Copies of the object share these pointers, so a value changed through fields() also changes
    // in the copies.
    m_fields.append({key, std::make_shared<Value>(value)});
    return *this;
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const OrderedJsonObject &value)
{
    m_fields.append({key, std::make_shared<Value>(value)});
    return *this;
}

OrderedJsonObject &OrderedJsonObject::insert(const QString &key, const OrderedJsonArray &value)
{
    m_fields.append({key, std::make_shared<Value>(value)});
    return *this;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList out;
    for (const auto &field : m_fields)
        out << field.first;
    return out;
}

namespace {

// The last branch relies on the variant having exactly three alternatives; with a fourth, std::get
// would throw std::bad_variant_access.
void writeVariant(QByteArray &out, const OrderedJsonObject::Value &value)
{
    if (const auto *plain = std::get_if<QJsonValue>(&value))
        OrderedJson::writeValue(out, *plain);
    else if (const auto *object = std::get_if<OrderedJsonObject>(&value))
        object->writeTo(out);
    else
        std::get<OrderedJsonArray>(value).writeTo(out);
}

} // namespace

void OrderedJsonObject::writeTo(QByteArray &out) const
{
    out += '{';
    bool first = true;
    for (const auto &[key, value] : m_fields) {
        if (!first)
            out += ',';
        first = false;
        OrderedJson::writeString(out, key);
        out += ':';
        writeVariant(out, *value);
    }
    out += '}';
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

OrderedJsonArray &OrderedJsonArray::append(const QJsonValue &value)
{
    m_items.append(std::make_shared<OrderedJsonObject::Value>(value));
    return *this;
}

OrderedJsonArray &OrderedJsonArray::append(const OrderedJsonObject &value)
{
    m_items.append(std::make_shared<OrderedJsonObject::Value>(value));
    return *this;
}

void OrderedJsonArray::writeTo(QByteArray &out) const
{
    out += '[';
    bool first = true;
    for (const auto &item : m_items) {
        if (!first)
            out += ',';
        first = false;
        writeVariant(out, *item);
    }
    out += ']';
}

QByteArray OrderedJsonArray::toJson() const
{
    QByteArray out;
    writeTo(out);
    return out;
}

// Works on UTF-8 bytes. Those of non-ASCII characters are 0x80 or higher, so they match no escape
// and pass through unchanged.
void OrderedJson::writeString(QByteArray &out, const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.reserve(out.size() + utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the test for
        // control characters below without this cast.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hex[u >> 4];
                out += hex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void OrderedJson::writeValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        out += QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
        break;
    case QJsonValue::Array:
        out += QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
        break;
    // Undefined has no JSON form, so it is written as null to keep the output valid.
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        out += "null";
        break;
    default: {
        // QJsonDocument takes only an object or array at the top, so a scalar is wrapped and the
        // brackets are cut off again: true becomes [true], then true. Text values therefore get
        // Qt's escaping, while the keys of ordered objects get that of writeString.
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out.append(array.constData() + 1, array.size() - 2);
    }
    }
}
