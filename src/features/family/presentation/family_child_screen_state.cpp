/*
 * Shows one child's overview to a parent and runs the parent's actions on it. The loaded JSON
 * object is the single source for most texts and checks, which are computed anew on each read and
 * announced together by changed. Actions are split in two: a plain method tests whether the action
 * may start, and a coroutine then opens a dialog or page or sends a request. After waiting, a
 * coroutine checks its guard before using the state, and most of them end with a reload so the
 * page shows what the server now holds. m_busy keeps the e-mail confirmation and unlinking from
 * overlapping.
 */
#include "features/family/presentation/family_child_screen_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/format/iso_date_time.h"
#include "core/format/json_read.h"
#include "design_system/popup_answer.h"
#include "design_system/popup_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/billing/presentation/billing_client.h"
#include "features/family/data/family_api.h"
#include "features/family/presentation/child_contact_dialog_state.h"
#include "features/family/presentation/edit_child_dialog_state.h"
#include "features/family/presentation/family_status_copy.h"
#include "features/ratings/presentation/league_badge.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QQuickItem>

namespace {

QUrl familyFile(const char *name) { return QUrl(QStringLiteral("qrc:/Velmora/features/family/presentation/") + QLatin1String(name)); }

// The fallback covers a missing key as well as an empty text, and is decoded as UTF-8 because the
// callers pass Cyrillic literals.
QString textOr(const QJsonObject &object, const char *key, const char *fallback)
{
    const QString text = ProductFormat::text(object.value(QLatin1String(key)));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Builds one requirement row. Both texts are passed in and the row carries only the one that fits,
// so the page needs no choice of its own.
QVariantMap check(const QString &title, bool met, const QString &metText, const QString &unmetText)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("met"), met}, {QStringLiteral("text"), met ? metText : unmetText}};
}

QVariantMap unlinkQuestion()
{
    return {{QStringLiteral("title"), QStringLiteral("Отключить семейную связь?")},
            {QStringLiteral("message"),
             QStringLiteral("Вы потеряете доступ к анкете, оплате и истории ребёнка. Ваши разрешения перестанут действовать. "
                            "Аккаунт, результаты и оплаченный срок не удаляются. Разрешение другого родителя, если оно "
                            "есть, сохраняется.")}};
}

QVariantMap gateProperties(AuthController *controller, const QString &childId, const QString &childName)
{
    return {{QStringLiteral("controller"), QVariant::fromValue(controller)},
            {QStringLiteral("childId"), childId},
            {QStringLiteral("childName"), childName}};
}

QCoro::Task<QVariant> fetchOverview(FamilySession session, QString childId)
{
    co_return QVariant(co_await session.family().overview(childId, session.token));
}

} // namespace

FamilyChildScreenState::FamilyChildScreenState(QObject *parent)
    : FamilyChildPageState(fetchOverview,
                           [](std::exception_ptr failure) { return familyStatusCopy(familyFailureCode(failure)); }, parent)
{
    // The getters read straight from the load, so each of its changes has to be passed on or the
    // bindings would keep old values.
    connect(load(), &LoadState::changed, this, &FamilyChildScreenState::changed);
}

// If the load holds no object, this gives an empty one, so the getters can be read before the
// first answer and then use their fallbacks.
QJsonObject FamilyChildScreenState::overview() const { return load()->value().toJsonObject(); }

QString FamilyChildScreenState::failureText() const { return load()->errorText(); }

QString FamilyChildScreenState::displayName() const { return ProductFormat::text(overview().value(QStringLiteral("displayName"))); }

