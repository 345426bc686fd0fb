/*
 * Holds the fixed knowledge about legal documents: which codes are required, what each is called
 * on screen, which sentence a refusal gets, and whether a catalogue satisfies the requirements.
 * The functions are stateless lookups keyed by the document or failure code, with tables built
 * once on first use. requiredCodes() is the one list behind both isRequired() and
 * requiredLegalAccepted(), so a change to it moves both; the title tables are separate and have to
 * be extended by hand.
 */
#include "features/product/presentation/legal_catalog.h"

#include "core/format/json_read.h"

#include <QHash>
#include <QJsonDocument>

#include <cmath>

namespace LegalCatalog {

// The list is a function-local static, so the returned reference stays valid after the call.
const QStringList &requiredCodes()
{
    static const QStringList codes{QStringLiteral("PRIVACY"), QStringLiteral("PROCESSING"), QStringLiteral("TERMS"),
                                   QStringLiteral("RULES"), QStringLiteral("DISSEMINATION")};
    return codes;
}

bool isRequired(const QString &code) { return requiredCodes().contains(code); }

QString text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // The finite check must come before the cast, since casting infinity or NaN to an integer
        // is undefined. The bound lies just under 2^53, where a double still holds whole numbers
        // exactly. So 3.0 becomes "3", not "3.0".
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        // Seventeen significant digits are enough to read the same double back, at the price of a
        // longer text: 0.1 is written as "0.10000000000000001".
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Null, a missing value, an array and an object all land here, so a document without a code
    // has an empty one.
    default:
        return QString();
    }
}

QList<QJsonObject> documents(const QJsonObject &catalog) { return JsonRead::objects(catalog, QStringLiteral("documents")); }

QString gateLineTitle(const QString &code)
{
    static const QHash<QString, QString> lines{
        {QStringLiteral("PRIVACY"), QStringLiteral("Я ознакомился с политикой конфиденциальности")},
        {QStringLiteral("PROCESSING"), QStringLiteral("Согласен на обработку персональных данных")},
        {QStringLiteral("TERMS"), QStringLiteral("Принимаю пользовательское соглашение")},
        {QStringLiteral("RULES"), QStringLiteral("Принимаю правила турниров")},
        {QStringLiteral("DISSEMINATION"), QStringLiteral("Разрешаю публикацию данных участника")},
    };
    return lines.value(code);
}

QString screenTitle(const QString &code)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("PRIVACY"), QStringLiteral("Ознакомлен с политикой конфиденциальности")},
        {QStringLiteral("PROCESSING"), QStringLiteral("Даю согласие на обработку персональных данных")},
        {QStringLiteral("TERMS"), QStringLiteral("Принимаю пользовательское соглашение")},
        {QStringLiteral("RULES"), QStringLiteral("Ознакомлен с правилами игр и обязуюсь их соблюдать")},
        {QStringLiteral("DISSEMINATION"), QStringLiteral("Отдельно разрешаю публикацию данных в рейтингах и итогах")},
    };
    return titles.value(code, QStringLiteral("Документ"));
}

QString decisionSentence(const std::optional<QString> &code)
{
    static const QHash<QString, QString> sentences{
        {QStringLiteral("LEGAL_ADULT_SELF_REQUIRED"),
         QStringLiteral("За ребёнка документы подтверждает законный представитель. Проверьте дату рождения в профиле.")},
        {QStringLiteral("LEGAL_REVISION_CHANGED"), QStringLiteral("Документ обновился. Прочитайте новую редакцию.")},
        {QStringLiteral("LEGAL_GRANT_CHANGED"), QStringLiteral("Состояние подтверждения изменилось. Список обновлён.")},
        {QStringLiteral("LEGAL_RATE_LIMITED"), QStringLiteral("Слишком много запросов. Повторите через 15 минут.")},
        {QStringLiteral("LEGAL_CONFIRMATIONS_DISABLED"), QStringLiteral("Подтверждения ещё не включены оператором.")},
    };
    // No code and an unknown code are different cases. ProductFailure's own "OPERATION_FAILED" is
    // a code outside the table, so it gets the second sentence, not this one.
    if (!code)
        return QStringLiteral("Нет подтверждения сервера. Повторите после восстановления связи.");
    return sentences.value(*code, QStringLiteral("Нет подтверждения сервера. Повторите ту же операцию."));
}

// After these codes the confirmations screen drops the stored request and reloads.
// LEGAL_RATE_LIMITED is left out on purpose of that rule: the documents are unchanged, so the same
// request can be repeated.
bool isChangedCode(const QString &code)
{
    return code == QLatin1String("LEGAL_REVISION_CHANGED") || code == QLatin1String("LEGAL_GRANT_CHANGED")
           || code == QLatin1String("LEGAL_ADULT_SELF_REQUIRED") || code == QLatin1String("LEGAL_CONFIRMATIONS_DISABLED");
}

} // namespace LegalCatalog

bool requiredLegalAccepted(const QJsonObject &catalog)
{
    // Confirmations that are switched off count as not accepted, not as nothing left to accept.
    if (!JsonRead::isTrue(catalog, QStringLiteral("enabled")))
        return false;
    const QList<QJsonObject> documents = LegalCatalog::documents(catalog);
    for (const QString &code : LegalCatalog::requiredCodes()) {
        // Both flags must be true on the same document. With two entries for one code, one that is
        // published and accepted is enough; documents with other codes have no influence.
        const bool done = std::any_of(documents.cbegin(), documents.cend(), [&code](const QJsonObject &document) {
            return document.value(QStringLiteral("code")) == QJsonValue(code)
                   && JsonRead::isTrue(document, QStringLiteral("published"))
                   && JsonRead::isTrue(document, QStringLiteral("accepted"));
        });
        // One gap decides the result: four accepted codes out of five give false, and so does an
        // empty list.
        if (!done)
            return false;
    }
    return true;
}
