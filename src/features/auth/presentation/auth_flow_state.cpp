/*
 * Holds the state behind the sign-in screens. page() follows the controller's status, and card()
 * combines that status with the local registration and recovery flags; titles, labels, links and
 * the button are derived from card(), so they change together. submit() picks one of three
 * coroutines by the card shown. They test a LateAnswerGuard after the await before they write
 * members, since the answer can come too late to matter. Work begins in start(), once there is a
 * controller and the component is complete.
 */
#include "features/auth/presentation/auth_flow_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/json_read.h"
#include "design_system/arena_theme.h"
#include "platform/app_lifecycle.h"

#include <QHash>

namespace {

const QString kEmptyEmail = QStringLiteral("Укажите почту, привязанную к аккаунту.");
const QString kBadEmail = QStringLiteral("Укажите корректный адрес электронной почты.");
const QString kNoSecureSession =
    QStringLiteral("Не удалось подготовить защищённую сессию. Перезапустите приложение и повторите попытку.");
const QString kCodeAndPassword = QStringLiteral("Введите шестизначный код и новый пароль.");
const QString kCodeRefused = QStringLiteral("Код неверен или истёк.");
const QString kWeakPassword = QStringLiteral("Пароль не соответствует требованиям безопасности.");
const QString kNoServer = QStringLiteral("Нет связи с сервером. Проверьте интернет и повторите попытку.");

constexpr int kCodeLength = 6;

} // namespace

AuthFlowState::AuthFlowState(QObject *parent) : QObject(parent) {}

AuthFlowState::~AuthFlowState() = default;

// Looks the code up in a fixed table. A code outside it gives a general sentence in production and
// the raw code elsewhere: RECOVERY_RESPONSE_INVALID, thrown by sendEmailCard(), reads "Ошибка
// тестовой среды: RECOVERY_RESPONSE_INVALID" there.
QString AuthFlowState::failureSentence(const QString &code, bool production)
{
    static const QHash<QString, QString> sentences{
        {QStringLiteral("PARENTAL_CONSENT_REQUIRED"), QStringLiteral("Детский аккаунт создаётся родителем в семейном кабинете.")},
        {QStringLiteral("IDENTIFIER_ALREADY_REGISTERED"),
         QStringLiteral("Эта почта уже зарегистрирована. Войдите или восстановите пароль.")},
        {QStringLiteral("INVALID_IDENTIFIER"), QStringLiteral("Проверьте формат электронной почты.")},
        {QStringLiteral("AUTHENTICATION_FAILED"),
         QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.")},
        {QStringLiteral("INVALID_CREDENTIALS"),
         QStringLiteral("Не удалось войти. Проверьте почту и пароль или воспользуйтесь восстановлением пароля.")},
        {QStringLiteral("INVALID_DATE_OF_BIRTH"), QStringLiteral("Проверьте дату рождения.")},
        {QStringLiteral("PASSWORD_POLICY"),
         QStringLiteral("Пароль должен содержать не менее 12 символов, строчную и заглавную буквы и цифру.")},
        {QStringLiteral("INVALID_REQUEST"),
         QStringLiteral("Проверьте заполнение всех полей. Пароль — не менее 12 символов с буквами и цифрами.")},
        {QStringLiteral("VERIFICATION_DELIVERY_FAILED"),
         QStringLiteral("Не удалось отправить письмо. Проверьте адрес и повторите попытку.")},
    };
    const auto found = sentences.constFind(code);
    if (found != sentences.constEnd())
        return *found;
    if (production)
        return QStringLiteral("Не удалось выполнить операцию. Проверьте данные и повторите позже.");
    return QStringLiteral("Ошибка тестовой среды: ") + code;
}

void AuthFlowState::setController(AuthController *controller)
{
    if (m_controller == controller)
        return;
    // Removes the old controller's connections to this object, so its later changes no longer
    // reset the cards.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    Q_EMIT controllerChanged();
    Q_EMIT pageChanged();
    start();
}

void AuthFlowState::componentComplete()
{
    m_complete = true;
    start();
}

// Called from both setController() and componentComplete(), as either can come first; the call
// that finds both conditions met does the work. A controller set later gets its changed()
// connection, but the lifecycle watch and the first restore() are not repeated.
void AuthFlowState::start()
{
    if (!m_complete || !m_controller)
        return;
    connect(m_controller, &AuthController::changed, this, &AuthFlowState::controllerNotified);
    if (m_started)
        return;
    m_started = true;
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State state) {
        if (state == AppLifecycle::State::Resumed)
            foregrounded();
    });
    runDetached(m_controller->restore());
}

