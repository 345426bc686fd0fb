/*
 * Takes the code typed for a child's contact challenge and confirms it with the server. confirm
 * checks the input and marks the form busy, then send runs the request and ends in succeed or
 * fail.
 */
#include "features/family/presentation/child_contact_dialog_state.h"

#include "core/async/late_answer_guard.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/family_session.h"
#include "features/family/presentation/family_status_copy.h"

#include <QRegularExpression>

ChildContactDialogState::ChildContactDialogState(ProductClients *clients, QString childId, QString challengeId,
                                                 QObject *parent)
    : FamilyFormState(clients, parent), m_childId(std::move(childId)), m_challengeId(std::move(challengeId))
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
    // [0-9] admits ASCII digits only. Surrounding spaces are trimmed first, so " 123456" passes,
    // and confirm trims again before sending.
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    return sixDigits.match(code.trimmed()).hasMatch();
}

void ChildContactDialogState::confirm()
{
    if (busy())
        return;
    if (!codeIsValid(m_code)) {
        refuse(QStringLiteral("Введите 6 цифр из письма."));
        return;
    }
    // Must precede send, so that the busy check above drops a second press. The returned task is
    // not awaited, which is why send catches every request failure itself.
    begin();
    send(m_code.trimmed());
}

QCoro::Task<void> ChildContactDialogState::send(QString code)
{
    const LateAnswerGuard guard(this);
    QString failure;
    try {
        const FamilySession session = co_await familySession(clients());
        co_await session.family().confirmContact(m_childId, session.token, m_challengeId, code);
        if (guard)
            succeed(true);
        co_return;
    } catch (...) {
        // std::current_exception is null outside the handler, so the code is extracted here and
        // shown below.
        failure = familyFailureCode(std::current_exception());
    }
    if (guard)
        fail(familyStatusCopy(failure));
}
