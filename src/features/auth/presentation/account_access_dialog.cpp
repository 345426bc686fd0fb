/*
 * Changes how a signed-in account logs in, in two server steps. The popup shows a state object
 * whose inputs are written through the setters, and submit() starts press(), which holds the busy
 * flag and turns failures into text. sendStep1() fetches the action token whose presence makes
 * step() return 2, and sendStep2() sends it back with the code. After an await, members are
 * touched only once the object is known to be alive and still shown, because the dialog can close
 * while a request runs. Closing goes through finish(), which reports the result once.
 */
#include "features/auth/presentation/account_access_dialog.h"

#include "core/format/json_read.h"
#include "core/network/request_ids.h"
#include "design_system/popup_host.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_failure.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QQuickItem>

#include <algorithm>

namespace {

const QString dialogUrl = QStringLiteral("qrc:/Velmora/features/auth/presentation/AccountAccessDialog.qml");
const QString defaultSentence = QStringLiteral("Не удалось выполнить действие. Проверьте соединение и повторите попытку.");

// The letter tests compare UTF-16 units against Latin and Cyrillic ranges, so a password in either
// alphabet, or a mix of both, can meet the letter rules.
bool isLatinOrCyrillicLower(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я'); }
bool isLatinOrCyrillicUpper(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я'); }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

QCoro::Task<std::optional<bool>> showAccountAccessDialog(QQuickItem *context, AuthController *controller,
                                                         bool emailChange, bool askCurrentPassword)
{
    auto *state = new AccountAccessDialogState(controller, emailChange, askCurrentPassword);
    const QVariant result = co_await showPopup(context, QUrl(dialogUrl), QStringLiteral("dialogState"), state);
    // An invalid variant means the dialog was dismissed, while a plain false is a valid variant
    // and means "Отмена". Testing validity before toBool() keeps the two apart, since toBool()
    // gives false for both.
    if (!result.isValid())
        co_return std::nullopt;
    const bool confirmed = result.toBool();
    co_return confirmed;
}

AccountAccessDialogState::AccountAccessDialogState(AuthController *controller, bool emailChange,
                                                   bool askCurrentPassword, QObject *parent)
    : QObject(parent), m_controller(controller), m_emailChange(emailChange), m_askCurrentPassword(askCurrentPassword)
{
}

// Tests the trimmed text, so " 12345" has five characters left and is refused. Digits of other
// scripts, which QChar::isDigit would accept, are refused too.
bool AccountAccessDialogState::codeIsValid(const QString &code)
{
    const QString trimmed = code.trimmed();
    return trimmed.size() == codeDigits
           && std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return isAsciiDigit(c.unicode()); });
}

bool AccountAccessDialogState::passwordFollowsRule(const QString &password, const QString &repetition)
{
    // Length is counted in code points, not UTF-16 units: ten Latin characters plus one emoji take
    // 12 units but make 11 code points, and are refused. "Abcdefghijk1" has exactly 12 and passes
    // the loop below as well.
    if (password != repetition || password.toUcs4().size() < 12)
        return false;
    bool lower = false;
    bool upper = false;
    bool digit = false;
    // The loop walks UTF-16 units. The surrogate halves of a character such as an emoji fall in
    // none of the ranges, so it adds to the length but meets no letter or digit rule.
    for (const QChar c : password) {
        lower = lower || isLatinOrCyrillicLower(c.unicode());
        upper = upper || isLatinOrCyrillicUpper(c.unicode());
        digit = digit || isAsciiDigit(c.unicode());
    }
    return lower && upper && digit;
}

QString AccountAccessDialogState::sentenceFor(const std::optional<QString> &code)
{
    static const QHash<QString, QString> sentences{
        {QStringLiteral("RECENT_PROVIDER_LOGIN_REQUIRED"),
         QStringLiteral("Для защиты аккаунта выйдите и снова войдите через Apple или Google, затем повторите в течение 5 минут.")},
        {QStringLiteral("VERIFIED_EMAIL_REQUIRED"), QStringLiteral("Сначала добавьте и подтвердите почту в разделе «Безопасность».")},
        {QStringLiteral("EMAIL_UNAVAILABLE"), QStringLiteral("Этот адрес уже используется. Автоматически объединить аккаунты нельзя.")},
        {QStringLiteral("INVALID_CREDENTIALS"), QStringLiteral("Текущий пароль не подходит.")},
        {QStringLiteral("INVALID_OR_EXPIRED_CHALLENGE"),
         QStringLiteral("Код неверен, истёк или исчерпаны попытки. Закройте окно и запросите новый.")},
        {QStringLiteral("ACCESS_STATE_CHANGED"), QStringLiteral("Данные входа изменились. Закройте окно и повторите запрос.")},
        {QStringLiteral("PASSWORD_POLICY"), QStringLiteral("Пароль: минимум 12 символов, заглавная и строчная буквы и цифра.")},
    };
    // A missing code and a code outside the table both end in the default sentence, so a new
    // server code still gives the user readable text.
    return code ? sentences.value(*code, defaultSentence) : defaultSentence;
}

// Shared by the setters. Returning early on an equal value keeps a two-way binding from echoing
// the same text back as a new change.
void AccountAccessDialogState::setInput(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputsChanged();
}

void AccountAccessDialogState::setEmail(const QString &value) { setInput(m_email, value); }
void AccountAccessDialogState::setCurrentPassword(const QString &value) { setInput(m_currentPassword, value); }
// Cuts before comparing and storing: "1234567" is kept as "123456".
void AccountAccessDialogState::setCode(const QString &value) { setInput(m_code, value.left(codeDigits)); }
void AccountAccessDialogState::setNewPassword(const QString &value) { setInput(m_newPassword, value); }
void AccountAccessDialogState::setRepeatPassword(const QString &value) { setInput(m_repeatPassword, value); }

QString AccountAccessDialogState::title() const
{
    return m_emailChange ? QStringLiteral("Почта для входа") : QStringLiteral("Задать пароль");
}

QString AccountAccessDialogState::message() const
{
    // The hint can be absent even in step 2, as sendStep1() treats a missing or empty one as none;
    // the sentence then says "вашу почту".
    if (step() == 2)
        return QStringLiteral("Введите код, отправленный на ") + m_destinationHint.value_or(QStringLiteral("вашу почту"))
               + QStringLiteral(". Он действует 15 минут.");
    return m_emailChange ? QStringLiteral("Подтвердите новый адрес кодом из письма. Профиль и результаты сохранятся; вход "
                                          "через Apple и Google останется.")
                         : QStringLiteral("Пароля у этого аккаунта ещё нет. Подтвердите почту и задайте пароль для входа в "
                                          "тот же профиль.");
}

QString AccountAccessDialogState::mainText() const
{
    // Busy wins over the step, so the button reads the same during both requests.
    if (m_busy)
        return QStringLiteral("Проверяем…");
    return step() == 1 ? QStringLiteral("Получить код") : QStringLiteral("Подтвердить");
}

QString AccountAccessDialogState::cancelText() const { return QStringLiteral("Отмена"); }

// QCoro tasks start running at once and go on when the returned task is dropped, so nothing has to
// be awaited here. press() catches the failures itself.
void AccountAccessDialogState::submit() { press(); }

QCoro::Task<void> AccountAccessDialogState::press()
{
    // One request at a time, and none after closing. The check and the raising of m_busy below
    // happen without an await between them, so a double press cannot slip through.
    if (m_busy || !m_shown)
        co_return;
    if (step() == 2) {
        std::optional<QString> refusal;
        if (!codeIsValid(m_code))
            refusal = QStringLiteral("Введите 6 цифр из письма.");
        else if (!m_emailChange && !passwordFollowsRule(m_newPassword, m_repeatPassword))
            refusal = QStringLiteral("Пароли должны совпадать: минимум 12 символов, заглавная и строчная буквы и цифра.");
        // A local refusal returns before m_busy is raised, so no request is sent and the user can
        // correct the input and press again.
        if (refusal) {
            m_errorText = refusal;
            Q_EMIT changed();
            co_return;
        }
    }
    m_errorText.reset();
    m_busy = true;
    Q_EMIT changed();

    // this may be destroyed during the await below. The guard, failed and code are locals of the
    // coroutine, so they stay readable afterwards.
    QPointer<AccountAccessDialogState> self(this);
    bool failed = false;
    std::optional<QString> code;
    try {
        if (step() == 1)
            co_await sendStep1();
        else
            co_await sendStep2();
    } catch (const AuthFailure &failure) {
        failed = true;
        code = failure.code();
    } catch (...) {
        // Without an AuthFailure there is no code to look up, so code stays empty and
        // sentenceFor() gives the default sentence.
        failed = true;
    }
    // Closed while the request ran (also when the session ended): the answer is dropped.
    if (!self || !m_shown)
        co_return;
    if (failed)
        m_errorText = sentenceFor(code);
    // After a successful step 2 this is not reached: finish() has lowered m_shown, so press()
    // returned above with m_busy still set.
    m_busy = false;
    // This also announces the move to step 2, because sendStep1() stores the token and the hint
    // without emitting changed() itself.
    Q_EMIT changed();
}

QCoro::Task<void> AccountAccessDialogState::sendStep1()
{
    // The body is filled before the first await, so it carries the inputs as they were when the
    // button was pressed. The address is trimmed, but the password goes as typed.
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), newRequestId());
    body.insert(QStringLiteral("action"), m_emailChange ? QStringLiteral("EMAIL") : QStringLiteral("PASSWORD"));
    if (m_emailChange)
        body.insert(QStringLiteral("email"), m_email.trimmed());
    if (m_askCurrentPassword)
        body.insert(QStringLiteral("currentPassword"), m_currentPassword);

    QPointer<AccountAccessDialogState> self(this);
    const std::optional<QString> accessToken = co_await accessTokenWhileShown();
    if (!accessToken)
        co_return;
    // accessTokenWhileShown() has just checked that the controller still exists, which is why it
    // is used here without another test.
    const QJsonObject answer = co_await m_controller->api().startAccessChange(*accessToken, body);
    if (!self || !m_shown)
        co_return;
    // The current password is needed for this request alone, so it is dropped as soon as the
    // answer arrives, before the answer is checked.
    setInput(m_currentPassword, QString());
    const QJsonValue token = answer.value(QStringLiteral("actionToken"));
    if (!token.isString())
        throw DecodingError(QStringLiteral("the answer has no action token"));
    const QJsonValue hint = answer.value(QStringLiteral("destinationHint"));
    // Setting the token is what moves step() from 1 to 2. Nothing clears it later, so a new code
    // needs a new dialog, as the texts for an expired challenge tell the user.
    m_actionToken = token.toString();
    // An empty hint would leave a gap in the sentence: it counts as none.
    if (hint.isString() && !hint.toString().isEmpty())
        m_destinationHint = hint.toString();
    else
        m_destinationHint.reset();
}

