/*
 * Collects the inputs of a new child account, checks them and asks the server to create it.
 * submit() validates first, then fixes the request id, marks the form as started and runs
 * create(), which reads that id. The birth date takes a separate way in, from the popup through
 * pickBirthDate(), and is kept as text. Both coroutines check a guard after waiting, before they
 * touch the state again.
 */
#include "features/family/presentation/create_child_dialog_state.h"

#include "core/async/late_answer_guard.h"
#include "design_system/popup_answer.h"
#include "features/family/data/family_api.h"
#include "features/family/data/family_failure.h"
#include "features/family/presentation/family_session.h"
#include "features/family/presentation/family_status_copy.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Built outside the coroutine: GCC 12 cannot take QStringLiteral in a braced list there.
QVariantMap pickerProperties(const QDate &start)
{
    return {{QStringLiteral("title"), QStringLiteral("Дата рождения ребёнка")},
            {QStringLiteral("firstDate"), QStringLiteral("1900-01-01")},
            {QStringLiteral("lastDate"), CreateChildDialogState::birthDateText(QDate::currentDate())},
            {QStringLiteral("initialDate"), CreateChildDialogState::birthDateText(start)}};
}

} // namespace

// The base starts with null clients; create() asks for clients() only when a submission runs, so
// they have to be set by then.
CreateChildDialogState::CreateChildDialogState(QObject *parent) : FamilyFormState(nullptr, parent) {}

void CreateChildDialogState::setInput(QString &field, const QString &text)
{
    // Writing the same text back emits nothing, which stops a two-way binding from looping.
    if (field == text)
        return;
    field = text;
    Q_EMIT inputsChanged();
}

QDate CreateChildDialogState::pickerStart() const
{
    // The first of January ten years back: on any day of 2030 the picker opens at 2020-01-01.
    return QDate(QDate::currentDate().year() - 10, 1, 1);
}

QString CreateChildDialogState::birthDateText(const QDate &date)
{
    // An invalid date becomes an empty string, which validationError() later reports as a date not
    // chosen.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void CreateChildDialogState::pickBirthDate(const QDate &date)
{
    if (date.isValid())
        setInput(m_birthDate, birthDateText(date));
}

// Checks run in a fixed order and the first broken rule wins, so an empty form complains about the
// name alone. Lengths of name and city are taken after trimming, as create() sends them trimmed.
QString CreateChildDialogState::validationError(const QString &name, const QString &city, const QString &email,
                                                const QString &password, const QString &birthDate)
{
    static const QRegularExpression emailRule(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    static const QRegularExpression small(QStringLiteral("[a-zа-я]"));
    static const QRegularExpression capital(QStringLiteral("[A-ZА-Я]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const QString trimmedName = name.trimmed();
    // This one name is refused even though it is long enough; the comparison is exact and
    // case-sensitive.
    if (trimmedName.size() < 2 || trimmedName == u"Участник")
        return QStringLiteral("Укажите имя ребёнка.");
    if (city.trimmed().size() < 2)
        return QStringLiteral("Укажите город ребёнка.");
    if (!emailRule.match(email.trimmed()).hasMatch())
        return QStringLiteral("Для входа ребёнка укажите адрес электронной почты, не телефон.");
    // The password is not trimmed, here or in create(), so spaces at its ends count towards the
    // twelve characters and are sent.
    if (password.size() < 12 || !small.match(password).hasMatch() || !capital.match(password).hasMatch()
        || !digit.match(password).hasMatch())
        return QStringLiteral("Пароль: от 12 символов, строчные и заглавные буквы, цифра.");
    // Parsing also rejects days that do not exist, such as 2015-02-30.
    if (!QDate::fromString(birthDate, QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("Выберите дату рождения ребёнка.");
    return {};
}

void CreateChildDialogState::openBirthDatePicker(QQuickItem *context)
{
    if (!busy())
        pickWithPicker(context);
}

QCoro::Task<void> CreateChildDialogState::pickWithPicker(QQuickItem *context)
{
    const LateAnswerGuard guard(this);
    const QVariant chosen = co_await showPopupForAnswer(
        context, QUrl(QStringLiteral("qrc:/Velmora/presentation_v4/product_sections/R4BirthDatePicker.qml")),
        pickerProperties(pickerStart()));
    // The state may be gone by the time the popup answers, so the guard is tested before any
    // member is used. An answer without a value leaves the date alone.
    if (guard && chosen.isValid())
        pickBirthDate(QDate::fromString(chosen.toString(), QStringLiteral("yyyy-MM-dd")));
}

void CreateChildDialogState::submit()
{
    if (busy())
        return;
    const QString refusal = validationError(m_name, m_city, m_email, m_password, m_birthDate);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The id is tied to the trimmed values, the same ones create() sends. Adding a space after the
    // city therefore does not count as a change, and a retry keeps its id.
    requestIdFor({m_name.trimmed(), m_city.trimmed(), m_email.trimmed(), m_password, m_birthDate});
    // A QCoro task runs at once up to its first suspension, so begin() has to come before create()
    // for an early failure to follow it.
    begin();
    create();
}

QCoro::Task<void> CreateChildDialogState::create()
{
    const LateAnswerGuard guard(this);
    // The whole request is copied before the first co_await. Edits made while the server works do
    // not alter what is sent.
    NewChildAccount child;
    child.displayName = m_name.trimmed();
    child.identifier = m_email.trimmed();
    child.password = m_password;
    child.dateOfBirth = m_birthDate;
    child.city = m_city.trimmed();
    child.requestId = requestId();
    QString error;
    try {
        const FamilySession session = co_await familySession(clients());
        const QJsonObject answer = co_await session.family().createChild(session.token, child);
        if (!guard)
            co_return;
        // The password is dropped only on success. After a failure the inputs stay, so the parent
        // can retry without typing them again.
        m_password.clear();
        forgetSignature();
        Q_EMIT inputsChanged();
        const QString childId = ProductFormat::text(answer.value(QStringLiteral("childId")));
        // Answered first: the dialog closes on created, and closing answers nothing more.
        succeed(childId);
        Q_EMIT created(childId);
        co_return;
    } catch (const FamilyFailure &failure) {
        // A failure with a code gets its own sentence; other standard exceptions share the
        // connection message below. The text is only stored here and shown after the guard check.
        error = familyStatusCopy(failure.code());
    } catch (const std::exception &) {
        error = QStringLiteral("Не удалось связаться с сервером. Попробуйте ещё раз.");
    }
    if (guard)
        fail(error);
}
