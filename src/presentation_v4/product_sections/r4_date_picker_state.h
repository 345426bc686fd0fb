#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

// The month calendar of the date picker, in Russian, weeks from Monday: the days of the shown
// month with the ones outside the first and last date disabled, the month and year choice, and a
// typed date "ДД.ММ.ГГГГ". Dates cross into QML as "YYYY-MM-DD" texts, so no time zone moves them.
class R4DatePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString firstDate READ firstDate WRITE setFirstDate NOTIFY changed)
    Q_PROPERTY(QString lastDate READ lastDate WRITE setLastDate NOTIFY changed)
    Q_PROPERTY(QString initialDate READ initialDate WRITE setInitialDate NOTIFY changed)
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY changed)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY changed)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY changed)
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY changed) // 1..12
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
    Q_PROPERTY(QStringList monthNames READ monthNames CONSTANT)
    // The selectable years, newest first.
    Q_PROPERTY(QVariantList years READ years NOTIFY changed)
    // 42 cells (six weeks): {day, date, inMonth, enabled, selected}; day is 0 for a blank cell.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(QString typedError READ typedError NOTIFY changed)

public:
    explicit R4DatePickerState(QObject *parent = nullptr);

    // "07.05.2012" as a date (day and month with one or two digits); invalid otherwise.
    static QDate parseTyped(const QString &text);

    QString firstDate() const;
    void setFirstDate(const QString &iso);
    QString lastDate() const;
    void setLastDate(const QString &iso);
    QString initialDate() const;
    void setInitialDate(const QString &iso);
    QString selectedDate() const;
    QString selectedText() const;
    int shownYear() const { return m_shown.year(); }
    int shownMonth() const { return m_shown.month(); }
    QString monthTitle() const;
    bool canGoBack() const;
    bool canGoForward() const;
    QStringList weekdays() const;
    QStringList monthNames() const;
    QVariantList years() const;
    QVariantList cells() const;
    QString typedError() const { return m_typedError; }

    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    Q_INVOKABLE void showMonth(int year, int month);
    // A day cell or any date inside the range.
    Q_INVOKABLE void select(const QString &iso);
    // The text field: a whole valid date inside the range selects it; anything else says why.
    Q_INVOKABLE void type(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QDate clamp(const QDate &date) const;
    void setShown(const QDate &anyDayOfMonth);

    QDate m_first = QDate(1900, 1, 1);
    QDate m_last = QDate::currentDate();
    QDate m_initial;
    QDate m_selected;
    QDate m_shown; // the first day of the shown month
    QString m_typedError;
};
