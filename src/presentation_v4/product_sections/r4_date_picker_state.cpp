/*
 * Keeps the state of a month calendar: the allowed range, the selected day and the shown month.
 * Changes to the range, the initial date, the selection and the month end in setShown(), which
 * stores the first of the month and emits changed(), and the views then read cells and titles
 * afresh. Typed text is checked first and then takes the same path as a tapped day.
 */
#include "presentation_v4/product_sections/r4_date_picker_state.h"

#include "presentation_v4/product_sections/profile_birth_date.h"

#include <QRegularExpression>
#include <QVariantMap>

namespace {

QDate fromIso(const QString &iso) { return QDate::fromString(iso, QStringLiteral("yyyy-MM-dd")); }
QString toIso(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
QDate firstOfMonth(const QDate &date) { return QDate(date.year(), date.month(), 1); }

} // namespace

// The calendar opens on the month of the last allowed date, today by default.
R4DatePickerState::R4DatePickerState(QObject *parent) : QObject(parent) { setShown(m_last); }

QDate R4DatePickerState::parseTyped(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // The pattern checks only the shape; QDate rejects impossible days, so "31.02.2012" matches
    // and still gives an invalid date.
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

QString R4DatePickerState::firstDate() const { return toIso(m_first); }
QString R4DatePickerState::lastDate() const { return toIso(m_last); }
QString R4DatePickerState::initialDate() const { return toIso(m_initial); }
QString R4DatePickerState::selectedDate() const { return toIso(m_selected); }
QString R4DatePickerState::selectedText() const { return m_selected.isValid() ? profileBirthDateText(m_selected) : QString(); }

void R4DatePickerState::setFirstDate(const QString &iso)
{
    const QDate date = fromIso(iso);
    if (!date.isValid() || date == m_first)
        return;
    m_first = date;
    // Keeps the shown month within the new range. With 15.05.2012 as first date and May 2012
    // shown, the stored 1 May is clamped to 15 May and setShown() turns it back into 1 May. The
    // selection is not moved.
    setShown(clamp(m_shown));
}

void R4DatePickerState::setLastDate(const QString &iso)
{
    const QDate date = fromIso(iso);
    if (!date.isValid() || date == m_last)
        return;
    m_last = date;
    setShown(clamp(m_shown));
}

void R4DatePickerState::setInitialDate(const QString &iso)
{
    const QDate date = fromIso(iso);
    if (!date.isValid())
        return;
    m_initial = date;
    // Clamped to the range as it stands at this call, while initialDate keeps the date as given.
    m_selected = clamp(date);
    setShown(m_selected);
}

// std::clamp requires m_first not to be later than m_last; the setters do not compare the two.
QDate R4DatePickerState::clamp(const QDate &date) const { return std::clamp(date, m_first, m_last); }

void R4DatePickerState::setShown(const QDate &anyDayOfMonth)
{
    m_shown = firstOfMonth(anyDayOfMonth);
    Q_EMIT changed();
}

QString R4DatePickerState::monthTitle() const { return monthNames().value(m_shown.month() - 1) + u' ' + QString::number(m_shown.year()); }

// Months are compared by their first days, so a range starting mid-month still lets its own month
// be reached, but not the one before.
bool R4DatePickerState::canGoBack() const { return m_shown > firstOfMonth(m_first); }
bool R4DatePickerState::canGoForward() const { return m_shown < firstOfMonth(m_last); }

QStringList R4DatePickerState::weekdays() const
{
    return {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
            QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
}

QStringList R4DatePickerState::monthNames() const
{
    return {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"), QStringLiteral("Апрель"),
            QStringLiteral("Май"), QStringLiteral("Июнь"), QStringLiteral("Июль"), QStringLiteral("Август"),
            QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
}

QVariantList R4DatePickerState::years() const
{
    QVariantList years;
    for (int year = m_last.year(); year >= m_first.year(); --year)
        years << year;
    return years;
}

QVariantList R4DatePickerState::cells() const
{
    QVariantList cells;
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. 1 May 2012 is a Tuesday: one blank, 31
    // days and ten closing blanks make 42 cells.
    const int blanks = m_shown.dayOfWeek() - 1; // Monday first
    for (int i = 0; i < blanks; ++i)
        cells << QVariantMap{{QStringLiteral("day"), 0}, {QStringLiteral("enabled"), false}};
    for (int day = 1; day <= m_shown.daysInMonth(); ++day) {
        const QDate date(m_shown.year(), m_shown.month(), day);
        cells << QVariantMap{{QStringLiteral("day"), day},
                             {QStringLiteral("date"), toIso(date)},
                             {QStringLiteral("enabled"), date >= m_first && date <= m_last},
                             {QStringLiteral("selected"), date == m_selected}};
    }
    // At most 6 blanks and 31 days come before this, 37 cells, so the fill always ends at exactly
    // 42 and the grid keeps its height.
    while (cells.size() < 42)
        cells << QVariantMap{{QStringLiteral("day"), 0}, {QStringLiteral("enabled"), false}};
    return cells;
}

void R4DatePickerState::goBack()
{
    if (canGoBack())
        setShown(m_shown.addMonths(-1));
}

void R4DatePickerState::goForward()
{
    if (canGoForward())
        setShown(m_shown.addMonths(1));
}

void R4DatePickerState::showMonth(int year, int month)
{
    // A month outside 1 to 12 gives an invalid date and is ignored.
    const QDate date(year, month, 1);
    if (!date.isValid())
        return;
    // A month partly inside the range shows; one wholly outside moves to the nearest end.
    if (date < firstOfMonth(m_first))
        setShown(m_first);
    else if (date > firstOfMonth(m_last))
        setShown(m_last);
    else
        setShown(date);
}

void R4DatePickerState::select(const QString &iso)
{
    const QDate date = fromIso(iso);
    // Disabled days are refused here too, so the range holds whatever the view passes in.
    if (!date.isValid() || date < m_first || date > m_last)
        return;
    m_selected = date;
    // Cleared before setShown(), whose single changed() then announces the selection, the error
    // and the month together.
    m_typedError.clear();
    setShown(date);
}

void R4DatePickerState::type(const QString &text)
{
    const QDate date = parseTyped(text);
    if (!date.isValid())
        m_typedError = QStringLiteral("Введите дату в виде ДД.ММ.ГГГГ");
    else if (date < m_first || date > m_last)
        m_typedError = QStringLiteral("Дата должна быть между %1 и %2").arg(profileBirthDateText(m_first), profileBirthDateText(m_last));
    else
        m_typedError.clear();
    // A rejected text changes only the error; the earlier selection and the shown month stay.
    if (!m_typedError.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    select(toIso(date));
}