// Without a controller the status is Loading, so the page shows as loading instead of flashing a
// sign-in card.
AuthStatus AuthFlowState::status() const { return m_controller ? m_controller->status() : AuthStatus::Loading; }

bool AuthFlowState::production() const
{
    return m_controller && m_controller->api().config().environment() == AppEnvironment::production;
}

void AuthFlowState::controllerNotified()
{
    const AuthStatus now = status();
    // Resets the card on the move into SignedOut, not on each notification while signed out, which
    // would throw away a registration or recovery in progress. On the first notification there is
    // no previous status, so nothing is reset. The e-mail is kept for the next sign-in, but the
    // password is not.
    if (m_previousStatus && now == AuthStatus::SignedOut && *m_previousStatus != AuthStatus::SignedOut) {
        m_registering = false;
        m_recovering = false;
        m_error.clear();
        if (!m_password.isEmpty()) {
            m_password.clear();
            Q_EMIT inputsChanged();
        }
        Q_EMIT cardChanged();
    }
    m_previousStatus = now;
    // Comes before pageChanged(), because page() reads m_introDone.
    skipIntroUnderReducedMotion();
    Q_EMIT pageChanged();
}

void AuthFlowState::skipIntroUnderReducedMotion()
{
    // A card shown in place of the intro counts as the intro skipped: it does not come later,
    // over the card, when animations are turned back on.
    if (m_reducedMotion && status() == AuthStatus::SignedOut)
        m_introDone = true;
}

// Only Offline is retried on return to the foreground; the other states do not depend on the
// network coming back.
void AuthFlowState::foregrounded()
{
    if (m_controller && status() == AuthStatus::Offline)
        runDetached(m_controller->restore());
}

void AuthFlowState::setReducedMotion(bool reducedMotion)
{
    if (m_reducedMotion == reducedMotion)
        return;
    m_reducedMotion = reducedMotion;
    skipIntroUnderReducedMotion();
    Q_EMIT pageChanged();
}

// SignedOut gives the intro until it is done or motion is reduced, then the card. Verification
// goes straight to the card, where card() picks the code form. The return after the switch covers
// a value outside the listed ones.
QString AuthFlowState::page() const
{
    switch (status()) {
    case AuthStatus::Loading: return QStringLiteral("loading");
    case AuthStatus::SignedOut:
        return !m_introDone && !m_reducedMotion ? QStringLiteral("intro") : QStringLiteral("card");
    case AuthStatus::Verification: return QStringLiteral("card");
    case AuthStatus::SignedIn: return QStringLiteral("signedIn");
    case AuthStatus::Expired: return QStringLiteral("expired");
    case AuthStatus::Suspended: return QStringLiteral("suspended");
    case AuthStatus::Offline: return QStringLiteral("offline");
    }
    return QStringLiteral("loading");
}

void AuthFlowState::markIntroDone()
{
    if (m_introDone)
        return;
    m_introDone = true;
    Q_EMIT pageChanged();
}

// Inputs.

void AuthFlowState::setEmail(const QString &value)
{
    if (m_email == value)
        return;
    m_email = value;
    Q_EMIT inputsChanged();
}

void AuthFlowState::setPassword(const QString &value)
{
    if (m_password == value)
        return;
    m_password = value;
    Q_EMIT inputsChanged();
}

// With "123456" stored, typing a seventh digit is cut back to the stored value. That is no change
// here, but the field on screen still holds seven characters, hence the extra signal.
void AuthFlowState::setCode(const QString &value)
{
    const QString limited = value.left(kCodeLength);
    if (m_code == limited) {
        if (limited != value)
            Q_EMIT inputsChanged(); // the field shows the cut text again
        return;
    }
    m_code = limited;
    Q_EMIT inputsChanged();
}

void AuthFlowState::setNewPassword(const QString &value)
{
    if (m_newPassword == value)
        return;
    m_newPassword = value;
    Q_EMIT inputsChanged();
}

// The card on screen.

