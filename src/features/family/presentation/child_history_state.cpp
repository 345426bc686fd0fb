#include "features/family/presentation/child_history_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/auth/application/auth_controller.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QJsonArray>

ChildHistoryState::ChildHistoryState(QObject *parent)
    : ProductPageState(parent),
      m_load(new LoadState([this] { return loadHistory(); },
                           [](std::exception_ptr) { return QStringLiteral("Проверьте разрешения и подключение."); }, this))
{
    connect(m_load, &LoadState::loaded, this, [this] {
        m_rows.clear();
        for (const QJsonObject &entry : JsonRead::objects(m_load->value().toJsonArray())) {
            m_rows.append(QVariantMap{{QStringLiteral("title"), ProductFormat::text(entry.value(QStringLiteral("tournamentTitle")))},
                                      {QStringLiteral("place"),
                                       QStringLiteral("Место: ") + ProductFormat::text(entry.value(QStringLiteral("place")))}});
        }
        Q_EMIT changed();
    });
    connect(m_load, &LoadState::changed, this, &ChildHistoryState::changed);
    auto start = [this] {
        if (clients() && !m_childId.isEmpty() && m_load->status() == LoadState::Status::Idle)
            m_load->reload();
    };
    connect(this, &ProductPageState::clientsChanged, this, start);
    connect(this, &ChildHistoryState::childIdChanged, this, start);
}

void ChildHistoryState::setChildId(const QString &childId)
{
    if (childId == m_childId)
        return;
    m_childId = childId;
    Q_EMIT childIdChanged();
}

QCoro::Task<QVariant> ChildHistoryState::loadHistory()
{
    const QPointer<AuthController> auth = controller();
    const std::shared_ptr<ProductClientSet> set = clientSet();
    const QString childId = m_childId;
    const QString token = co_await auth->validAccessToken();
    co_return QVariant(co_await set->family().history(childId, token));
}
