#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A refusal of the family area: a server code, or "FAMILY_ERROR".
class FamilyFailure : public std::exception {
public:
    static constexpr const char *fallbackCode = "FAMILY_ERROR";

    explicit FamilyFailure(QString code = QString::fromLatin1(fallbackCode))
        : m_code(std::move(code)), m_what("FamilyFailure(" + m_code.toUtf8() + ")") {}

    const QString &code() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QByteArray m_what;
};
