/*
 * Backs the security page: one load gathers the sessions, profile and access answers into a single
 * JSON object, and takeAnswer() turns it into the rows and flags the view shows. Ending sessions,
 * changing the password and the account-access dialog each reload that object after a success, so
 * the rows come from the server and are not patched locally. These actions are coroutines that may
 * outlive the page, so each takes a LateAnswerGuard before its first suspension and tests it
 * before touching members again. A failed session or password request is caught and becomes a
 * snack sentence, while a failed load goes to LoadState.
 */
#include "presentation_v4/product_sections/security_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_api.h"
#include "features/auth/presentation/account_access_dialog.h"
#include "presentation_v4/product_sections/product_format.h"

#include <QQuickItem>

#include <exception>

namespace {

// The two texts derived from a session's platform: device is the fallback title, platform opens
// the subtitle.
struct PlatformNames {
    QString device;
    QString platform;
};

// Matches the platform without regard to case, so "iOS" and "ios" both give iPhone. An unlisted
// value such as "Linux" keeps its own spelling as the platform text and gets the general device
// name.
PlatformNames namesOf(const QJsonObject &session)
{
    const QString platform = ProductFormat::text(session.value(QStringLiteral("platform")));
    const QString key = platform.toLower();
    if (key == QLatin1String("ios"))
        return {QStringLiteral("iPhone"), QStringLiteral("iOS")};
    if (key == QLatin1String("android"))
        return {QStringLiteral("Android-смартфон"), QStringLiteral("Android")};
    if (key == QLatin1String("windows"))
        return {QStringLiteral("Компьютер Windows"), QStringLiteral("Windows")};
    return {QStringLiteral("Устройство"), platform};
}

// Wraps the object in the QVariant that takeAnswer() unwraps again with toJsonObject().
QVariant jsonValue(const QJsonObject &object) { return QVariant::fromValue(object); }

} // namespace

SecurityScreenState::SecurityScreenState(QObject *parent)
    : ProductPageState(parent),
      m_load(new LoadState([this] { return loadSecurity(); },
                           [](std::exception_ptr) { return QStringLiteral("Не удалось проверить устройства"); }, this))
{
    connect(m_load, &LoadState::loaded, this, &SecurityScreenState::takeAnswer);
    connect(m_load, &LoadState::changed, this, &SecurityScreenState::changed);
    // The first load once the page has handed over its clients.
    connect(this, &ProductPageState::clientsChanged, this, [this] {
        // The Idle test keeps a later change of clients from starting another load here once one
        // has begun.
        if (clients() && m_load->status() == LoadState::Status::Idle)
            m_load->reload();
    });
}

QString SecurityScreenState::sentence(Outcome outcome)
{
    // With no default case, a compiler can warn about a new Outcome that has no sentence; the
    // return below only covers values outside the enum.
    switch (outcome) {
    case Outcome::SessionsFailed: return QStringLiteral("Не удалось завершить сессии. Попробуйте ещё раз.");
    case Outcome::PasswordChanged: return QStringLiteral("Пароль изменён");
    case Outcome::PasswordFailed: return QStringLiteral("Проверьте текущий и новый пароль");
    case Outcome::EmailConfirmed: return QStringLiteral("Почта подтверждена и сохранена");
    case Outcome::PasswordSet: return QStringLiteral("Пароль задан. Можно входить по почте в тот же аккаунт.");
    }
    return {};
}

QString SecurityScreenState::deviceLabel(const QJsonObject &session)
{
    const QString own = ProductFormat::text(session.value(QStringLiteral("deviceLabel"))).trimmed();
    // The label is trimmed and compared in lower case: with platform "android", the label "
    // Android " counts as a repeat and gives "Android-смартфон", while "Work phone" is returned as
    // it is.
    if (!own.isEmpty() && own.toLower() != ProductFormat::text(session.value(QStringLiteral("platform"))).toLower())
        return own;
    return namesOf(session).device;
}

QString SecurityScreenState::platformLabel(const QJsonObject &session) { return namesOf(session).platform; }

QString SecurityScreenState::providersText(const QJsonValue &providers)
{
    QStringList names;
    for (const QJsonValue &provider : providers.toArray())
        names.append(ProductFormat::text(provider));
    QString joined = names.join(QStringLiteral(", "));
    // toArray() gives an empty array for a missing or non-array value, so that case ends here as
    // well.
    if (joined.isEmpty())
        return {};
    // The capitals are put in after joining, by a case-sensitive match: ["apple", "google"]
    // becomes "apple, google" and then "Apple, Google". Names without these words pass through
    // unchanged.
    joined.replace(QStringLiteral("apple"), QStringLiteral("Apple")).replace(QStringLiteral("google"), QStringLiteral("Google"));
    return QStringLiteral("Подключено: ") + joined;
}

