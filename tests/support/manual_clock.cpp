/*
 * Keeps timers as shared entries in a list and, in advance(), steps the time to each due moment
 * and runs that entry's callback. The handle given to the caller shares the entry, so stopping or
 * destroying it just clears a flag, and the next sweep in advance() drops the entry. Time is held
 * in microseconds, while intervals and steps arrive in milliseconds.
 */
#include "manual_clock.h"

#include <QCoreApplication>

#include <algorithm>

struct ManualClock::Entry {
    qint64 dueUs = 0;
    qint64 intervalUs = 0;
    bool repeating = false;
    bool active = true;
    quint64 order = 0;
    QPointer<QObject> context;
    // Tells a timer started without a context from one whose context was destroyed; the QPointer
    // is null in both cases.
    bool hasContext = false;
    std::function<void()> callback;
};

namespace {
class ManualTimer final : public ClockTimer {
public:
    explicit ManualTimer(std::shared_ptr<ManualClock::Entry> entry) : m_entry(std::move(entry)) {}
    ~ManualTimer() override { m_entry->active = false; }
    bool isActive() const override { return m_entry->active; }
    void stop() override { m_entry->active = false; }

private:
    std::shared_ptr<ManualClock::Entry> m_entry;
};
} // namespace

ManualClock::ManualClock(qint64 startMs) : m_nowUs(startMs * 1000) {}

ManualClock::~ManualClock()
{
    // Leaves the current clock alone when another one has been installed since.
    if (&Clock::current() == this)
        Clock::setCurrent(nullptr);
}

std::unique_ptr<ClockTimer> ManualClock::startTimer(qint64 intervalMs, bool repeating, QObject *context,
                                                    std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>();
    entry->intervalUs = std::max<qint64>(intervalMs, 0) * 1000;
    entry->dueUs = m_nowUs + entry->intervalUs;
    entry->repeating = repeating;
    entry->order = ++m_sequence;
    entry->context = context;
    entry->hasContext = context != nullptr;
    entry->callback = std::move(callback);
    m_entries.append(entry);
    return std::make_unique<ManualTimer>(entry);
}

int ManualClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
}

void ManualClock::advance(qint64 ms)
{
    const qint64 targetUs = m_nowUs + ms * 1000;
    // Work already queued runs at the old time, so timers it starts are measured from there and
    // can still fire in this step.
    QCoreApplication::processEvents();
    while (true) {
        m_entries.removeIf([](const auto &e) { return !e->active || (e->hasContext && !e->context); });
        std::shared_ptr<Entry> next;
        for (const auto &entry : m_entries) {
            if (entry->dueUs > targetUs)
                continue;
            if (!next || entry->dueUs < next->dueUs || (entry->dueUs == next->dueUs && entry->order < next->order))
                next = entry;
        }
        if (!next)
            break;
        // After setNowMs() has jumped past a due time, the entry is late; the maximum keeps the
        // clock from going backwards.
        m_nowUs = std::max(m_nowUs, next->dueUs);
        // With a 100 ms interval, advance(250) from 0 fires at 100 and 200 and leaves the entry
        // due at 300. The new order number puts it behind others due at the same moment. A zero
        // interval fires once, since it would otherwise stay due and the loop would not end.
        if (next->repeating && next->intervalUs > 0) {
            next->dueUs += next->intervalUs;
            next->order = ++m_sequence;
        } else {
            next->active = false;
        }
        auto callback = next->callback;
        callback();
        QCoreApplication::processEvents();
    }
    m_nowUs = targetUs;
    QCoreApplication::processEvents();
}
