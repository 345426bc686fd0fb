/*
 * Computes the time left until a start instant and words it for the eye and for screen readers,
 * next to a participant count. No remaining time is stored: a timer emits ticked each second, and
 * the bound texts are then worked out again from the current clock, so a late tick adds no drift.
 * The static functions hold the arithmetic and wording, and the members feed them the stored
 * values and the clock.
 */
#include "presentation_v4/features/tournaments/lobby_countdown_state.h"

#include "core/format/iso_date_time.h"
#include "platform/clock.h"

namespace {

// Pads to at least two digits but never cuts: 7 gives "07" and 120 gives "120", which long
// countdowns need for their hours.
QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

LobbyCountdownState::LobbyCountdownState(QObject *parent) : QObject(parent) {}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the
// complete type to delete it.
LobbyCountdownState::~LobbyCountdownState() = default;

void LobbyCountdownState::componentComplete()
{
    m_timer = Clock::current().startTimer(1000, true, this, [this] { Q_EMIT ticked(); });
}

void LobbyCountdownState::setStartAt(const QVariant &startAt)
{
    if (m_startAt == startAt)
        return;
    m_startAt = startAt;
    Q_EMIT changed();
    // The time texts notify through ticked, so without this they would show the old start until
    // the next second.
    Q_EMIT ticked();
}

void LobbyCountdownState::setRegistered(int registered)
{
    if (m_registered == registered)
        return;
    m_registered = registered;
    Q_EMIT changed();
}

void LobbyCountdownState::setCapacity(const QVariant &capacity)
{
    if (m_capacity == capacity)
        return;
    m_capacity = capacity;
    Q_EMIT changed();
}

LobbyCountdownState::Parts LobbyCountdownState::remaining(const QVariant &startAt, qint64 nowMs)
{
    Parts parts;
    if (startAt.typeId() != QMetaType::QString)
        return parts;
    const std::optional<qint64> startUs = IsoDateTime::parseUs(startAt.toString());
    if (!startUs)
        return parts;
    const qint64 left = *startUs / 1000 - nowMs;
    if (left <= 0)
        return parts;
    // Fractions of a second are dropped: 7384900 ms left gives 7384 s, shown as 02:03:04, and the
    // last 999 ms already show 00:00:00.
    const qint64 totalSeconds = left / 1000;
    parts.hours = totalSeconds / 3600;
    parts.minutes = int(totalSeconds / 60 % 60);
    parts.seconds = int(totalSeconds % 60);
    return parts;
}

QString LobbyCountdownState::timeText(const Parts &parts)
{
    return twoDigits(parts.hours) + u':' + twoDigits(parts.minutes) + u':' + twoDigits(parts.seconds);
}

QString LobbyCountdownState::accessibleLabel(const Parts &parts)
{
    return QStringLiteral("До начала ") + twoDigits(parts.hours) + QStringLiteral(" часов ") + twoDigits(parts.minutes)
           + QStringLiteral(" минут ") + twoDigits(parts.seconds) + QStringLiteral(" секунд");
}

QString LobbyCountdownState::countText(int registered, const QVariant &capacity)
{
    QString shown;
    if (capacity.typeId() == QMetaType::QString)
        shown = capacity.toString();
    else if (capacity.canConvert<double>() && capacity.isValid() && !capacity.isNull())
        shown = QString::number(capacity.toDouble(), 'g', 15);
    return QString::number(registered) + QStringLiteral(" / ") + (shown.isEmpty() ? QStringLiteral("—") : shown);
}

LobbyCountdownState::Parts LobbyCountdownState::now() const { return remaining(m_startAt, Clock::current().nowMs()); }

QString LobbyCountdownState::timeText() const { return timeText(now()); }

QString LobbyCountdownState::accessibleLabel() const { return accessibleLabel(now()); }
