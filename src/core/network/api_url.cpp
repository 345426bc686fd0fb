#include "core/network/api_url.h"

QString ApiUrl::segment(const QString &id)
{
    // QUrl reads %2E as a dot, so "." and ".." cannot travel as ids: refuse them, and the empty
    // id, before any request carries a token to another endpoint.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw UnsafePathSegment(id);
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString ApiUrl::component(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl ApiUrl::resolve(const QUrl &base, const QString &encodedPathAndQuery)
{
    // An absolute path replaces the base's path and query. QUrl::resolved would also remove dot
    // segments, and it reads %2E as a dot, so an encoded ".." could still climb a level.
    const QByteArray origin = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    return QUrl::fromEncoded(origin + encodedPathAndQuery.toLatin1(), QUrl::StrictMode);
}

QUrl ApiUrl::append(const QUrl &base, const QString &encodedPathAndQuery)
{
    return QUrl::fromEncoded(base.toEncoded() + encodedPathAndQuery.toLatin1(), QUrl::StrictMode);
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
