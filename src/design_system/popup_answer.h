#pragma once

#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

class QQuickItem;

// Opens a popup of the module over the context's window and waits for its answer. The popup's
// root declares `signal answered(var value)`; answering closes it. Resolves to that value, or to
// an invalid QVariant when the popup closed without one (cancel, escape, a press outside) or went
// away with its context.
QCoro::Task<QVariant> showPopupForAnswer(QQuickItem *context, QUrl url, QVariantMap properties = {});
