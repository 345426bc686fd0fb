/*
 * Limits the typed message, counts its length for the view and sends the trimmed text. A failure
 * leaves the message in place, and send() reuses its key until the trimmed text changes. A
 * LateAnswerGuard keeps a late answer from touching a closed page.
 */
#include "presentation_v4/product_sections/support_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"
#include "platform/clock.h"

#include <exception>

QString SupportScreenState::failureSentence()
{
    return QStringLiteral("Сообщение не отправлено. Текст сохранён — попробуйте ещё раз.");
}

void SupportScreenState::setMessage(const QString &value)
{
    const QString limited = value.left(maximumMessageLength);
    if (limited == m_message) {
        // The view may hold more than the limit: hand the limited text back to it.
        if (limited != value)
            Q_EMIT messageChanged();
        return;
    }
    m_message = limited;
    Q_EMIT messageChanged();
}

QString SupportScreenState::counterText() const
{
    // size() counts UTF-16 units, as the limit does, so an emoji may count as two.
    return QStringLiteral("%1 / %2").arg(m_message.size()).arg(maximumMessageLength);
}

QString SupportScreenState::sendText() const
{
    return m_sending ? QStringLiteral("Отправляем…") : QStringLiteral("Отправить");
}

QCoro::Task<void> SupportScreenState::send()
{
    const QString text = m_message.trimmed();
    if (text.isEmpty() || m_sending)
        co_return;
    // An unset m_lastText differs from any text, so the first send also makes a key and the
    // dereference below has a value. "Привет" and "Привет " trim to the same text and share one
    // key.
    if (text != m_lastText) {
        m_lastText = text;
        m_feedbackKey = QStringLiteral("feedback-") + QString::number(Clock::current().nowUs());
    }
    const QString key = *m_feedbackKey;
    m_sending = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    bool accepted = false;
    try {
        const QPointer<AuthController> auth = controller();
        const std::shared_ptr<ProductClientSet> set = clientSet();
        const QString token = co_await auth->validAccessToken();
        co_await set->product().feedback(token, text, key);
        accepted = true;
    } catch (...) {
    }
    if (!guard)
        co_return;
    m_sending = false;
    Q_EMIT changed();
    if (accepted)
        Q_EMIT sent();
    else
        Q_EMIT snack(failureSentence());
}
