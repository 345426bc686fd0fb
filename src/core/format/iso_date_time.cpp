/*
 * Parses ISO 8601 style text into microseconds since 1970 in UTC and formats instants back with
 * milliseconds. One template serves both UTF-16 and byte input: it reads strictly from left to
 * right through a Scanner and gives up at the first part that does not fit. A text with a zone is
 * computed by plain arithmetic, one without is taken as local time through QDateTime. parse()
 * builds on parseUs() and reduces the result to milliseconds.
 */
#include "core/format/iso_date_time.h"

#include <QDate>
#include <QTime>

#include <type_traits>

namespace {

template<typename View>
class Scanner {
public:
    explicit Scanner(View text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The zero at the end matches none of the characters the parser asks for, so take() fails
    // there without a separate length check.
    char16_t peek() const { return atEnd() ? u'\0' : char16_t(at(m_pos)); }
    bool take(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Exactly count decimal digits.
    std::optional<int> digits(int count)
    {
        // The position moves only after all digits have been read, so a failed call consumes
        // nothing.
        if (m_pos + count > m_text.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = at(m_pos + i);
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        m_pos += count;
        return value;
    }
    bool peekDigit() const { return !atEnd() && peek() >= u'0' && peek() <= u'9'; }

private:
    char16_t at(qsizetype i) const
    {
        if constexpr (std::is_same_v<View, QStringView>)
            return m_text[i].unicode();
        else
            return char16_t(static_cast<unsigned char>(m_text[i]));
    }

    View m_text;
    qsizetype m_pos = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date.
qint64 daysFromCivil(qint64 y, int m, int d)
{
    // Counts years from March, so that a leap day falls at the end of the year. For 1970-01-01 y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

template<typename View>
std::optional<qint64> parseWith(View text)
{
    Scanner<View> s(text);
    const auto year = s.digits(4);
    if (!year || !s.take(u'-'))
        return std::nullopt;
    const auto month = s.digits(2);
    if (!month || !s.take(u'-'))
        return std::nullopt;
    const auto day = s.digits(2);
    // Checks the real calendar too: 2023-02-29 is refused, 2024-02-29 accepted.
    if (!day || !QDate::isValid(*year, *month, *day))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    qint64 fractionUs = 0;
    bool hasZone = false;
    qint64 zoneOffsetUs = 0;
    // Time and zone are optional, but a zone is read only after a time: "2024-01-15Z" stops at the
    // Z and is refused at the end.
    if (s.take(u'T') || s.take(u't') || s.take(u' ')) {
        const auto h = s.digits(2);
        if (!h)
            return std::nullopt;
        hour = *h;
        if (s.take(u':')) {
            const auto m = s.digits(2);
            if (!m)
                return std::nullopt;
            minute = *m;
            if (s.take(u':')) {
                const auto sec = s.digits(2);
                if (!sec)
                    return std::nullopt;
                second = *sec;
                if (s.take(u'.') || s.take(u',')) {
                    if (!s.peekDigit())
                        return std::nullopt;
                    int read = 0;
                    while (s.peekDigit()) {
                        const int digit = *s.digits(1);
                        // Digits after the sixth are consumed but cut off: ".1234567" gives
                        // 123456.
                        if (read < 6) {
                            fractionUs = fractionUs * 10 + digit;
                            ++read;
                        }
                    }
                    // Fills up to six places: ".5" is read as 5 and becomes 500000 microseconds.
                    for (; read < 6; ++read)
                        fractionUs *= 10;
                }
            }
        }
        // Second 60, a leap second, is refused as well.
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        if (s.take(u'Z') || s.take(u'z')) {
            hasZone = true;
        } else if (s.peek() == u'+' || s.peek() == u'-') {
            const bool negative = s.peek() == u'-';
            s.take(s.peek());
            const auto zh = s.digits(2);
            if (!zh || *zh > 23)
                return std::nullopt;
            int zm = 0;
            const bool colon = s.take(u':');
            // Accepts "+05", "+0530" and "+05:30"; after a colon the minutes are required.
            if (colon || s.peekDigit()) {
                const auto m = s.digits(2);
                if (!m || *m > 59)
                    return std::nullopt;
                zm = *m;
            }
            hasZone = true;
            zoneOffsetUs = (qint64(*zh) * 3600 + zm * 60) * 1'000'000 * (negative ? -1 : 1);
        }
    }
    // Anything left over, even a blank, makes the whole text invalid.
    if (!s.atEnd())
        return std::nullopt;

    if (!hasZone) {
        const QDateTime local(QDate(*year, *month, *day), QTime(hour, minute, second), Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        // QTime holds only milliseconds, so the fraction is added here to keep its microseconds.
        return local.toMSecsSinceEpoch() * 1000 + fractionUs;
    }
    const qint64 days = daysFromCivil(*year, *month, *day);
    const qint64 seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00Z.
    return seconds * 1'000'000 + fractionUs - zoneOffsetUs;
}

} // namespace

std::optional<qint64> IsoDateTime::parseUs(QStringView text) { return parseWith(text); }

std::optional<qint64> IsoDateTime::parseUs(QByteArrayView utf8) { return parseWith(utf8); }

std::optional<QDateTime> IsoDateTime::parse(QStringView text)
{
    const auto us = parseUs(text);
    if (!us)
        return std::nullopt;
    // Floor division so that times before the epoch round down like the later ones.
    const qint64 ms = *us >= 0 ? *us / 1000 : -((-*us + 999) / 1000);
    // For example, -1500 microseconds give -(2499 / 1000) = -2, where plain division would give
    // -1.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString IsoDateTime::format(const QDateTime &instant)
{
    // Converted to UTC first, since the Z is appended as fixed text.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}
