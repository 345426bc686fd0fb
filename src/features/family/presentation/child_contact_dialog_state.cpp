#include "features/family/presentation/child_contact_dialog_state.h"

#include "core/async/late_answer_guard.h"
#include "features/auth/application/auth_controller.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/family_status_copy.h"

#include <QRegularExpression>

#include <stdexcept>

ChildContactDialogState::ChildContactDialogState(ProductClients *clients, QString childId, QString challengeId,
                                                 QObject *parent)
    : QObject(parent), m_clients(clients), m_childId(std::move(childId)), m_challengeId(std::move(challengeId))
{
}

void ChildContactDialogState::setCode(const QString &code)
{
    const QString kept = code.left(codeLength);
    if (kept == m_code)
        return;
    m_code = kept;
    Q_EMIT inputsChanged();
}

bool ChildContactDialogState::codeIsValid(const QString &code)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    return sixDigits.match(code.trimmed()).hasMatch();
}

void ChildContactDialogState::confirm()
{
    if (m_busy)
        return;
    if (!codeIsValid(m_code)) {
        m_error = QStringLiteral("Введите 6 цифр из письма.");
        Q_EMIT changed();
        return;
    }
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    send(m_code.trimmed());
}

QCoro::Task<void> ChildContactDialogState::send(QString code)
{
    const LateAnswerGuard guard(this);
    QString failure;
    try {
        if (!m_clients || !m_clients->controller())
            throw std::runtime_error("no session");
        const std::shared_ptr<ProductClientSet> set = m_clients->set();
        const QPointer<AuthController> controller = m_clients->controller();
        const QString token = co_await controller->validAccessToken();
        co_await set->family().confirmContact(m_childId, token, m_challengeId, code);
        if (!guard)
            co_return;
        m_confirmed = true;
        Q_EMIT finished(true);
        co_return;
    } catch (...) {
        failure = familyFailureCode(std::current_exception());
    }
    if (!guard)
        co_return;
    m_busy = false;
    m_error = familyStatusCopy(failure);
    Q_EMIT changed();
}

void ChildContactDialogState::dismissed()
{
    if (!m_confirmed)
        Q_EMIT finished(QVariant());
}
