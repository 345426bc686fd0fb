#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A refusal of the product area: a server code of the documented form, or "OPERATION_FAILED".
class ProductFailure : public std::exception {
public:
    static constexpr const char *fallbackCode = "OPERATION_FAILED";

    explicit ProductFailure(QString code = QString::fromLatin1(fallbackCode))
        : m_code(std::move(code)), m_what("ProductFailure(" + m_code.toUtf8() + ")") {}

    const QString &code() const { return m_code; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QByteArray m_what;
};
