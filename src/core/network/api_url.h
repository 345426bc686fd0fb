#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <stdexcept>
#include <utility>

// An id that cannot be placed in a path ("", "." or ".."); no request is sent.
class UnsafePathSegment : public std::invalid_argument {
public:
    explicit UnsafePathSegment(const QString &id)
        : std::invalid_argument("unsafe path segment: \"" + id.toStdString() + '"') {}
};

// Request URLs. A client either resolves an absolute path against the base or appends the path
// to the base's text; the two agree only for a base without a path.
namespace ApiUrl {

// One path segment: every byte but the unreserved characters percent-encoded, so "/", "?" and
// "#" stay inside the segment. Throws UnsafePathSegment for "", "." and "..".
QString segment(const QString &id);

// The query value as a URI component ("+" becomes "%2B", a space "%20").
QString component(const QString &value);

// "/v1/a" against the base: the base's path is replaced.
QUrl resolve(const QUrl &base, const QString &encodedPathAndQuery);
// The base's text followed by the path.
QUrl append(const QUrl &base, const QString &encodedPathAndQuery);

} // namespace ApiUrl

// Builds "?k=v&..." in insertion order with percent-encoded keys and values.
class QueryBuilder {
public:
    QueryBuilder &add(const QString &key, const QString &value);
    QueryBuilder &addIf(bool condition, const QString &key, const QString &value);
    bool isEmpty() const { return m_items.isEmpty(); }
    // "" when empty, otherwise "?" and the items.
    QString toString() const;

private:
    QList<std::pair<QString, QString>> m_items;
};