QCoro::Task<void> AccountAccessDialogState::sendStep2()
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("actionToken"), m_actionToken.value_or(QString()));
    body.insert(QStringLiteral("code"), m_code.trimmed());
    if (!m_emailChange)
        body.insert(QStringLiteral("newPassword"), m_newPassword);

    QPointer<AccountAccessDialogState> self(this);
    const std::optional<QString> accessToken = co_await accessTokenWhileShown();
    if (!accessToken)
        co_return;
    co_await m_controller->api().confirmAccessChange(*accessToken, body);
    if (!self || !m_shown)
        co_return;
    // Listeners of finished() may destroy this object, so nothing is touched after the call.
    finish(true);
}

// Failures to get a token reach press(). An empty result means that the dialog has closed, and the
// callers then return without an error.
QCoro::Task<std::optional<QString>> AccountAccessDialogState::accessTokenWhileShown()
{
    QPointer<AccountAccessDialogState> self(this);
    QPointer<AuthController> controller = m_controller;
    if (!controller)
        throw AuthStateError("the dialog has no session controller");
    const QString accessToken = co_await controller->validAccessToken();
    // self is tested first, as m_shown may be read only while the object lives. The local
    // controller pointer is tested separately, because the controller can go away while the dialog
    // stays.
    if (!self || !m_shown)
        co_return std::nullopt;
    if (!controller)
        throw AuthStateError("the session controller went away");
    co_return accessToken;
}

void AccountAccessDialogState::cancel()
{
    if (!m_busy)
        finish(false);
}

// Unlike cancel(), this works during a request. The request is not recalled; press() drops its
// answer when it comes.
void AccountAccessDialogState::dismissed() { finish(QVariant()); }

void AccountAccessDialogState::finish(const QVariant &result)
{
    if (!m_shown)
        return;
    // Lowered before the signals, so a handler that calls back into cancel() or dismissed() finds
    // the dialog closed and no second result is emitted.
    m_shown = false;
    m_email.clear();
    m_currentPassword.clear();
    m_code.clear();
    m_newPassword.clear();
    m_repeatPassword.clear();
    Q_EMIT inputsChanged();
    Q_EMIT finished(result);
}