AuthFlowState::Card AuthFlowState::card() const
{
    // The order decides. The controller's Verification status outranks the local flags, and within
    // recovery success comes first. The code card needs both a later stage and a challenge id;
    // without the id recovery falls back to the request card, since a code could not be sent.
    if (status() == AuthStatus::Verification)
        return Card::Verification;
    if (m_recovering && m_stage == RecoveryStage::success)
        return Card::RecoverySuccess;
    if (m_recovering && m_stage != RecoveryStage::request && m_challengeId)
        return Card::RecoveryCode;
    if (m_recovering)
        return Card::RecoveryRequest;
    if (m_registering)
        return Card::Registration;
    return Card::SignIn;
}

ApprovedAuthVariant::Variant AuthFlowState::variant() const
{
    switch (card()) {
    case Card::SignIn: return ApprovedAuthVariant::Login;
    case Card::Registration: return ApprovedAuthVariant::Registration;
    case Card::Verification: return ApprovedAuthVariant::Verification;
    case Card::RecoveryCode:
        // The error look belongs to a refused code alone; other failures on this card keep the
        // normal recovery look and show their text.
        return m_stage == RecoveryStage::invalidCode ? ApprovedAuthVariant::RecoveryError : ApprovedAuthVariant::Recovery;
    case Card::RecoveryRequest:
    case Card::RecoverySuccess: break;
    }
    return ApprovedAuthVariant::Recovery;
}

QString AuthFlowState::title() const
{
    const Card shown = card();
    if (shown == Card::SignIn)
        return QStringLiteral("Добро пожаловать");
    if (shown == Card::Registration)
        return QStringLiteral("Создать аккаунт");
    if (shown == Card::RecoveryRequest)
        return QStringLiteral("Восстановление доступа");
    if (shown == Card::RecoveryCode)
        return m_stage == RecoveryStage::invalidCode ? QStringLiteral("Код не принят") : QStringLiteral("Новый пароль");
    if (shown == Card::RecoverySuccess)
        return QStringLiteral("Пароль изменён");
    return QStringLiteral("Подтвердите почту");
}

QString AuthFlowState::subtitle() const
{
    const Card shown = card();
    if (shown == Card::SignIn)
        return QStringLiteral("Защищённый вход в Вельмору");
    if (shown == Card::Registration)
        return QStringLiteral("Ваш профиль, результаты и достижения — в одном месте.");
    if (shown == Card::RecoveryRequest)
        return QStringLiteral("Укажите почту, привязанную к аккаунту. Мы отправим шестизначный код для смены пароля.");
    if (shown == Card::RecoveryCode)
        return QStringLiteral(
            "Если аккаунт существует, письмо с шестизначным кодом уже отправлено. Проверьте также папку «Спам».");
    if (shown == Card::RecoverySuccess)
        return QStringLiteral("Все прежние сессии завершены. Войдите с новым паролем.");
    return QStringLiteral("Мы отправили шестизначный код на указанную почту");
}

QString AuthFlowState::icon() const
{
    const Card shown = card();
    if (shown == Card::SignIn)
        return {}; // the brand mark instead
    if (shown == Card::RecoveryCode)
        return m_stage == RecoveryStage::invalidCode ? QStringLiteral("error") : QStringLiteral("lock_reset");
    if (shown == Card::RecoverySuccess)
        return QStringLiteral("check_circle");
    return QStringLiteral("shield");
}

QColor AuthFlowState::accent() const
{
    return variant() == ApprovedAuthVariant::RecoveryError ? ArenaTheme::amber() : ArenaTheme::instance()->primary();
}

bool AuthFlowState::hasBack() const { return card() != Card::SignIn; }

// An empty label also means that the card has no password field; accept() relies on that.
QString AuthFlowState::passwordLabel() const
{
    const Card shown = card();
    if (shown == Card::SignIn)
        return QStringLiteral("Пароль");
    if (shown == Card::Registration || shown == Card::RecoveryCode)
        return QStringLiteral("Новый пароль");
    return {};
}

QString AuthFlowState::codeLabel() const
{
    const Card shown = card();
    if (shown == Card::RecoveryCode)
        return QStringLiteral("Код восстановления");
    if (shown == Card::Verification)
        return QStringLiteral("Код из письма");
    return {};
}

