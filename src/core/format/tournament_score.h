#pragma once

#include <QJsonValue>
#include <QString>

#include <gmpxx.h>

#include <optional>

// An exact tournament score: a reduced fraction of big integers with a positive denominator
// (zero is 0/1). Shown rounded half up to at most two decimals with a decimal comma.
class TournamentScore {
public:
    static constexpr int maxDigits = 8192;   // longest numerator or denominator text read
    static constexpr int maxExponent = 1000; // largest |exponent| of a plain number read

    // The sign moves to the numerator; a zero denominator throws std::invalid_argument.
    TournamentScore(mpz_class numerator, mpz_class denominator);

    // {"numerator": text, "denominator": text} or a finite number (read by its shortest decimal
    // form, so 0.1 is exactly 1/10); anything else, malformed or oversized reads as nothing.
    static std::optional<TournamentScore> tryRead(const QJsonValue &value);

    const mpz_class &numerator() const { return m_numerator; }
    const mpz_class &denominator() const { return m_denominator; }

    QString display() const;

    TournamentScore operator+(const TournamentScore &other) const;
    bool operator==(const TournamentScore &other) const
    {
        return m_numerator == other.m_numerator && m_denominator == other.m_denominator;
    }

private:
    static std::optional<TournamentScore> readExact(const QJsonValue &numerator, const QJsonValue &denominator);
    static std::optional<TournamentScore> readNumber(double value);

    mpz_class m_numerator;
    mpz_class m_denominator;
};

// The exact score when it reads, else the plain one, else "—".
QString formatTournamentScore(const QJsonValue &score, const QJsonValue &exactScore);
