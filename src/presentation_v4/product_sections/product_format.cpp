/*
 * Turns loosely typed JSON answers into lists, numbers and Russian labels for the screens. Nearly
 * everything passes through text(), which flattens a value to a string; the dates, codes and
 * integer literals are then read from that string. Nothing here keeps state between calls, and
 * input that cannot be read ends in a fallback, so callers need no checks of their own.
 */
#include "presentation_v4/product_sections/product_format.h"

#include "core/format/iso_date_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>

namespace ProductFormat {

namespace {

// Our own table: the platform's month names depend on the installed locales.
const std::array<QString, 12> monthAbbreviations{
    QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"), QStringLiteral("апр"),
    QStringLiteral("май"), QStringLiteral("июн"), QStringLiteral("июл"), QStringLiteral("авг"),
    QStringLiteral("сен"), QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};

// Gives nothing for an empty or unparsable value; date() and shortDate() each put their own
// wording in its place.
std::optional<QDateTime> localDateTime(const QJsonValue &value)
{
    const QString written = text(value);
    if (written.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> instant = IsoDateTime::parse(written);
    if (!instant)
        return std::nullopt;
    return instant->toLocalTime();
}

// Pads with a zero: 7 becomes "07", 12 stays "12".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QList<QJsonObject> maps(const QJsonValue &value)
{
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    // An upper bound: items that are not objects are skipped, so [{…}, 5, {…}] yields two maps.
    out.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (item.isObject())
            out.append(item.toObject());
    }
    return out;
}

QJsonObject map(const QJsonValue &value) { return value.isObject() ? value.toObject() : QJsonObject(); }

QHash<QString, QString> leagueNames(const QJsonObject &leagues)
{
    QHash<QString, QString> names;
    // With a repeated code the last name wins, as insert replaces the earlier entry.
    for (const QJsonObject &league : maps(leagues.value(QStringLiteral("leagues"))))
        names.insert(text(league.value(QStringLiteral("code"))), text(league.value(QStringLiteral("name"))));
    return names;
}

QString text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON numbers arrive as doubles, so whole ones are written as integers: 42.0 gives "42".
        // Below 1e15 a double holds every integer exactly and the cast cannot overflow.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // 17 significant digits are enough to read the same double back; 2.5 still comes out as
        // "2.5".
        return QString::number(d, 'g', 17);
    }
    // Null, missing values, arrays and objects have no text.
    default:
        return {};
    }
}

qint64 toInt(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = std::trunc(value.toDouble());
        // The bound lies just under the qint64 limit of about 9.22e18, so the cast below is always
        // defined. Larger numbers read as 0, while -7.9 has already been cut to -7.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return qint64(d);
    }
    // Group 1 is the sign, group 2 the hexadecimal digits, group 3 the decimal ones. " -0x1F "
    // gives "-" and "1F", hence -31; "3.5" does not match and reads as 0. Booleans reach this as
    // "true" or "false" and read as 0 too.
    static const QRegularExpression literal(QStringLiteral("^\\s*([+-]?)(?:0[xX]([0-9a-fA-F]+)|([0-9]+))\\s*$"));
    const QRegularExpressionMatch match = literal.match(text(value));
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    // Exactly one of the two digit groups is filled after a match, and it decides the base.
    const qint64 magnitude = match.capturedView(2).isEmpty() ? match.capturedView(3).toLongLong(&ok, 10)
                                                             : match.capturedView(2).toLongLong(&ok, 16);
    // Digits that match but do not fit a qint64 end here.
    if (!ok)
        return 0;
    return match.capturedView(1) == u"-" ? -magnitude : magnitude;
}

double ratio(const QJsonValue &part, const QJsonValue &whole)
{
    const qint64 w = toInt(whole);
    // Rules out division by zero as well as negative wholes. Both values are truncated first, so a
    // whole of 0.9 counts as 0.
    if (w <= 0)
        return 0;
    // 3 of 4 gives 0.75, 7 of 5 is held at 1 and -1 of 5 at 0.
    return std::clamp(double(toInt(part)) / double(w), 0.0, 1.0);
}

