#include "features/auth/presentation/auth_flow_state.h"

#include "core/format/json_read.h"
#include "platform/app_lifecycle.h"

#include <QHash>

namespace {

const QColor kMint(0xFF9BF5D0); // the theme's mint
const QColor kAmber(0xFFE8B873);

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
    m_controller->restoreSession();
}

AuthStatus AuthFlowState::status() const { return m_controller ? m_controller->status() : AuthStatus::Loading; }

bool AuthFlowState::production() const
{
    return m_controller && m_controller->api().config().environment() == AppEnvironment::production;
}

void AuthFlowState::controllerNotified()
{
    const AuthStatus now = status();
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

void AuthFlowState::foregrounded()
{
    if (m_controller && status() == AuthStatus::Offline)
        m_controller->restoreSession();
}

void AuthFlowState::setReducedMotion(bool reducedMotion)
{
    if (m_reducedMotion == reducedMotion)
        return;
    m_reducedMotion = reducedMotion;
    skipIntroUnderReducedMotion();
    Q_EMIT pageChanged();
}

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

QString AuthFlowState::card() const
{
    if (status() == AuthStatus::Verification)
        return QStringLiteral("verification");
    if (m_recovering && m_stage == RecoveryStage::success)
        return QStringLiteral("recoverySuccess");
    if (m_recovering && m_stage != RecoveryStage::request && m_challengeId)
        return QStringLiteral("recoveryCode");
    if (m_recovering)
        return QStringLiteral("recoveryRequest");
    if (m_registering)
        return QStringLiteral("registration");
    return QStringLiteral("signIn");
}

QString AuthFlowState::variant() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return QStringLiteral("login");
    if (shown == QLatin1String("registration"))
        return QStringLiteral("registration");
    if (shown == QLatin1String("verification"))
        return QStringLiteral("verification");
    if (shown == QLatin1String("recoveryCode") && m_stage == RecoveryStage::invalidCode)
        return QStringLiteral("recoveryError");
    return QStringLiteral("recovery");
}

QString AuthFlowState::title() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return QStringLiteral("Добро пожаловать");
    if (shown == QLatin1String("registration"))
        return QStringLiteral("Создать аккаунт");
    if (shown == QLatin1String("recoveryRequest"))
        return QStringLiteral("Восстановление доступа");
    if (shown == QLatin1String("recoveryCode"))
        return m_stage == RecoveryStage::invalidCode ? QStringLiteral("Код не принят") : QStringLiteral("Новый пароль");
    if (shown == QLatin1String("recoverySuccess"))
        return QStringLiteral("Пароль изменён");
    return QStringLiteral("Подтвердите почту");
}

QString AuthFlowState::subtitle() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return QStringLiteral("Защищённый вход в Вельмору");
    if (shown == QLatin1String("registration"))
        return QStringLiteral("Ваш профиль, результаты и достижения — в одном месте.");
    if (shown == QLatin1String("recoveryRequest"))
        return QStringLiteral("Укажите почту, привязанную к аккаунту. Мы отправим шестизначный код для смены пароля.");
    if (shown == QLatin1String("recoveryCode"))
        return QStringLiteral(
            "Если аккаунт существует, письмо с шестизначным кодом уже отправлено. Проверьте также папку «Спам».");
    if (shown == QLatin1String("recoverySuccess"))
        return QStringLiteral("Все прежние сессии завершены. Войдите с новым паролем.");
    return QStringLiteral("Мы отправили шестизначный код на указанную почту");
}

QString AuthFlowState::icon() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return {}; // the brand mark instead
    if (shown == QLatin1String("recoveryCode"))
        return m_stage == RecoveryStage::invalidCode ? QStringLiteral("error") : QStringLiteral("lock_reset");
    if (shown == QLatin1String("recoverySuccess"))
        return QStringLiteral("check_circle");
    return QStringLiteral("shield");
}

QColor AuthFlowState::accent() const
{
    return variant() == QLatin1String("recoveryError") ? kAmber : kMint;
}

bool AuthFlowState::hasBack() const { return card() != QLatin1String("signIn"); }

QString AuthFlowState::passwordLabel() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return QStringLiteral("Пароль");
    if (shown == QLatin1String("registration") || shown == QLatin1String("recoveryCode"))
        return QStringLiteral("Новый пароль");
    return {};
}

QString AuthFlowState::codeLabel() const
{
    const QString shown = card();
    if (shown == QLatin1String("recoveryCode"))
        return QStringLiteral("Код восстановления");
    if (shown == QLatin1String("verification"))
        return QStringLiteral("Код из письма");
    return {};
}

QString AuthFlowState::buttonLabel() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn"))
        return m_submitting ? QStringLiteral("Проверяем данные…") : QStringLiteral("Войти");
    if (shown == QLatin1String("registration"))
        return m_submitting ? QStringLiteral("Проверяем данные…") : QStringLiteral("Продолжить");
    if (shown == QLatin1String("recoveryRequest"))
        return m_submitting ? QStringLiteral("Отправляем письмо…") : QStringLiteral("Отправить инструкцию");
    if (shown == QLatin1String("recoveryCode"))
        return m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить пароль");
    if (shown == QLatin1String("recoverySuccess"))
        return QStringLiteral("Перейти ко входу");
    return QStringLiteral("Подтвердить");
}