QStringList FamilyChildScreenState::profileLines() const
{
    const QJsonObject child = overview();
    const QJsonValue league = child.value(QStringLiteral("league"));
    // The league is named only when the server sends an object for it; null or a missing key gives
    // the last sentence instead.
    return {QStringLiteral("Имя: ") + textOr(child, "firstName", "не указано"),
            QStringLiteral("Фамилия: ") + textOr(child, "lastName", "не указана"),
            QStringLiteral("Никнейм: ") + textOr(child, "displayName", "не указан"),
            QStringLiteral("Город: ") + textOr(child, "city", "не указан"),
            QStringLiteral("Дата рождения: ") + textOr(child, "dateOfBirth", "не указана"),
            league.isObject() ? publicLeagueName(league.toObject().value(QStringLiteral("leagueCode")).toVariant())
                              : QStringLiteral("Лига пока не определена")};
}

QVariantMap FamilyChildScreenState::profileCheck() const
{
    return check(QStringLiteral("Анкета"), JsonRead::isTrue(overview(), QStringLiteral("profileComplete")),
                 QStringLiteral("Заполнена"), QStringLiteral("Укажите имя, город и дату рождения"));
}

bool FamilyChildScreenState::contactVerified() const { return JsonRead::isTrue(overview(), QStringLiteral("contactVerified")); }

QVariantMap FamilyChildScreenState::contactCheck() const
{
    return check(QStringLiteral("Почта для входа"), contactVerified(),
                 QStringLiteral("Подтверждена · ") + ProductFormat::text(overview().value(QStringLiteral("contactHint"))),
                 QStringLiteral("Подтвердите адрес кодом из письма"));
}

QVariantMap FamilyChildScreenState::permissionCheck() const
{
    const QJsonObject permission = JsonRead::object(overview(), QStringLiteral("permission"));
    return check(QStringLiteral("Разрешение родителя"), JsonRead::isTrue(permission, QStringLiteral("participationAllowed")),
                 QStringLiteral("Есть действующее разрешение"), QStringLiteral("Участие пока не разрешено"));
}

QVariantMap FamilyChildScreenState::statusCheck() const
{
    // Only the exact text ACTIVE counts as met; any other status gives the restricted text.
    return check(QStringLiteral("Состояние аккаунта"), overview().value(QStringLiteral("status")) == QLatin1String("ACTIVE"),
                 QStringLiteral("Активен"), QStringLiteral("Участие ограничено администратором"));
}

QString FamilyChildScreenState::contactActionText() const
{
    return m_busy ? QStringLiteral("Отправляем…") : QStringLiteral("Подтвердить почту ребёнка");
}

bool FamilyChildScreenState::subscriptionShown() const
{
    // Depends on the clients' configuration and not on the overview, which is why its property is
    // announced by clientsChanged.
    return clients() && clients()->set()->config.liveBillingPilotEnabled();
}

bool FamilyChildScreenState::billingVisible() const { return JsonRead::isTrue(overview(), QStringLiteral("billingVisible")); }

QString FamilyChildScreenState::subscriptionLine() const
{
    // The permission is tested before the subscription is looked at, so a parent without it is not
    // told whether one exists.
    if (!billingVisible())
        return QStringLiteral("Нет разрешения на просмотр абонемента");
    const QJsonValue subscription = overview().value(QStringLiteral("subscription"));
    return subscription.isObject() ? subscriptionText(subscription.toObject()) : QStringLiteral("Абонемент не оформлен");
}

QString FamilyChildScreenState::recipientLine() const
{
    return QStringLiteral("Получатель: ") + displayName()
           + QStringLiteral(". Ваш абонемент и абонементы других детей сюда не переносятся.");
}

QString FamilyChildScreenState::accessLine() const
{
    return JsonRead::isTrue(overview(), QStringLiteral("tournamentAccess"))
               ? QStringLiteral("Сервер подтверждает действующий доступ. Остальные условия зависят от турнира.")
               : QStringLiteral("Действующий доступ к турнирам по абонементу пока не подтверждён.");
}

