#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

// One news item as its page shows it, and the text it shares.
class NewsDetailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap news READ news WRITE setNews NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString excerpt READ excerpt NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString shareText READ shareText NOTIFY changed)
public:
    explicit NewsDetailState(QObject *parent = nullptr) : QObject(parent) {}

    QVariantMap news() const { return m_news.toVariantMap(); }
    void setNews(const QVariantMap &news);
    QString title() const;
    bool hasDate() const;
    QString date() const { return newsDate(m_news.value(QStringLiteral("publishedAt"))); }
    QString excerpt() const;
    QString body() const;
    QString shareText() const { return shareTextOf(m_news); }

    // "5 марта 2026" in local time; empty when the value is no ISO 8601 date or date-time.
    static QString newsDate(const QJsonValue &value);
    static QString shareTextOf(const QJsonObject &news);

    // Hands the share text to the share layer; notice tells whether it is on the clipboard.
    Q_INVOKABLE void share();
    QCoro::Task<void> shareTask();

Q_SIGNALS:
    void changed();
    void notice(const QString &text);

private:
    QJsonObject m_news;
};