QString SecurityScreenState::emailButtonText() const
{
    // Looks at the access e-mails alone, so an account shown through its identifiers still gets
    // the "add" text.
    return m_emails.isEmpty() ? QStringLiteral("Добавить почту") : QStringLiteral("Изменить почту");
}

QString SecurityScreenState::passwordText() const
{
    return m_changingPassword ? QStringLiteral("Сохраняем…") : QStringLiteral("Изменить пароль");
}

// Shared by both password setters and by changePassword(), which clears the fields through it. An
// unchanged value emits nothing, which stops a two-way binding from echoing.
void SecurityScreenState::setInput(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

QCoro::Task<QVariant> SecurityScreenState::loadSecurity()
{
    const QPointer<AuthController> auth = controller();
    // The shared pointers live in the coroutine frame, so the API objects stay alive across the
    // awaits even if the page goes away meanwhile.
    const std::shared_ptr<AuthApi> api = auth->sharedApi();
    const std::shared_ptr<ProductClientSet> set = clientSet();
    const QString token = co_await auth->validAccessToken();
    // The three requests run side by side; the first failure fails the load once all are in.
    QCoro::Task<QJsonObject> sessions = api->sessions(token);
    QCoro::Task<QJsonObject> profile = set->product().profile(token);
    QCoro::Task<QJsonObject> access = api->accessSettings(token);
    std::exception_ptr failure;
    QJsonObject answer;
    QJsonObject profileAnswer;
    QJsonObject accessAnswer;
    // Each await has its own try, so one failure does not skip waiting for the other requests. The
    // error kept is the first in await order, not in time: if the profile fails early and the
    // sessions fail later, the sessions error is rethrown.
    try { answer = co_await std::move(sessions); } catch (...) { failure = std::current_exception(); }
    try { profileAnswer = co_await std::move(profile); } catch (...) { if (!failure) failure = std::current_exception(); }
    try { accessAnswer = co_await std::move(access); } catch (...) { if (!failure) failure = std::current_exception(); }
    if (failure)
        std::rethrow_exception(failure);
    // The session answer is the base object, so its own "sessions" key stays at the top level,
    // where takeAnswer() reads it.
    answer.insert(QStringLiteral("profile"), profileAnswer);
    answer.insert(QStringLiteral("access"), accessAnswer);
    co_return jsonValue(answer);
}

// Rebuilds each list from scratch, so a reload cannot leave duplicates, and emits changed() once
// at the end, when all the fields come from the same answer.
void SecurityScreenState::takeAnswer()
{
    const QJsonObject answer = m_load->value().toJsonObject();
    const QJsonObject access = ProductFormat::map(answer.value(QStringLiteral("access")));

    m_emails.clear();
    for (const QJsonObject &email : ProductFormat::maps(access.value(QStringLiteral("emails")))) {
        const bool verified = email.value(QStringLiteral("verified")).toBool();
        m_emails.append(QVariantMap{
            {QStringLiteral("address"), ProductFormat::text(email.value(QStringLiteral("address")))},
            {QStringLiteral("status"), verified ? QStringLiteral("Почта подтверждена") : QStringLiteral("Почта не подтверждена")}});
    }
    m_providersLine = providersText(access.value(QStringLiteral("providers")));
    m_hasPassword = access.value(QStringLiteral("hasPassword")).toBool();

    m_identifiers.clear();
    const QJsonObject account = ProductFormat::map(ProductFormat::map(answer.value(QStringLiteral("profile"))).value(QStringLiteral("privateAccount")));
    // Identifiers are a fallback, read from the profile only when the access answer gave no
    // e-mails, so at most one of the two lists has rows.
    if (m_emails.isEmpty()) {
        for (const QJsonObject &identifier : ProductFormat::maps(account.value(QStringLiteral("identifiers")))) {
            const QJsonValue verifiedAt = identifier.value(QStringLiteral("verifiedAt"));
            // A value that is neither missing nor null counts as verified; its content is not
            // parsed.
            const bool verified = !verifiedAt.isUndefined() && !verifiedAt.isNull();
            m_identifiers.append(QVariantMap{
                {QStringLiteral("hint"), ProductFormat::text(identifier.value(QStringLiteral("displayHint")))},
                {QStringLiteral("status"), verified ? QStringLiteral("Подтверждено") : QStringLiteral("Не подтверждено")},
                {QStringLiteral("phone"), identifier.value(QStringLiteral("kind")).toString() == QLatin1String("PHONE")},
                {QStringLiteral("verified"), verified}});
        }
    }

    m_sessions.clear();
    for (const QJsonObject &session : ProductFormat::maps(answer.value(QStringLiteral("sessions")))) {
        // With platform "ios" and version "2.1" the subtitle reads "iOS · версия 2.1".
        m_sessions.append(QVariantMap{
            {QStringLiteral("sessionId"), ProductFormat::text(session.value(QStringLiteral("sessionId")))},
            {QStringLiteral("current"), session.value(QStringLiteral("current")).toBool()},
            {QStringLiteral("title"), deviceLabel(session)},
            {QStringLiteral("subtitle"), platformLabel(session) + QStringLiteral(" · версия ")
                                             + ProductFormat::text(session.value(QStringLiteral("appVersion")))}});
    }
    Q_EMIT changed();
}

QCoro::Task<void> SecurityScreenState::revoke(QString sessionId) { return manageSessions(Operation::Revoke, std::move(sessionId)); }

QCoro::Task<void> SecurityScreenState::logoutOthers() { return manageSessions(Operation::LogoutOthers, {}); }

// Runs both operations under one flag, so a revoke and a logout of the other sessions cannot
// overlap; a call made while one runs returns silently. The id is taken by value because it must
// survive in the coroutine frame while the token is awaited.
QCoro::Task<void> SecurityScreenState::manageSessions(Operation operation, QString sessionId)
{
    if (m_managingSessions)
        co_return;
    m_managingSessions = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    bool done = false;
    try {
        const QPointer<AuthController> auth = controller();
        const std::shared_ptr<AuthApi> api = auth->sharedApi();
        const QString token = co_await auth->validAccessToken();
        if (operation == Operation::Revoke)
            co_await api->revokeSession(token, sessionId);
        else
            co_await api->logoutAll(token);
        done = true;
    } catch (...) {
    }
    // With the page gone its members and signals must not be used, so this test comes before the
    // flag is reset.
    if (!guard)
        co_return;
    m_managingSessions = false;
    Q_EMIT changed();
    if (done)
        m_load->reload();
    else
        Q_EMIT snack(sentence(Outcome::SessionsFailed));
}

QCoro::Task<void> SecurityScreenState::changePassword()
{
    if (m_changingPassword)
        co_return;
    m_changingPassword = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    // Sent exactly as typed: the server alone judges the passwords.
    const QString current = m_currentPassword;
    // Both passwords are copied before the first await, so typing during the request does not
    // change what is sent.
    const QString next = m_newPassword;
    bool accepted = false;
    try {
        const QPointer<AuthController> auth = controller();
        const std::shared_ptr<AuthApi> api = auth->sharedApi();
        const QString token = co_await auth->validAccessToken();
        co_await api->changePassword(token, current, next);
        accepted = true;
    } catch (...) {
    }
    // The inputs go with the page when it is gone; they are cleared only while it is shown.
    if (!guard)
        co_return;
    m_changingPassword = false;
    Q_EMIT changed();
    if (accepted) {
        // Cleared only on acceptance; after a failure both texts stay in the fields for
        // correction.
        setInput(m_currentPassword, QString());
        setInput(m_newPassword, QString());
        Q_EMIT snack(sentence(Outcome::PasswordChanged));
        m_load->reload();
    } else {
        Q_EMIT snack(sentence(Outcome::PasswordFailed));
    }
}

QCoro::Task<void> SecurityScreenState::accessChange(QQuickItem *context, bool emailChange, bool askCurrentPassword)
{
    const LateAnswerGuard guard(this);
    AuthController *auth = clients() ? clients()->controller() : nullptr;
    if (!auth || !context)
        co_return;
    const std::optional<bool> confirmed = co_await showAccountAccessDialog(context, auth, emailChange, askCurrentPassword);
    // An empty result and a false one both end without a message. The guard is tested first
    // because the page can close while the dialog is open.
    if (!guard || !confirmed.value_or(false))
        co_return;
    m_load->reload();
    Q_EMIT snack(sentence(emailChange ? Outcome::EmailConfirmed : Outcome::PasswordSet));
}
