/*
 * Holds the two switch values of the settings page and sends them, or an account deletion request,
 * to the server. setSettings() fills the switches, edits change only this page, and save() passes
 * them to ArenaPreferences once the server has accepted them. save() and sendDeletion() follow one
 * pattern: a busy flag blocks a second run, a LateAnswerGuard is tested after the request before
 * members are touched, and a snack reports the outcome.
 */
#include "presentation_v4/product_sections/settings_screen_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/run_detached.h"
#include "core/format/ordered_json.h"
#include "design_system/arena_preferences.h"
#include "design_system/arena_preferences_scope.h"
#include "features/auth/application/auth_controller.h"
#include "platform/clock.h"

#include <exception>

// The key is the prefix plus the clock value at construction, so a retry from this page repeats
// it.
SettingsScreenState::SettingsScreenState(QObject *parent)
    : ProductPageState(parent), m_deletionKey(QStringLiteral("delete-") + QString::number(Clock::current().nowUs()))
{
}

QString SettingsScreenState::sentence(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Saved: return QStringLiteral("Настройки сохранены");
    case Outcome::SaveFailed: return QStringLiteral("Не удалось сохранить настройки. Попробуйте ещё раз.");
    case Outcome::DeletionAccepted: return QStringLiteral("Запрос на удаление принят");
    case Outcome::DeletionFailed: return QStringLiteral("Запрос не подтверждён. Проверьте подключение и повторите.");
    }
    return {};
}

void SettingsScreenState::setSettings(const QVariantMap &settings)
{
    // A new map also replaces switch edits that were not saved yet.
    m_settings = settings;
    // Only the boolean true turns a switch on.
    const QVariant motion = settings.value(QStringLiteral("reducedMotion"));
    const QVariant contrast = settings.value(QStringLiteral("highContrast"));
    // toBool() alone would also accept 1 or the string "true"; the type test turns those, and a
    // missing key, into off.
    m_reducedMotion = motion.typeId() == QMetaType::Bool && motion.toBool();
    m_highContrast = contrast.typeId() == QMetaType::Bool && contrast.toBool();
    Q_EMIT settingsChanged();
    Q_EMIT changed();
}

void SettingsScreenState::setReducedMotion(bool on)
{
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    Q_EMIT changed();
}

void SettingsScreenState::setHighContrast(bool on)
{
    if (on == m_highContrast)
        return;
    m_highContrast = on;
    Q_EMIT changed();
}

QString SettingsScreenState::saveText() const
{
    return m_saving ? QStringLiteral("Сохраняем…") : QStringLiteral("Сохранить");
}

QCoro::Task<void> SettingsScreenState::save()
{
    if (m_saving)
        co_return;
    m_saving = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    // Fixed before the first await: a switch moved while the request runs changes neither the body
    // nor the preferences applied afterwards.
    const bool reducedMotion = m_reducedMotion;
    const bool highContrast = m_highContrast;
    bool saved = false;
    try {
        const QPointer<AuthController> auth = controller();
        const std::shared_ptr<ProductClientSet> set = clientSet();
        const QString token = co_await auth->validAccessToken();
        OrderedJsonObject body;
        body.insert(QStringLiteral("locale"), QStringLiteral("ru"))
            .insert(QStringLiteral("reducedMotion"), reducedMotion)
            .insert(QStringLiteral("highContrast"), highContrast)
            .insert(QStringLiteral("textScale"), QStringLiteral("SYSTEM"));
        co_await set->product().settings(token, body);
        saved = true;
    } catch (...) {
    }
    if (!guard)
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (saved) {
        Q_EMIT snack(sentence(Outcome::Saved));
        // maybeOf() may give no preferences; the save still counts as done and only the local
        // effect is left out.
        if (ArenaPreferences *preferences = ArenaPreferencesScope::instance()->maybeOf())
            preferences->apply(QVariantMap{{QStringLiteral("reducedMotion"), reducedMotion},
                                           {QStringLiteral("highContrast"), highContrast}});
    } else {
        Q_EMIT snack(sentence(Outcome::SaveFailed));
    }
}

QCoro::Task<void> SettingsScreenState::sendDeletion()
{
    if (m_deleting)
        co_return;
    m_deleting = true;
    Q_EMIT changed();
    const LateAnswerGuard guard(this);
    // Copied into the coroutine frame, since the page that owns the key may be gone before the
    // token arrives.
    const QString key = m_deletionKey;
    bool accepted = false;
    try {
        const QPointer<AuthController> auth = controller();
        const std::shared_ptr<ProductClientSet> set = clientSet();
        const QString token = co_await auth->validAccessToken();
        co_await set->product().requestAccountDeletion(token, key);
        accepted = true;
    } catch (...) {
    }
    if (!guard)
        co_return;
    // The flag drops after a success too, so another confirmation can send again, with the same
    // key.
    m_deleting = false;
    Q_EMIT changed();
    Q_EMIT snack(sentence(accepted ? Outcome::DeletionAccepted : Outcome::DeletionFailed));
}

void SettingsScreenState::signOut()
{
    // The logout runs detached, so nothing here waits for it or for a running save.
    if (ProductClients *shell = clients(); shell && shell->controller())
        runDetached(shell->controller()->logout());
}
