#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <stdexcept>
#include <utility>


// Request URLs. A client either resolves an absolute path against the base or appends the path
// to the base's text; the two agree only for a base without a path.
namespace ApiUrl {

// One path segment: every byte but the unreserved characters percent-encoded, so "/", "?" and
// "#" stay inside the segment.
QString segment(const QString &id);

// The query value as a URI component ("+" becomes "%2B", a space "%20").
QString component(const QString &value);

// "/v1/a" against the base: the base's path is replaced. An absolute path is taken as it is
// (no dot-segment removal, encoded segments kept); any other reference follows QUrl::resolved.
QUrl resolve(const QUrl &base, const QString &encodedPathAndQuery);
// The base's text followed by the path.
QUrl append(const QUrl &base, const QString &encodedPathAndQuery);

// QUrl decodes "%2E" back to ".", and the network layer tidies dot segments (in Qt 6.4 it also
// drops segments such as ".a" or ".1"), so some ids cannot travel as a segment of their own.
// resolve and append refuse any path that would not go out byte for byte as built, instead of
// sending the request elsewhere; so does segment() for an id that is no valid UTF-16.
class UnsafePathError : public std::invalid_argument {
public:
    explicit UnsafePathError(const QString &path)
        : std::invalid_argument("Request path would not be sent as built: " + path.toStdString()) {}
};

// Throws UnsafePathError unless the URL's path and query reach the wire exactly as encoded.
void checkSentAsBuilt(const QUrl &url);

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
