/*
 * Edits a child's profile, starting from the values the server gave. Each input is cut to its
 * limit on the way in, both at construction and on later edits. save() checks the trimmed inputs,
 * fixes the request id for them and starts send(), which passes the profile's revision along with
 * the changes. The outcome reaches the dialog through the base class's succeed() or fail().
 */
#include "features/family/presentation/edit_child_dialog_state.h"

#include "core/async/late_answer_guard.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/family_session.h"
#include "features/family/presentation/family_status_copy.h"
#include "presentation_v4/product_sections/product_format.h"

#include <algorithm>

// Stored values are cut to the same limits as typed ones. The revision is kept as a raw JSON
// value, so its type is not changed by a conversion.
EditChildDialogState::EditChildDialogState(ProductClients *clients, QString childId, const QJsonObject &profile,
                                           QObject *parent)
    : FamilyFormState(clients, parent), m_childId(std::move(childId)),
      m_revision(profile.value(QStringLiteral("revision"))),
      m_name(ProductFormat::text(profile.value(QStringLiteral("firstName"))).left(nameLength)),
      m_surname(ProductFormat::text(profile.value(QStringLiteral("lastName"))).left(surnameLength)),
      m_nickname(ProductFormat::text(profile.value(QStringLiteral("displayName"))).left(nicknameLength)),
      m_city(ProductFormat::text(profile.value(QStringLiteral("city"))).left(cityLength))
{
}

void EditChildDialogState::setInput(QString &field, const QString &text, int maxLength)
{
    // Cutting comes before the comparison: with 39 characters in the name, typing one more at the
    // end gives the same kept text, and no signal is sent.
    const QString kept = text.left(maxLength);
    if (field == kept)
        return;
    field = kept;
    Q_EMIT inputsChanged();
}

void EditChildDialogState::save()
{
    if (busy())
        return;
    const QString name = m_name.trimmed();
    const QStringList inputs{m_nickname.trimmed(), name, m_surname.trimmed(), m_city.trimmed()};
    // All four inputs must have at least two characters after trimming, the nickname included. The
    // name is held apart because it alone is also compared with a refused word below.
    const bool tooShort = std::any_of(inputs.cbegin(), inputs.cend(), [](const QString &input) { return input.size() < 2; });
    if (tooShort || name == u"Участник") {
        refuse(QStringLiteral("Укажите имя, фамилию и город ребёнка."));
        return;
    }
    // Uses the trimmed texts, as send() does, so spaces at the ends do not lead to a new request
    // id.
    requestIdFor(inputs);
    begin();
    send();
}

QCoro::Task<void> EditChildDialogState::send()
{
    const LateAnswerGuard guard(this);
    // Built before the first wait, so the request carries the inputs as they were when save() ran.
    const QJsonObject changes{{QStringLiteral("requestId"), requestId()},
                              {QStringLiteral("expectedRevision"), m_revision},
                              {QStringLiteral("displayName"), m_nickname.trimmed()},
                              {QStringLiteral("firstName"), m_name.trimmed()},
                              {QStringLiteral("lastName"), m_surname.trimmed()},
                              {QStringLiteral("city"), m_city.trimmed()}};
    QString code;
    try {
        const FamilySession session = co_await familySession(clients());
        co_await session.family().updateChild(m_childId, session.token, changes);
        if (guard)
            succeed(true);
        co_return;
    } catch (...) {
        // The exception is turned into a code inside the handler, where it is still current; the
        // form is told only after the guard check.
        code = familyFailureCode(std::current_exception());
    }
    if (guard)
        fail(familyStatusCopy(code));
}
