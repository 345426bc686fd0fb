#include "features/family/presentation/edit_child_dialog_state.h"

#include "core/async/late_answer_guard.h"
#include "core/network/request_ids.h"
#include "features/auth/application/auth_controller.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/family_status_copy.h"
#include "presentation_v4/product_sections/product_format.h"

#include <stdexcept>

EditChildDialogState::EditChildDialogState(ProductClients *clients, QString childId, const QJsonObject &profile,
                                           QObject *parent)
    : QObject(parent), m_clients(clients), m_childId(std::move(childId)),
      m_revision(profile.value(QStringLiteral("revision"))),
      m_name(ProductFormat::text(profile.value(QStringLiteral("firstName"))).left(nameLength)),
      m_surname(ProductFormat::text(profile.value(QStringLiteral("lastName"))).left(surnameLength)),
      m_nickname(ProductFormat::text(profile.value(QStringLiteral("displayName"))).left(nicknameLength)),
      m_city(ProductFormat::text(profile.value(QStringLiteral("city"))).left(cityLength))
{
}

void EditChildDialogState::setInput(QString &field, const QString &text, int maxLength)
{
    const QString kept = text.left(maxLength);
    if (field == kept)
        return;
    field = kept;
    Q_EMIT inputsChanged();
}

void EditChildDialogState::save()
{
    if (m_busy)
        return;
    const QString name = m_name.trimmed();
    const QStringList inputs{m_nickname.trimmed(), name, m_surname.trimmed(), m_city.trimmed()};
    for (const QString &input : inputs) {
        if (input.size() < 2 || name == u"Участник") {
            m_error = QStringLiteral("Укажите имя, фамилию и город ребёнка.");
            Q_EMIT changed();
            return;
        }
    }
    const QString signature = inputs.join(QChar(u'\0'));
    if (signature != m_signature || m_requestId.isEmpty()) {
        m_signature = signature;
        m_requestId = newRequestId();
    }
    m_busy = true;
    m_error.clear();
    Q_EMIT changed();
    send();
}

QCoro::Task<void> EditChildDialogState::send()
{
    const LateAnswerGuard guard(this);
    const QJsonObject changes{{QStringLiteral("requestId"), m_requestId},
                              {QStringLiteral("expectedRevision"), m_revision},
                              {QStringLiteral("displayName"), m_nickname.trimmed()},
                              {QStringLiteral("firstName"), m_name.trimmed()},
                              {QStringLiteral("lastName"), m_surname.trimmed()},
                              {QStringLiteral("city"), m_city.trimmed()}};
    QString code;
    try {
        if (!m_clients || !m_clients->controller())
            throw std::runtime_error("no session");
        const std::shared_ptr<ProductClientSet> set = m_clients->set();
        const QPointer<AuthController> controller = m_clients->controller();
        const QString token = co_await controller->validAccessToken();
        co_await set->family().updateChild(m_childId, token, changes);
        if (!guard)
            co_return;
        m_saved = true;
        Q_EMIT finished(true);
        co_return;
    } catch (...) {
        code = familyFailureCode(std::current_exception());
    }
    if (!guard)
        co_return;
    m_busy = false;
    m_error = familyStatusCopy(code);
    Q_EMIT changed();
}

void EditChildDialogState::dismissed()
{
    if (!m_saved)
        Q_EMIT finished(QVariant());
}
