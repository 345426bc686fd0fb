#pragma once

#include "features/guest/presentation/guest_journey_state.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

// What the guest pages over the guest page are opened with: the journey, whose session and
// clients they use, and whether the page stack shows them (a page that is leaving changes no page).
class GuestPageState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(GuestJourneyState *journey READ journey WRITE setJourney NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY inputsChanged)

public:
    explicit GuestPageState(QObject *parent = nullptr) : QObject(parent) {}

    GuestJourneyState *journey() const { return m_journey; }
    void setJourney(GuestJourneyState *journey);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

Q_SIGNALS:
    void inputsChanged();

protected:
    QPointer<GuestJourneyState> m_journey;
    bool m_shown = false;
};
