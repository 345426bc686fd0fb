#pragma once

#include <QObject>
#include <QString>

namespace RealtimePhases {
Q_NAMESPACE

// The connection's life cycle. Only compared for identity; no code depends on the order.
enum class RealtimePhase { connecting, authenticating, subscribing, live, recovering, reconnecting, disconnected };
Q_ENUM_NS(RealtimePhase)
} // namespace RealtimePhases

using RealtimePhases::RealtimePhase;

// The value's name as written to the log ("live", "reconnecting", ...).
QString realtimePhaseName(RealtimePhase phase);
