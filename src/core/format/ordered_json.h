#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>
#include <variant>

class OrderedJsonArray;

// A JSON object that keeps its keys in insertion order (QJsonObject sorts them). Used where the
// order is part of the contract: request bodies, realtime envelopes, log events, stored records.
class OrderedJsonObject {
public:
    using Value = std::variant<QJsonValue, OrderedJsonObject, OrderedJsonArray>;

    OrderedJsonObject() = default;

    OrderedJsonObject &insert(const QString &key, const QJsonValue &value);
    OrderedJsonObject &insert(const QString &key, const OrderedJsonObject &value);
    OrderedJsonObject &insert(const QString &key, const OrderedJsonArray &value);

    bool isEmpty() const { return m_fields.isEmpty(); }
    qsizetype size() const { return m_fields.size(); }
    QStringList keys() const;
    const QList<std::pair<QString, std::shared_ptr<Value>>> &fields() const { return m_fields; }

    QByteArray toJson() const; // compact UTF-8
    void writeTo(QByteArray &out) const;

private:
    QList<std::pair<QString, std::shared_ptr<Value>>> m_fields;
};

class OrderedJsonArray {
public:
    OrderedJsonArray() = default;
    OrderedJsonArray &append(const QJsonValue &value);
    OrderedJsonArray &append(const OrderedJsonObject &value);
    qsizetype size() const { return m_items.size(); }
    void writeTo(QByteArray &out) const;
    QByteArray toJson() const;

private:
    QList<std::shared_ptr<OrderedJsonObject::Value>> m_items;
};

namespace OrderedJson {
// Appends one JSON value in compact form (objects inside a QJsonValue keep Qt's sorted order).
void writeValue(QByteArray &out, const QJsonValue &value);
void writeString(QByteArray &out, const QString &text);
}
