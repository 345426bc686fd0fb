#pragma once

class QQmlEngine;

// Framework hook: a Qt message handler (warnings and worse) chained to the one installed before,
// plus the QML engine's warnings. Platform hook: a terminate handler for exceptions that escape
// every handler. Both write one event and leave the default reporting in place.
void installQaErrorHandlers();
void attachQaErrorHandlers(QQmlEngine *engine);