// Two busy flags are in play: m_submitting for the cards sent by sendEmailCard(), and m_saving for
// the new password. buttonEnabled() uses the same split, so the label and the disabled state
// agree.
QString AuthFlowState::buttonLabel() const
{
    const Card shown = card();
    if (shown == Card::SignIn)
        return m_submitting ? QStringLiteral("Проверяем данные…") : QStringLiteral("Войти");
    if (shown == Card::Registration)
        return m_submitting ? QStringLiteral("Проверяем данные…") : QStringLiteral("Продолжить");
    if (shown == Card::RecoveryRequest)
        return m_submitting ? QStringLiteral("Отправляем письмо…") : QStringLiteral("Отправить инструкцию");
    if (shown == Card::RecoveryCode)
        return m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить пароль");
    if (shown == Card::RecoverySuccess)
        return QStringLiteral("Перейти ко входу");
    return QStringLiteral("Подтвердить");
}

QString AuthFlowState::buttonIcon() const
{
    const Card shown = card();
    if (shown == Card::SignIn || shown == Card::RecoverySuccess)
        return QStringLiteral("login");
    if (shown == Card::Registration)
        return QStringLiteral("person_add");
    if (shown == Card::RecoveryRequest)
        return QStringLiteral("mark_email_read");
    if (shown == Card::RecoveryCode)
        return QStringLiteral("lock_reset");
    return QStringLiteral("verified");
}

bool AuthFlowState::buttonEnabled() const
{
    const Card shown = card();
    if (shown == Card::RecoveryCode)
        return !m_saving;
    if (shown == Card::RecoverySuccess || shown == Card::Verification)
        return true;
    return !m_submitting;
}

QString AuthFlowState::firstLink() const
{
    const Card shown = card();
    if (shown == Card::SignIn || shown == Card::RecoveryRequest)
        return QStringLiteral("Регистрация");
    if (shown == Card::Registration)
        return QStringLiteral("У меня уже есть аккаунт");
    if (shown == Card::RecoveryCode)
        return QStringLiteral("Запросить новый код");
    return {};
}

QString AuthFlowState::secondLink() const
{
    const Card shown = card();
    if (shown == Card::SignIn || shown == Card::Registration)
        return QStringLiteral("Забыли пароль?");
    if (shown == Card::RecoveryRequest)
        return QStringLiteral("Вернуться ко входу");
    return {};
}

bool AuthFlowState::showsEmail() const
{
    const Card shown = card();
    return shown == Card::SignIn || shown == Card::Registration || shown == Card::RecoveryRequest;
}

bool AuthFlowState::showsCode() const
{
    const Card shown = card();
    return shown == Card::RecoveryCode || shown == Card::Verification;
}

// One password field serves two stored values: the new password on the recovery code card, and
// m_password elsewhere. Keeping them apart stops the text typed for signing in from turning up as
// the new password.
QString AuthFlowState::passwordText() const
{
    return card() == Card::RecoveryCode ? m_newPassword : m_password;
}

// Picks the target by card, as passwordText() does. On a card without a password the value is
// dropped, so a late write from a disappearing field changes nothing.
void AuthFlowState::setPasswordText(const QString &value)
{
    const Card shown = card();
    if (shown == Card::RecoveryCode)
        setNewPassword(value);
    else if (shown == Card::SignIn || shown == Card::Registration)
        setPassword(value);
}

// On the request card this link reads "Регистрация". m_registering is false during recovery, so
// toggling it there does open registration.
void AuthFlowState::followFirstLink()
{
    if (card() == Card::RecoveryCode)
        requestNewCode();
    else
        toggleRegistration();
}

// Handles Enter in a field: true tells the caller to move to the next field, false means that the
// card was submitted. The e-mail moves on to the password except on the request card, where it is
// the sole field. The code moves on for recovery, but submits on the verification card, which has
// no password label.
bool AuthFlowState::accept(Field field)
{
    const bool movesOn = (field == Field::Email && card() != Card::RecoveryRequest)
                         || (field == Field::Code && !passwordLabel().isEmpty());
    if (!movesOn)
        submit();
    return movesOn;
}

// Status pages.

QString AuthFlowState::stateTitle() const
{
    switch (status()) {
    case AuthStatus::Expired: return QStringLiteral("Сессия завершена");
    case AuthStatus::Suspended: return QStringLiteral("Аккаунт приостановлен");
    case AuthStatus::Offline: return QStringLiteral("Нет подключения");
    default: return {};
    }
}

QString AuthFlowState::stateMessage() const
{
    switch (status()) {
    case AuthStatus::Expired: return QStringLiteral("Войдите снова, чтобы продолжить.");
    case AuthStatus::Suspended: return QStringLiteral("Доступ ограничен. Обратитесь в поддержку.");
    case AuthStatus::Offline: return QStringLiteral("Сессия будет проверена после восстановления сети.");
    default: return {};
    }
}

