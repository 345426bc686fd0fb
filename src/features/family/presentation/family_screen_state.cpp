/*
 * Drives the family cabinet: LoadState runs loadChildren, and its loaded signal brings the answer
 * to takeAnswer, which fills the child list and the creation permission. Opening a child and
 * creating one are coroutines that wait for a page or a dialog and then reload the list. Loading
 * starts only after clients are set, since the request needs their session.
 */
#include "features/family/presentation/family_screen_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "design_system/popup_host.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/family_session.h"
#include "features/family/presentation/create_child_dialog_state.h"
#include "features/family/presentation/family_status_copy.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QQuickItem>

namespace {

const QUrl createDialogUrl(QStringLiteral("qrc:/Velmora/features/family/presentation/CreateChildDialog.qml"));

QVariantMap childPage(ProductClients *clients, const QString &childId)
{
    return {{QStringLiteral("clients"), QVariant::fromValue(clients)}, {QStringLiteral("childId"), childId}};
}

} // namespace

// Whatever exception the load throws, a missing session included, the page shows the same
// sentence.
FamilyScreenState::FamilyScreenState(QObject *parent)
    : ProductPageState(parent),
      m_load(new LoadState([this] { return loadChildren(); },
                           [](std::exception_ptr) { return QStringLiteral("Проверьте соединение и повторите загрузку."); },
                           this))
{
    connect(m_load, &LoadState::loaded, this, &FamilyScreenState::takeAnswer);
    connect(m_load, &LoadState::changed, this, &FamilyScreenState::changed);
    // The first load once the page has handed over its clients.
    connect(this, &ProductPageState::clientsChanged, this, [this] {
        // Only an idle load starts here, so clients replaced after the first load do not trigger
        // another one.
        if (clients() && m_load->status() == LoadState::Status::Idle)
            m_load->reload();
    });
}

QCoro::Task<QVariant> FamilyScreenState::loadChildren()
{
    // The session lives in the coroutine frame and keeps the client set alive until the children
    // request has answered.
    const FamilySession session = co_await familySession(clients());
    co_return QVariant(co_await session.family().children(session.token));
}

void FamilyScreenState::takeAnswer()
{
    const QJsonObject answer = m_load->value().toJsonObject();
    m_children.setAnswer(answer);
    const QJsonObject context = JsonRead::object(answer, QStringLiteral("context"));
    m_canCreate = JsonRead::isTrue(context, QStringLiteral("canCreate"));
    const QJsonValue reason = context.value(QStringLiteral("reason"));
    // An absent reason reads as "null", which gives the general sentence.
    m_reasonText = m_canCreate ? QString()
                               : familyStatusCopy(reason.isUndefined() || reason.isNull() ? QStringLiteral("null")
                                                                                           : ProductFormat::text(reason));
    // Sent after the list, the permission and the reason are all in place, so bindings read one
    // consistent answer.
    Q_EMIT changed();
}

void FamilyScreenState::open(int row)
{
    const QString childId = m_children.childId(row);
    if (!childId.isEmpty())
        openChild(childId);
}

QCoro::Task<void> FamilyScreenState::openChild(QString childId)
{
    // The page may stay open for long and this state may be gone when it closes, so the guard is
    // tested before m_load is touched.
    const LateAnswerGuard guard(this);
    co_await Navigator::instance()->pushForResult(QVariant::fromValue(Navigator::Page::FamilyChildScreen),
                                                  childPage(clients(), childId));
    if (guard)
        m_load->reload();
}

void FamilyScreenState::create()
{
    // QML can call this at any time, so the permission is tested here as well as shown by the
    // property.
    if (m_canCreate)
        createChild();
}

QCoro::Task<void> FamilyScreenState::createChild()
{
    // The popup needs a visual item to belong to; when the parent is not a QQuickItem, nothing
    // opens.
    auto *page = qobject_cast<QQuickItem *>(parent());
    if (!page || !clients())
        co_return;
    const LateAnswerGuard guard(this);
    auto *dialog = new CreateChildDialogState;
    dialog->setProperty("clients", QVariant::fromValue(clients()));
    const QVariant childId = co_await showPopup(page, createDialogUrl, QStringLiteral("dialogState"), dialog);
    // No usable id means no child to show, so neither the reload nor the child's page follows.
    if (!guard || !childId.isValid() || childId.toString().isEmpty())
        co_return;
    // The reload is not awaited, so the new child's page opens without waiting for the list.
    // openChild reloads once more when that page closes.
    m_load->reload();
    co_await openChild(childId.toString());
}
