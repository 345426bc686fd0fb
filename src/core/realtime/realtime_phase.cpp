/*
 * Maps each phase to a fixed lower-case name. The switch has no default, so a compiler that warns
 * about unhandled enumerators can point out a new phase that still lacks a name.
 */
#include "core/realtime/realtime_phase.h"

QString realtimePhaseName(RealtimePhase phase)
{
    switch (phase) {
    case RealtimePhase::connecting: return QStringLiteral("connecting");
    case RealtimePhase::authenticating: return QStringLiteral("authenticating");
    case RealtimePhase::subscribing: return QStringLiteral("subscribing");
    case RealtimePhase::live: return QStringLiteral("live");
    case RealtimePhase::recovering: return QStringLiteral("recovering");
    case RealtimePhase::reconnecting: return QStringLiteral("reconnecting");
    case RealtimePhase::disconnected: return QStringLiteral("disconnected");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is then
    // a null string.
    return {};
}