QString AuthFlowState::stateIcon() const
{
    switch (status()) {
    case AuthStatus::Expired: return QStringLiteral("lock_clock");
    case AuthStatus::Suspended: return QStringLiteral("block");
    case AuthStatus::Offline: return QStringLiteral("cloud_off");
    default: return {};
    }
}

// Suspended has no button, because stateAction() has nothing to do for it.
bool AuthFlowState::stateHasAction() const
{
    return status() == AuthStatus::Expired || status() == AuthStatus::Offline;
}

// Expired goes back to the sign-in card without a request, while Offline checks the stored session
// again. The status is read anew, so a press that arrives after it has changed acts on the current
// one.
void AuthFlowState::stateAction()
{
    if (!m_controller)
        return;
    if (status() == AuthStatus::Expired)
        m_controller->showSignedOut();
    else if (status() == AuthStatus::Offline)
        runDetached(m_controller->restore());
}

// Actions.

void AuthFlowState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT cardChanged();
}

// Registration and recovery exclude each other: switching one clears the other. The recovery stage
// may stay behind, as card() ignores it while m_recovering is false.
void AuthFlowState::toggleRegistration()
{
    m_registering = !m_registering;
    m_recovering = false;
    Q_EMIT cardChanged();
}

void AuthFlowState::toggleRecovery()
{
    m_recovering = !m_recovering;
    m_registering = false;
    // The stage and the challenge id are reset in both directions, so a new recovery starts at the
    // address form and cannot pick up the id of an earlier one.
    m_stage = RecoveryStage::request;
    m_challengeId.reset();
    m_error.clear();
    Q_EMIT cardChanged();
}

// The challenge id may stay, because the stage back at request already keeps card() off the code
// form. submit() asks for the inputs to be cleared, so the user signs in by typing the new
// password; back() keeps them.
void AuthFlowState::leaveRecovery(bool clearInputs)
{
    m_recovering = false;
    m_stage = RecoveryStage::request;
    Q_EMIT cardChanged();
    if (clearInputs && !(m_password.isEmpty() && m_newPassword.isEmpty() && m_code.isEmpty())) {
        m_password.clear();
        m_newPassword.clear();
        m_code.clear();
        Q_EMIT inputsChanged();
    }
}

void AuthFlowState::back()
{
    const Card shown = card();
    // Verification comes from the controller's status, so no local flag can leave it. The card
    // changes when the controller reports a new status.
    if (shown == Card::Verification) {
        if (m_controller)
            runDetached(m_controller->logout()); // ends the pending registration
        return;
    }
    if (shown == Card::RecoveryCode) {
        requestNewCode();
        return;
    }
    if (shown == Card::RecoverySuccess) {
        leaveRecovery(false);
        return;
    }
    if (shown == Card::SignIn)
        return;
    m_registering = false;
    m_recovering = false;
    m_stage = RecoveryStage::request;
    m_error.clear();
    Q_EMIT cardChanged();
}

void AuthFlowState::requestNewCode()
{
    // m_recovering stays set, so card() falls back to the address form with the e-mail still
    // filled in. Nothing is sent until the user submits that form.
    m_stage = RecoveryStage::request;
    m_challengeId.reset();
    m_error.clear();
    Q_EMIT cardChanged();
}

// card() is read once, so the choice matches what is on screen. The sign-in, registration and
// recovery request cards share sendEmailCard(), which tells them apart by the flags.
void AuthFlowState::submit()
{
    const Card shown = card();
    if (shown == Card::RecoveryCode)
        sendNewPassword();
    else if (shown == Card::RecoverySuccess)
        leaveRecovery(true);
    else if (shown == Card::Verification)
        sendCode();
    else
        sendEmailCard();
}

