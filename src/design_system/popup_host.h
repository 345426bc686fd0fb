#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

class QQuickItem;

// Shows a popup (dialog or sheet) of the module over the context's window, with its state object
// set as the property stateProperty, and resolves with what the state reports through its
// signal finished(QVariant), or an invalid variant when the popup goes away otherwise (closed or
// destroyed from outside, e.g. with its context page). The popup and its state belong to the
// context; the state is deleted with the popup. Nothing opens without a window and an engine.
QCoro::Task<QVariant> showPopup(QQuickItem *context, QUrl url, QString stateProperty, QObject *state);
