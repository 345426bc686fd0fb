/*
 * Turns one news object, kept as JSON, into the title, date, excerpt and body texts of its page
 * and into the text that is shared. The readers derive their result from the stored object on each
 * call, so setNews has only to swap the object and emit one signal for all of them. Sharing runs
 * as a coroutine through a platform channel and ends in a notice.
 */
#include "presentation_v4/features/home/news_detail_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/iso_date_time.h"
#include "platform/platform_channels.h"
#include "platform/share_channel.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace {

// Only a missing or null value gives the fallback; an empty string counts as present and is passed
// on to ProductFormat::text.
QString textOr(const QJsonObject &news, const char *key, const QString &fallback)
{
    const QJsonValue value = news.value(QLatin1String(key));
    return value.isUndefined() || value.isNull() ? fallback : ProductFormat::text(value);
}

} // namespace

void NewsDetailState::setNews(const QVariantMap &news)
{
    m_news = QJsonObject::fromVariantMap(news);
    Q_EMIT changed();
}

QString NewsDetailState::title() const { return textOr(m_news, "title", QStringLiteral("Новость")); }
bool NewsDetailState::hasDate() const { return !ProductFormat::text(m_news.value(QStringLiteral("publishedAt"))).isEmpty(); }
QString NewsDetailState::excerpt() const { return ProductFormat::text(m_news.value(QStringLiteral("excerpt"))); }
QString NewsDetailState::body() const { return ProductFormat::text(m_news.value(QStringLiteral("body"))); }

QString NewsDetailState::newsDate(const QJsonValue &value)
{
    static const char *const months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    const std::optional<QDateTime> instant = IsoDateTime::parse(ProductFormat::text(value));
    if (!instant)
        return {};
    // The conversion comes before the date is taken, since it can move the day: 2026-03-05T22:30Z
    // read at UTC+3 gives "6 марта 2026".
    const QDate day = instant->toLocalTime().date();
    return QStringLiteral("%1 %2 %3").arg(day.day()).arg(QString::fromUtf8(months[day.month() - 1])).arg(day.year());
}

QString NewsDetailState::shareTextOf(const QJsonObject &news)
{
    return textOr(news, "title", QStringLiteral("Вельмора")) + QStringLiteral("\n\n") + textOr(news, "excerpt", QString());
}

void NewsDetailState::share() { shareTask(); }

QCoro::Task<void> NewsDetailState::shareTask()
{
    // The page can be destroyed while the platform call is pending, so the guard is tested before
    // the signal is emitted.
    const LateAnswerGuard guard(this);
    QVariantMap arguments;
    arguments.insert(ShareChannel::keyText, shareText());
    bool copied = false;
    try {
        co_await PlatformChannels::call(ShareChannel::name, ShareChannel::methodShareText, arguments);
        copied = true;
    } catch (...) {
    }
    if (guard)
        Q_EMIT notice(copied ? QStringLiteral("Текст скопирован в буфер обмена") : QStringLiteral("Не удалось скопировать текст"));
}