QCoro::Task<void> AuthFlowState::sendEmailCard()
{
    if (m_submitting || !m_controller)
        co_return;
    Q_EMIT releaseFocus();
    const QString identifier = m_email.trimmed();
    // The address gets only a rough check, non-empty and containing "@"; finer faults come back as
    // INVALID_IDENTIFIER and are worded by failureSentence().
    if (identifier.isEmpty()) {
        setError(kEmptyEmail);
        co_return;
    }
    if (!identifier.contains(u'@')) {
        setError(kBadEmail);
        co_return;
    }
    // Inputs, flags and environment are copied before the await: the user may edit or switch cards
    // while the request runs, and the object itself may be gone when it ends.
    const QString password = m_password; // as typed
    const bool recovery = m_recovering;
    const bool registration = m_registering;
    const bool production = this->production();
    // Set directly instead of through setError(), so that one cardChanged() announces both the
    // cleared error and the busy state.
    m_error.clear();
    m_submitting = true;
    Q_EMIT cardChanged();

    const LateAnswerGuard guard(this);
    QPointer<AuthController> controller = m_controller;
    std::optional<QString> sentence;
    try {
        if (recovery) {
            // The shared pointer keeps the API object alive through the await, even if the
            // controller goes away.
            const std::shared_ptr<AuthApi> api = controller->sharedApi();
            const QJsonObject answer = co_await api->recovery(identifier);
            const std::optional<QString> challengeId =
                JsonRead::optionalString(answer, QStringLiteral("challengeId"));
            if (guard && challengeId)
                m_challengeId = challengeId;
            // Leaves through the catch below in both cases. With the guard down the sentence is
            // then discarded; with the id missing it is shown, and the stage stays at request.
            if (!guard || !challengeId)
                throw AuthFailure(QStringLiteral("RECOVERY_RESPONSE_INVALID"));
            // Needs the id stored above: card() shows the code form only with both set.
            m_stage = RecoveryStage::codeAndPassword;
        } else if (registration) {
            co_await controller->registerAccount(identifier, password);
        } else {
            co_await controller->login(identifier, password);
        }
    } catch (const AuthFailure &failure) {
        // Uses a static function and the copied production flag, so nothing is read from this
        // object before the guard is tested.
        sentence = failureSentence(failure.code(), production);
    } catch (...) {
        sentence = kNoSecureSession;
    }
    // Covers the success paths too. After a login or registration the page itself changes through
    // controllerNotified(), not here.
    if (!guard)
        co_return;
    if (sentence)
        m_error = *sentence;
    m_submitting = false;
    Q_EMIT cardChanged();
}

QCoro::Task<void> AuthFlowState::sendNewPassword()
{
    if (m_saving || !m_controller)
        co_return;
    Q_EMIT releaseFocus();
    // setCode() caps the text at six characters, so a trimmed length of six means that there were
    // no outer spaces, and m_code can be sent as it is. " 12345" trims to five and is refused
    // here. The id is tested before it is dereferenced below.
    if (m_code.trimmed().size() != kCodeLength || m_newPassword.isEmpty() || !m_challengeId) {
        setError(kCodeAndPassword);
        co_return;
    }
    const QString challengeId = *m_challengeId;
    const QString code = m_code;
    const QString newPassword = m_newPassword;
    m_error.clear();
    m_saving = true;
    Q_EMIT cardChanged();

    const LateAnswerGuard guard(this);
    const std::shared_ptr<AuthApi> api = m_controller->sharedApi();
    // Holds the stage to move to. A refused challenge changes it to invalidCode, which switches
    // title, icon and accent; other failures empty it, so m_stage stays as it was and only the
    // error text changes.
    std::optional<RecoveryStage> stage = RecoveryStage::success;
    QString error;
    try {
        co_await api->resetPassword(challengeId, code, newPassword);
    } catch (const AuthFailure &failure) {
        if (failure.code() == QLatin1String("INVALID_OR_EXPIRED_CHALLENGE")) {
            error = kCodeRefused;
            stage = RecoveryStage::invalidCode;
        } else {
            error = kWeakPassword;
            stage.reset();
        }
    } catch (...) {
        // Whatever is not an AuthFailure is reported as a lost connection, and the inputs stay for
        // another try.
        error = kNoServer;
        stage.reset();
    }
    if (!guard)
        co_return;
    // error is empty after success, so this also clears the old text. Stage, error and busy flag
    // change together before the one cardChanged().
    m_error = error;
    if (stage)
        m_stage = *stage;
    m_saving = false;
    Q_EMIT cardChanged();
}

// Success needs no handling here: the controller's status moves the page on. A failure of whatever
// kind shows the same sentence, and the typed code stays in the field to be corrected.
QCoro::Task<void> AuthFlowState::sendCode()
{
    if (!m_controller)
        co_return;
    Q_EMIT releaseFocus();
    const LateAnswerGuard guard(this);
    QPointer<AuthController> controller = m_controller;
    bool failed = false;
    try {
        co_await controller->verify(m_code);
    } catch (...) {
        failed = true;
    }
    if (guard && failed)
        setError(kCodeRefused);
}