QString AuthFlowState::buttonIcon() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn") || shown == QLatin1String("recoverySuccess"))
        return QStringLiteral("login");
    if (shown == QLatin1String("registration"))
        return QStringLiteral("person_add");
    if (shown == QLatin1String("recoveryRequest"))
        return QStringLiteral("mark_email_read");
    if (shown == QLatin1String("recoveryCode"))
        return QStringLiteral("lock_reset");
    return QStringLiteral("verified");
}

bool AuthFlowState::buttonEnabled() const
{
    const QString shown = card();
    if (shown == QLatin1String("recoveryCode"))
        return !m_saving;
    if (shown == QLatin1String("recoverySuccess") || shown == QLatin1String("verification"))
        return true;
    return !m_submitting;
}

QString AuthFlowState::firstLink() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn") || shown == QLatin1String("recoveryRequest"))
        return QStringLiteral("Регистрация");
    if (shown == QLatin1String("registration"))
        return QStringLiteral("У меня уже есть аккаунт");
    if (shown == QLatin1String("recoveryCode"))
        return QStringLiteral("Запросить новый код");
    return {};
}

QString AuthFlowState::secondLink() const
{
    const QString shown = card();
    if (shown == QLatin1String("signIn") || shown == QLatin1String("registration"))
        return QStringLiteral("Забыли пароль?");
    if (shown == QLatin1String("recoveryRequest"))
        return QStringLiteral("Вернуться ко входу");
    return {};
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

bool AuthFlowState::stateHasAction() const
{
    return status() == AuthStatus::Expired || status() == AuthStatus::Offline;
}

void AuthFlowState::stateAction()
{
    if (!m_controller)
        return;
    if (status() == AuthStatus::Expired)
        m_controller->showSignedOut();
    else if (status() == AuthStatus::Offline)
        m_controller->restoreSession();
}

// Actions.

void AuthFlowState::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT cardChanged();
}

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
    m_stage = RecoveryStage::request;
    m_challengeId.reset();
    m_error.clear();
    Q_EMIT cardChanged();
}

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
    const QString shown = card();
    if (shown == QLatin1String("verification")) {
        if (m_controller)
            m_controller->signOut(); // ends the pending registration
        return;
    }
    if (shown == QLatin1String("recoveryCode")) {
        requestNewCode();
        return;
    }
    if (shown == QLatin1String("recoverySuccess")) {
        leaveRecovery(false);
        return;
    }
    if (shown == QLatin1String("signIn"))
        return;
    m_registering = false;
    m_recovering = false;
    m_stage = RecoveryStage::request;
    m_error.clear();
    Q_EMIT cardChanged();
}

void AuthFlowState::requestNewCode()
{
    m_stage = RecoveryStage::request;
    m_challengeId.reset();
    m_error.clear();
    Q_EMIT cardChanged();
}

void AuthFlowState::submit()
{
    const QString shown = card();
    if (shown == QLatin1String("recoveryCode"))
        sendNewPassword();
    else if (shown == QLatin1String("recoverySuccess"))
        leaveRecovery(true);
    else if (shown == QLatin1String("verification"))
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
    if (identifier.isEmpty()) {
        setError(kEmptyEmail);
        co_return;
    }
    if (!identifier.contains(u'@')) {
        setError(kBadEmail);
        co_return;
    }
    const QString password = m_password; // as typed
    const bool recovery = m_recovering;
    const bool registration = m_registering;
    const bool production = this->production();
    m_error.clear();
    m_submitting = true;
    Q_EMIT cardChanged();

    QPointer<AuthFlowState> self(this);
    QPointer<AuthController> controller = m_controller;
    std::optional<QString> sentence;
    try {
        if (recovery) {
            const std::shared_ptr<AuthApi> api = controller->sharedApi();
            const QJsonObject answer = co_await api->recovery(identifier);
            const std::optional<QString> challengeId =
                JsonRead::optionalString(answer, QStringLiteral("challengeId"));
            if (self && challengeId)
                m_challengeId = challengeId;
            if (!self || !challengeId)
                throw AuthFailure(QStringLiteral("RECOVERY_RESPONSE_INVALID"));
            m_stage = RecoveryStage::codeAndPassword;
        } else if (registration) {
            co_await controller->registerAccount(identifier, password);
        } else {
            co_await controller->login(identifier, password);
        }
    } catch (const AuthFailure &failure) {
        sentence = failureSentence(failure.code(), production);
    } catch (...) {
        sentence = kNoSecureSession;
    }
    if (!self)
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

    QPointer<AuthFlowState> self(this);
    const std::shared_ptr<AuthApi> api = m_controller->sharedApi();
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
        error = kNoServer;
        stage.reset();
    }
    if (!self)
        co_return;
    m_error = error;
    if (stage)
        m_stage = *stage;
    m_saving = false;
    Q_EMIT cardChanged();
}

QCoro::Task<void> AuthFlowState::sendCode()
{
    if (!m_controller)
        co_return;
    Q_EMIT releaseFocus();
    QPointer<AuthFlowState> self(this);
    QPointer<AuthController> controller = m_controller;
    bool failed = false;
    try {
        co_await controller->verify(m_code);
    } catch (...) {
        failed = true;
    }
    if (self && failed)
        setError(kCodeRefused);
}
