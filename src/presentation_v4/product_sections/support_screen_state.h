#pragma once

#include "presentation_v4/product_sections/product_page_state.h"

#include <optional>

#include <QCoro/QCoroTask>

// "Обратная связь": one free-text message to support. A repeated send of the same trimmed text
// carries the same idempotency key, so the server recognises a retry; a changed text gets a new one.
class SupportScreenState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(int maximumLength READ maximumLength CONSTANT)
    Q_PROPERTY(QString counterText READ counterText NOTIFY messageChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString sendText READ sendText NOTIFY changed)
public:
    static constexpr int maximumMessageLength = 4000;

    explicit SupportScreenState(QObject *parent = nullptr) : ProductPageState(parent) {}

    static QString failureSentence();

    QString message() const { return m_message; }
    // Takes at most maximumLength characters.
    void setMessage(const QString &value);
    int maximumLength() const { return maximumMessageLength; }
    QString counterText() const;
    bool sending() const { return m_sending; }
    QString sendText() const;
    const std::optional<QString> &feedbackKey() const { return m_feedbackKey; }

    // Never fails; a success asks the page to close, a failure is the snack bar.
    QCoro::Task<void> send();
    Q_INVOKABLE void startSend() { send(); }

Q_SIGNALS:
    void messageChanged();
    void changed();
    // The server accepted the message: the page closes.
    void sent();

private:
    QString m_message;
    bool m_sending = false;
    std::optional<QString> m_lastText;
    std::optional<QString> m_feedbackKey;
};