QString FamilyChildScreenState::subscriptionText(const QJsonObject &subscription)
{
    const QString state = ProductFormat::text(subscription.value(QStringLiteral("state")));
    // An unknown or missing state still gets a neutral word, so a new server value does not leave
    // the line empty.
    QString text = state == u"ACTIVE"                 ? QStringLiteral("Активен")
                   : state == u"CANCEL_AT_PERIOD_END" ? QStringLiteral("Действует до конца срока")
                   : state == u"EXPIRED"              ? QStringLiteral("Срок закончился")
                   : state == u"GRACE_PERIOD"         ? QStringLiteral("Льготный период")
                                                      : QStringLiteral("Статус уточняется");
    const QString until = ProductFormat::text(subscription.value(QStringLiteral("validUntil")));
    // The calendar day as written, so that a UTC time is not moved into another zone.
    if (IsoDateTime::parseUs(until)) {
        // Takes the first ten characters and prints day and month without leading zeros:
        // "2027-11-09T23:30:00Z" gives "2027-11-09" and then " · до 9.11.2027". A text that is not
        // a date-time adds nothing, and the state's word stands alone.
        const QDate day = QDate::fromString(until.left(10), Qt::ISODate);
        if (day.isValid())
            text += QStringLiteral(" · до %1.%2.%3").arg(day.day()).arg(day.month()).arg(day.year());
    }
    return text;
}

// The item inside the page that holds this state: the popups' context.
QQuickItem *FamilyChildScreenState::page() const { return qobject_cast<QQuickItem *>(parent()); }

// Whether the page at the top of the stack is the item or holds it.
bool FamilyChildScreenState::isTopPage(QQuickItem *item) const
{
    // Without a stack or a current page the answer is false, and callers then leave the navigation
    // alone.
    QQuickItem *stack = Navigator::instance()->stack();
    QQuickItem *top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    // Climbs from the item through its visual parents until it meets the top page. A null item
    // ends the loop at once.
    for (QQuickItem *at = item; top && at; at = at->parentItem()) {
        if (at == top)
            return true;
    }
    return false;
}

