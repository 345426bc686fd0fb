/*
 * Builds request URLs from a base and an already encoded path and query, and throws when dot
 * segments would alter the path. Both resolve() and append() test the text first, parse it
 * strictly, then compare the result with its normalised form. Ids and query values are to be
 * percent-encoded beforehand, by segment() and QueryBuilder.
 */
#include "core/network/api_url.h"

#include <QRegularExpression>

QString ApiUrl::segment(const QString &id)
{
    // A lone surrogate would go out as U+FFFD: another id.
    if (!id.isValidUtf16())
        throw UnsafePathError(QStringLiteral("(an id that is no valid UTF-16)"));
    // Dots are unreserved, so "." and ".." come out as they are; resolve and append refuse them.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

void ApiUrl::checkSentAsBuilt(const QUrl &url)
{
    // The request line is written with the path's dot segments normalised; compare with that.
    const QUrl::FormattingOptions target = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment;
    // For a path "/v1/../a" the normalised form is "/a", so the two differ and the URL is refused.
    const QByteArray built = url.toEncoded(target);
    if (url.toEncoded(target | QUrl::NormalizePathSegments) != built)
        throw UnsafePathError(QString::fromLatin1(built));
}

QString ApiUrl::component(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

namespace {

void checkNoDotSegments(const QString &encodedPathAndQuery)
{
    QString path = encodedPathAndQuery;
    // Only the path is tested: "/v1/a?next=../b" is cut to "/v1/a", so dots in a query pass.
    const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0)
        path.truncate(end);
    for (const QString &part : path.split(u'/')) {
        // Decoded before comparing, so that "%2E%2E" is caught as "..".
        const QString decoded = QUrl::fromPercentEncoding(part.toLatin1());
        if (decoded == QLatin1String(".") || decoded == QLatin1String(".."))
            throw ApiUrl::UnsafePathError(path);
    }
}

} // namespace

QUrl ApiUrl::resolve(const QUrl &base, const QString &encodedPathAndQuery)
{
    checkNoDotSegments(encodedPathAndQuery);
    QUrl url;
    // An absolute path is joined to the origin as text: a base path "/api" and "/v1/a" give
    // "/v1/a", and the base's query is dropped.
    if (encodedPathAndQuery.startsWith(u'/') && !encodedPathAndQuery.startsWith(QLatin1String("//"))) {
        const QByteArray origin = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
        url = QUrl::fromEncoded(origin + encodedPathAndQuery.toLatin1(), QUrl::StrictMode);
    } else {
        url = base.resolved(QUrl::fromEncoded(encodedPathAndQuery.toLatin1(), QUrl::StrictMode));
    }
    checkSentAsBuilt(url);
    return url;
}

QUrl ApiUrl::append(const QUrl &base, const QString &encodedPathAndQuery)
{
    checkNoDotSegments(encodedPathAndQuery);
    // No slash is added or dropped at the joint: a base path "/api" and "/v1/a" give "/api/v1/a".
    const QUrl url = QUrl::fromEncoded(base.toEncoded() + encodedPathAndQuery.toLatin1(), QUrl::StrictMode);
    checkSentAsBuilt(url);
    return url;
}

QueryBuilder &QueryBuilder::add(const QString &key, const QString &value)
{
    m_items.append({key, value});
    return *this;
}

QueryBuilder &QueryBuilder::addIf(bool condition, const QString &key, const QString &value)
{
    if (condition)
        add(key, value);
    return *this;
}

// The items a=1 and b="x y" give "?a=1&b=x%20y".
QString QueryBuilder::toString() const
{
    if (m_items.isEmpty())
        return {};
    QString out = QStringLiteral("?");
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (i)
            out += u'&';
        out += ApiUrl::component(m_items[i].first) + u'=' + ApiUrl::component(m_items[i].second);
    }
    return out;
}
