/*
 * Holds what the guest types and turns one press of the button into a single coroutine. press()
 * checks the name, borrows the session and the API from the journey, restores or creates the
 * guest, enrols with that guest's token and then replaces the form by the lobby. Edits are
 * announced by inputsChanged; the progress and the outcome in m_busy and m_message go out by
 * changed.
 */
#include "features/guest/presentation/guest_enrollment_state.h"

#include "app/navigator.h"
#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/json_read.h"
#include "features/guest/application/guest_session_controller.h"
#include "features/guest/data/guest_api.h"
#include "features/guest/presentation/guest_journey_state.h"

#include <stdexcept>

GuestEnrollmentState::GuestEnrollmentState(QObject *parent) : GuestPageState(parent) {}

QString GuestEnrollmentState::sentence(Refusal refusal)
{
    switch (refusal) {
    case Refusal::NameTooShort: return QStringLiteral("Введите имя от 2 до 40 символов.");
    case Refusal::NotEnrolled: return QStringLiteral("Не удалось зарегистрироваться в турнире.");
    }
    return {};
}

// Trimming serves the check only: " A " has one character left and is refused, while the name
// itself is stored and sent untrimmed.
bool GuestEnrollmentState::nameTooShort(const QString &name) { return name.trimmed().size() < 2; }

void GuestEnrollmentState::setTournament(const QVariantMap &tournament)
{
    m_tournament = QJsonObject::fromVariantMap(tournament);
    Q_EMIT inputsChanged();
}

// Emits only on a real change, so a field bound both ways does not keep notifying itself.
void GuestEnrollmentState::setInput(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

void GuestEnrollmentState::setName(const QString &name) { setInput(m_name, name.left(nameMaximum)); }

void GuestEnrollmentState::setPromoCode(const QString &code) { setInput(m_promoCode, code); }

QString GuestEnrollmentState::nameCounter() const
{
    return QStringLiteral("%1/%2").arg(m_name.size()).arg(nameMaximum);
}

QString GuestEnrollmentState::title() const
{
    const QString title = JsonRead::string(m_tournament, QStringLiteral("title"));
    return title.isEmpty() ? QStringLiteral("Турнир") : title;
}

QString GuestEnrollmentState::buttonText() const
{
    return m_busy ? QStringLiteral("Подключаем…") : QStringLiteral("Участвовать");
}

// Ends an attempt. The message and the released button are set before the one signal, so bindings
// see both together.
void GuestEnrollmentState::refuse(Refusal refusal)
{
    m_message = sentence(refusal);
    m_busy = false;
    Q_EMIT changed();
}

void GuestEnrollmentState::join() { runDetached(press()); }

QCoro::Task<void> GuestEnrollmentState::press()
{
    if (m_busy)
        co_return;
    if (nameTooShort(m_name)) {
        refuse(Refusal::NameTooShort);
        co_return;
    }
    // Weak pointers turn null if their objects are destroyed while the coroutine waits; the shared
    // pointer keeps the API alive through its own request.
    const QPointer<GuestJourneyState> journey = m_journey;
    const QPointer<GuestSessionController> session = journey ? journey->session() : nullptr;
    const std::shared_ptr<GuestApi> api = journey ? journey->guestApi() : nullptr;
    if (!session || !api) {
        refuse(Refusal::NotEnrolled);
        co_return;
    }
    m_busy = true;
    m_message.clear();
    Q_EMIT changed();

    const LateAnswerGuard guard(this);
    // The inputs are copied before the first wait, so restoring, creating and enrolling all use
    // the values of the press even if the form is edited meanwhile.
    const QString id = JsonRead::string(m_tournament, QStringLiteral("tournamentId"));
    const QString name = m_name;
    const QString promoCode = m_promoCode;
    bool restored = false;
    try {
        restored = co_await session->restore(id);
    } catch (...) {
        // A stored guest the server no longer knows: a new one is made below.
    }
    if (!guard)
        co_return;
    try {
        // The session may go away during a wait, so it is tested before each further use; throwing
        // leads to the one catch below.
        if (!session)
            throw std::logic_error("The guest page is gone");
        if (!restored)
            co_await session->create(id, name);
        if (!session)
            throw std::logic_error("The guest page is gone");
        const QString token = co_await session->validAccessToken();
        co_await api->enroll(id, token, promoCode);
        // A form that is no longer shown must not replace the page now on top. On success m_busy
        // stays set, so another press during the change of pages does nothing.
        if (!guard || !m_shown || !journey)
            co_return;
        QQuickItem *lobby = Navigator::instance()->replace(
            QVariant::fromValue(journey->lobbyPage()),
            {{QStringLiteral("tournamentId"), id}, {QStringLiteral("journey"), QVariant::fromValue(journey.data())}});
        // No lobby item is turned into an exception, so the same catch shows the message and gives
        // the button back.
        if (!lobby)
            throw std::runtime_error("The lobby did not open");
    } catch (...) {
        if (guard)
            refuse(Refusal::NotEnrolled);
    }
}