void FamilyChildScreenState::setBusy(bool busy)
{
    // changed makes the page read all its properties again, so it is sent only on a real switch.
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void FamilyChildScreenState::showFailure(std::exception_ptr failure)
{
    Q_EMIT snack(familyStatusCopy(familyFailureCode(failure)));
}

void FamilyChildScreenState::reload() { load()->reload(); }

void FamilyChildScreenState::edit()
{
    // The dialog is filled from the loaded overview, revision included, so there is nothing to
    // edit until a value has arrived.
    if (!m_busy && load()->hasValue())
        editProfile();
}

QCoro::Task<void> FamilyChildScreenState::editProfile()
{
    // The page is needed as the popup's context and the clients for the dialog's own request.
    if (!page() || !clients())
        co_return;
    const LateAnswerGuard guard(this);
    auto *dialog = new EditChildDialogState(clients(), childId(), overview());
    // Waits until the dialog closes. Its result is not looked at, so the page reloads after a
    // cancel as well as after a save.
    co_await showPopup(page(), familyFile("EditChildDialog.qml"), QStringLiteral("dialogState"), dialog);
    if (guard)
        reload();
}

void FamilyChildScreenState::confirmContact()
{
    if (m_busy)
        return;
    // Set before the coroutine starts, so that a second tap is turned away by the check above.
    setBusy(true);
    contact();
}

QCoro::Task<void> FamilyChildScreenState::contact()
{
    const LateAnswerGuard guard(this);
    // The exception is carried out of the try block, so that success and failure share one guard
    // check and one release of m_busy.
    std::exception_ptr failure;
    try {
        // Copied once: the request and the dialog then speak of the same child even if the page's
        // id changes during the wait.
        const QString child = childId();
        const FamilySession session = co_await familySession(clients());
        const QJsonObject started = co_await session.family().startContact(child, session.token);
        if (!guard)
            co_return;
        // An address that the server already reports as verified needs no code, so the dialog is
        // skipped and the reload shows the new state.
        if (!JsonRead::isTrue(started, QStringLiteral("verified")) && page()) {
            auto *dialog = new ChildContactDialogState(clients(), child,
                                                       ProductFormat::text(started.value(QStringLiteral("challengeId"))));
            // m_busy stays set for as long as the dialog is open, which also blocks editing, the
            // documents and unlinking.
            co_await showPopup(page(), familyFile("ChildContactDialog.qml"), QStringLiteral("dialogState"), dialog);
            if (!guard)
                co_return;
        }
        reload();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        showFailure(failure);
    // Reached after success and failure alike while the state is alive; without it the actions
    // would stay blocked.
    setBusy(false);
}

void FamilyChildScreenState::openDocuments()
{
    if (!m_busy && clients())
        documents();
}

QCoro::Task<void> FamilyChildScreenState::documents()
{
    const LateAnswerGuard guard(this);
    // The task pushes the gate before it first waits, so the gate is the top page here.
    QCoro::Task<QVariant> closed = Navigator::instance()->pushForResult(
        QVariant::fromValue(Navigator::Page::RequiredLegalGate),
        gateProperties(clients()->controller(), childId(), displayName()));
    QQuickItem *stack = Navigator::instance()->stack();
    // Kept in a QPointer, which becomes null if the gate is destroyed, so closeDocuments() cannot
    // reach a dead item.
    m_documents = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
    if (m_documents) {
        // The gate is known here only as a QQuickItem, so its signals are connected by name at run
        // time. That form needs closeDocuments() to be declared as a slot.
        connect(m_documents, SIGNAL(accepted()), this, SLOT(closeDocuments()));
        connect(m_documents, SIGNAL(exit()), this, SLOT(closeDocuments()));
    }
    // The page was pushed earlier and is awaited only now, so that the two signals are connected
    // before the wait begins.
    co_await std::move(closed);
    if (guard)
        reload();
}

void FamilyChildScreenState::closeDocuments()
{
    // Pops only while the gate is on top. A second signal, or one that comes when another page
    // covers the gate, does not close the wrong page.
    if (isTopPage(m_documents))
        Navigator::instance()->pop();
}

void FamilyChildScreenState::openSubscription()
{
    // Both conditions are tested again here, so a call from the page cannot open the subscription
    // when its card should not offer it.
    if (subscriptionShown() && billingVisible())
        subscription();
}

QCoro::Task<void> FamilyChildScreenState::subscription()
{
    const LateAnswerGuard guard(this);
    if (!clients())
        co_return;
    // The child's id and name are passed along, so the page opened is for this child and not for
    // the parent's own subscription.
    co_await openLiveSubscription(clients()->controller(), clients()->set()->config, childId(), displayName());
    if (guard)
        reload();
}

void FamilyChildScreenState::unlink() { unlinkChild(); }

QCoro::Task<void> FamilyChildScreenState::unlinkChild()
{
    if (!page())
        co_return;
    const LateAnswerGuard guard(this);
    const QVariant answer = co_await showPopupForAnswer(page(), familyFile("UnlinkChildDialog.qml"), unlinkQuestion());
    // A popup closed without an answer gives a variant that converts to false, so it counts as a
    // refusal. m_busy is tested after the question because an e-mail confirmation may have started
    // while it was open.
    if (!guard || answer.toBool() != true || m_busy)
        co_return;
    setBusy(true);
    std::exception_ptr failure;
    try {
        const QString child = childId();
        const FamilySession session = co_await familySession(clients());
        co_await session.family().unlink(child, session.token);
        // The page leaves only if it is still on top; if another page has been opened over it,
        // that page is not popped by mistake.
        if (guard && isTopPage(page()))
            Navigator::instance()->pop();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Reached only after a failure, as success returns from inside the try block. The page stays,
    // shows the reason and accepts actions again.
    showFailure(failure);
    setBusy(false);
}
