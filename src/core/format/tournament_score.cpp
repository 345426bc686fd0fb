/*
 * Reads scores into exact fractions, adds them and renders them as decimal text, with no
 * floating-point arithmetic on the way. tryRead sends an object to readExact and a number to
 * readNumber, and both end in the constructor, which brings the fraction to its one normal form.
 * Addition goes through the same constructor, so equality and display can rely on that form. Input
 * that does not fit reads as an empty optional, while the constructor throws on a zero
 * denominator.
 */
#include "core/format/tournament_score.h"

#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

// Compares with ASCII digits because QChar::isDigit also accepts those of other scripts, which
// toLatin1 in bigInteger would lose. Empty text passes, so callers test for it themselves.
bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "^-?(0|[1-9][0-9]*)$"
bool isNumeratorText(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    if (text.isEmpty() || !allDigits(text))
        return false;
    // "0" and "-0" pass, "007" does not. "-0" becomes plain zero once it is a big integer.
    return text.size() == 1 || text.front() != u'0';
}

// "^[1-9][0-9]*$"
bool isDenominatorText(QStringView text)
{
    return !text.isEmpty() && text.front() != u'0' && allDigits(text);
}

// Call only with text that passed one of the checks above; mpz_class throws std::invalid_argument
// on text it cannot read.
mpz_class bigInteger(QStringView text)
{
    return mpz_class(text.toLatin1().constData(), 10);
}

// The exponent must not be negative: the cast would turn -1 into an enormous power. readNumber
// picks its branch by sign for this reason.
mpz_class powerOfTen(long exponent)
{
    mpz_class out;
    mpz_ui_pow_ui(out.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return out;
}

} // namespace

// Normalizes so that equal values have equal fields, which operator== depends on. For example 6/-4
// becomes -6/4, the divisor is 2, and -3/2 is stored.
TournamentScore::TournamentScore(mpz_class numerator, mpz_class denominator)
    : m_numerator(std::move(numerator)), m_denominator(std::move(denominator))
{
    if (sgn(m_denominator) == 0)
        throw std::invalid_argument("TournamentScore with a zero denominator");
    if (sgn(m_denominator) < 0) {
        m_numerator = -m_numerator;
        m_denominator = -m_denominator;
    }
    mpz_class divisor;
    mpz_gcd(divisor.get_mpz_t(), m_numerator.get_mpz_t(), m_denominator.get_mpz_t());
    if (divisor > 1) {
        // mpz_divexact is correct only when the division leaves no remainder, which the common
        // divisor guarantees.
        mpz_divexact(m_numerator.get_mpz_t(), m_numerator.get_mpz_t(), divisor.get_mpz_t());
        mpz_divexact(m_denominator.get_mpz_t(), m_denominator.get_mpz_t(), divisor.get_mpz_t());
    }
    if (sgn(m_numerator) == 0)
        m_denominator = 1;
}

std::optional<TournamentScore> TournamentScore::tryRead(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        return readExact(object.value(QLatin1String("numerator")), object.value(QLatin1String("denominator")));
    }
    if (value.isDouble())
        return readNumber(value.toDouble());
    return std::nullopt;
}

std::optional<TournamentScore> TournamentScore::readExact(const QJsonValue &numerator, const QJsonValue &denominator)
{
    // A missing member arrives here as an undefined value and is refused by the same test.
    if (!numerator.isString() || !denominator.isString())
        return std::nullopt;
    const QString top = numerator.toString();
    const QString bottom = denominator.toString();
    // The length limit comes before any big-number work.
    if (top.size() > maxDigits || bottom.size() > maxDigits)
        return std::nullopt;
    if (!isNumeratorText(top) || !isDenominatorText(bottom))
        return std::nullopt;
    return TournamentScore(bigInteger(top), bigInteger(bottom));
}

std::optional<TournamentScore> TournamentScore::readNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Shortest text that reads back as the same double, e.g. "12.5", "1e+21", "1.5e-07".
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return std::nullopt;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));

    std::string_view mantissa = text;
    long exponent = 0;
    if (const size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
        mantissa = text.substr(0, e);
        std::string_view power = text.substr(e + 1);
        // std::from_chars accepts a leading minus but no plus, so the plus of "1e+21" has to go
        // first.
        if (!power.empty() && power.front() == '+')
            power.remove_prefix(1);
        const auto [p, err] = std::from_chars(power.data(), power.data() + power.size(), exponent);
        if (err != std::errc() || p != power.data() + power.size() || std::labs(exponent) > maxExponent)
            return std::nullopt;
    }

    std::string digits;
    digits.reserve(mantissa.size());
    long fractionDigits = 0;
    if (const size_t dot = mantissa.find('.'); dot != std::string_view::npos) {
        digits.append(mantissa.substr(0, dot));
        digits.append(mantissa.substr(dot + 1));
        fractionDigits = static_cast<long>(mantissa.size() - dot - 1);
    } else {
        digits.append(mantissa);
    }
    mpz_class whole;
    if (whole.set_str(digits, 10) != 0)
        return std::nullopt;

    // The digits were joined without their point, and the shift says how many places to move it
    // back. "12.5" gives 125 and shift 1, so 125/10, stored as 25/2. "1.5e-07" gives 15 and shift
    // 1 + 7 = 8, so 15/10^8. "1e+21" gives 1 and shift -21, so 1 times 10^21.
    const long shift = fractionDigits - exponent;
    if (shift < 0)
        return TournamentScore(whole * powerOfTen(-shift), 1);
    return TournamentScore(std::move(whole), powerOfTen(shift));
}

// Rounds the magnitude in whole hundredths and adds the sign later, so halves move away from zero
// on both sides. For 1/8, 100/8 is 12 with remainder 4; twice 4 reaches 8, so the result is 13 and
// the text "0,13". For -1/8 it is "-0,13".
QString TournamentScore::display() const
{
    mpz_class scaled = abs(m_numerator) * 100;
    mpz_class quotient;
    mpz_class remainder;
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_mpz_t(), m_denominator.get_mpz_t());
    if (remainder * 2 >= m_denominator)
        ++quotient;

    // Splits the hundredths: 1250 gives 12 and 50, shown as "12,5", and 1205 gives 12 and 5, shown
    // as "12,05".
    const unsigned long hundredths = mpz_tdiv_q_ui(quotient.get_mpz_t(), quotient.get_mpz_t(), 100);
    // quotient now holds the whole part.
    QString out;
    // The sign depends on the rounded value, so -1/1000 shows as "0" and not "-0".
    if (sgn(m_numerator) < 0 && (sgn(quotient) != 0 || hundredths != 0))
        out += u'-';
    out += QString::fromStdString(quotient.get_str(10));
    if (hundredths != 0) {
        out += u',';
        out += QLatin1Char(char('0' + hundredths / 10));
        if (hundredths % 10 != 0)
            out += QLatin1Char(char('0' + hundredths % 10));
    }
    return out;
}

TournamentScore TournamentScore::operator+(const TournamentScore &other) const
{
    // Cross-multiplies and leaves the reducing to the constructor: 1/10 + 1/5 is 15/50, stored as
    // 3/10.
    return TournamentScore(m_numerator * other.m_denominator + other.m_numerator * m_denominator,
                           m_denominator * other.m_denominator);
}

QString formatTournamentScore(const QJsonValue &score, const QJsonValue &exactScore)
{
    if (const std::optional<TournamentScore> exact = TournamentScore::tryRead(exactScore))
        return exact->display();
    if (const std::optional<TournamentScore> plain = TournamentScore::tryRead(score))
        return plain->display();
    return QStringLiteral("—");
}
