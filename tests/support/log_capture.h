#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Captures every line written under "velmora.qa" while it lives; other messages pass on.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    QList<QJsonObject> events() const;
    QList<QJsonObject> events(const QString &name) const;
    QStringList eventNames() const;
    void clear() { m_lines.clear(); }

    void append(const QString &line) { m_lines << line; }

private:
    QStringList m_lines;
};
