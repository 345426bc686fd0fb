/*
 * Turns family codes into the sentences shown to the user, and caught exceptions into such codes.
 * The two steps chain: familyFailureCode gives a code for any failure, and familyStatusCopy gives
 * a sentence for any code, so a caller always has something to show.
 */
#include "features/family/presentation/family_status_copy.h"

#include "features/family/data/family_failure.h"

namespace {

// Both pointers refer to string literals, which live as long as the program, so the table owns
// nothing.
struct Copy {
    const char16_t *code;
    const char16_t *sentence;
};

// The lookup walks the whole array, so a new code needs just a new entry. Codes must be unique, as
// the first match wins; sentences may repeat.
constexpr Copy copies[] = {
    {u"PARENT_ACCOUNT_REQUIRED", u"Войдите в свой постоянный взрослый аккаунт."},
    {u"PARENT_BIRTH_DATE_REQUIRED", u"Сначала заполните имя, город и дату рождения в своём профиле."},
    {u"PARENT_PROFILE_INCOMPLETE", u"Сначала заполните имя, город и дату рождения в своём профиле."},
    {u"PARENT_MUST_BE_ADULT", u"Семейным кабинетом может управлять родитель от 18 лет."},
    {u"PARENT_VERIFICATION_REQUIRED",
     u"Нужен действующий взрослый аккаунт с подтверждённой почтой. Проверьте свой профиль и вход."},
    {u"CHILD_ALREADY_ADULT",
     u"Родительский доступ завершён: игрок совершеннолетний или требуется проверка даты рождения."},
    {u"PARENT_SCOPE_DENIED", u"Нет разрешения на управление этим профилем. Обратитесь в поддержку."},
    {u"CHILD_PROFILE_CHANGED", u"Анкета уже изменилась. Обновите экран перед сохранением."},
    {u"IDENTIFIER_ALREADY_REGISTERED",
     u"Эта почта уже используется. Не создавайте дубликат; обратитесь в поддержку для привязки."},
    {u"CHILD_AGE_6_TO_13_REQUIRED", u"Для детского аккаунта нужен возраст от 6 до 14 лет (до 14-летия)."},
    {u"INVALID_VERIFICATION_CODE", u"Код неверный, истёк или уже использован. Проверьте код либо запросите новый."},
    {u"RATE_LIMITED", u"Слишком много попыток. Попробуйте позже."},
    {u"PASSWORD_POLICY", u"Пароль: от 12 символов, строчные и заглавные буквы, цифра."},
    {u"VERIFICATION_DELIVERY_UNAVAILABLE",
     u"Письмо пока не удалось отправить. Анкета сохранена; повторите отправку позже."},
    {u"FAMILY_APP_UPDATE_REQUIRED", u"Обновите приложение для нового семейного кабинета."},
};

} // namespace

QString familyStatusCopy(const QString &code)
{
    for (const Copy &copy : copies) {
        // The match is exact and case-sensitive: "rate_limited" would miss RATE_LIMITED and get
        // the general sentence.
        if (code == QStringView(copy.code))
            return QString::fromUtf16(copy.sentence);
    }
    return QStringLiteral("Не удалось выполнить действие. Проверьте данные и соединение, затем повторите.");
}

QString familyFailureCode(std::exception_ptr failure)
{
    // Rethrowing is how the type inside an exception_ptr is found. A null pointer throws nothing,
    // and other exceptions are swallowed by the second handler; both end at the fallback code.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const FamilyFailure &family) {
        return family.code();
    } catch (...) {
    }
    return QString::fromLatin1(FamilyFailure::fallbackCode);
}