QString date(const QJsonValue &value)
{
    const std::optional<QDateTime> local = localDateTime(value);
    if (!local)
        return QStringLiteral("Дата уточняется");
    const QDate d = local->date();
    const QTime t = local->time();
    return twoDigits(d.day()) + u'.' + twoDigits(d.month()) + u'.' + QString::number(d.year()) + QStringLiteral(" · ")
           + twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

QString shortDate(const QJsonValue &value)
{
    const std::optional<QDateTime> local = localDateTime(value);
    if (!local)
        return QStringLiteral("Дата скоро");
    const QDate d = local->date();
    const QTime t = local->time();
    // Months count from 1 and the table from 0: March is 3 and takes entry 2.
    return QString::number(d.day()) + u' ' + monthAbbreviations[size_t(d.month() - 1)] + QStringLiteral(" · ")
           + twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

QString tournamentStatus(const QJsonObject &tournament)
{
    const QJsonValue status = tournament.value(QStringLiteral("status"));
    // "state" is read only when "status" is missing or null; an empty status text does not fall
    // back to it. Upper-casing makes the comparisons below ignore case.
    const QString code =
        text(status.isUndefined() || status.isNull() ? tournament.value(QStringLiteral("state")) : status).toUpper();
    if (code == u"RUNNING" || code == u"IN_PROGRESS" || code == u"LIVE")
        return QStringLiteral("СЕЙЧАС В ЭФИРЕ");
    if (code == u"FINISHED" || code == u"COMPLETED")
        return QStringLiteral("ЗАВЕРШЁН");
    if (code == u"LOBBY_OPEN")
        return QStringLiteral("ЛОББИ ОТКРЫТО");
    if (code == u"REGISTRATION_OPEN")
        return QStringLiteral("РЕГИСТРАЦИЯ");
    return QStringLiteral("СКОРО");
}

QString gameMode(const QJsonValue &label)
{
    // Lower-cased so that the codes match in any case, with hyphen or underscore where both are
    // listed. A mode not listed is shown as its lower-cased code.
    const QString mode = text(label).toLower();
    if (mode == u"individual")
        return QStringLiteral("Личный зачёт");
    if (mode == u"team")
        return QStringLiteral("Командный");
    if (mode == u"erudit-marathon" || mode == u"erudit_marathon")
        return QStringLiteral("Dozura-лото (марафон)");
    if (mode == u"quick-choice" || mode == u"quick_choice")
        return QStringLiteral("Быстрый выбор");
    if (mode.isEmpty())
        return QStringLiteral("Dozura");
    return mode;
}

QString eligibility(const QSet<QString> &reasonCodes, bool promoAvailable)
{
    // The order of the checks is the priority, so moving one changes what players read. With both
    // CAPACITY_REACHED and REGISTRATION_CLOSED present, the closed registration is reported.
    if (reasonCodes.contains(QStringLiteral("AUTHOR_PARTICIPATION_FORBIDDEN")))
        return QStringLiteral("Вы автор этого турнира. Участие может разрешить администратор.");
    if (reasonCodes.contains(QStringLiteral("UPGRADE_REQUIRED")))
        return QStringLiteral("Для этого турнира обновите Вельмору до последней версии");
    if (reasonCodes.contains(QStringLiteral("PROFILE_INCOMPLETE")))
        return QStringLiteral("Для участия заполните в профиле имя, фамилию, город и дату рождения");
    if (reasonCodes.contains(QStringLiteral("REGISTRATION_CLOSED")))
        return QStringLiteral("Регистрация закрыта");
    if (reasonCodes.contains(QStringLiteral("CAPACITY_REACHED")))
        return QStringLiteral("Все места заняты");
    // The only reason whose wording depends on promoAvailable.
    if (reasonCodes.contains(QStringLiteral("PROMO_REQUIRED")))
        return promoAvailable ? QStringLiteral("Для участия нужен промокод этого турнира или активный абонемент")
                              : QStringLiteral("Для участия нужен активный абонемент");
    if (reasonCodes.contains(QStringLiteral("AGE_RESTRICTED")))
        return QStringLiteral("Турнир недоступен для вашей возрастной группы");
    return QStringLiteral("Участие сейчас недоступно");
}

QStringList missingProfileParts(const QJsonObject &profile)
{
    // A missing section reads as an empty map, so its fields count as missing too.
    const QJsonObject publicProfile = map(profile.value(QStringLiteral("publicProfile")));
    const QJsonObject privateAccount = map(profile.value(QStringLiteral("privateAccount")));
    const QString name = text(publicProfile.value(QStringLiteral("displayName"))).trimmed();
    const QString city = text(privateAccount.value(QStringLiteral("city"))).trimmed();
    const QString birthDate = text(privateAccount.value(QStringLiteral("dateOfBirth")));
    QStringList missing;
    // The name is already trimmed, so " А " has one character and counts as missing. So does the
    // name "Игрок", which is treated as not filled in.
    if (name.size() < 2 || name == u"Игрок")
        missing.append(QStringLiteral("имя"));
    if (city.isEmpty())
        missing.append(QStringLiteral("город"));
    if (birthDate.isEmpty())
        missing.append(QStringLiteral("дату рождения"));
    return missing;
}

QString profileReadinessLine(const QJsonObject &profile)
{
    const QStringList missing = missingProfileParts(profile);
    return missing.isEmpty() ? QString() : QStringLiteral("Укажите ") + missing.join(QStringLiteral(", "));
}

} // namespace ProductFormat

QString tournamentTrophyAsset(const QJsonValue &key)
{
    // A key that is not a string becomes empty and matches none of the names below.
    const QString written = key.isString() ? key.toString() : QString();
    bool known = false;
    // Compares with the full names from "trophy-01" to "trophy-10" and stops at the first match.
    // The match is exact: "trophy-1" and "trophy-11" both get the first picture, and the path is
    // only ever built from one of the ten names.
    for (int n = 1; n <= 10 && !known; ++n)
        known = written == QStringLiteral("trophy-%1").arg(n, 2, 10, QLatin1Char('0'));
    const QString chosen = known ? written : QStringLiteral("trophy-01");
    return QStringLiteral("assets/production_visuals/v4/trophies/") + chosen + QStringLiteral(".webp");
}
