#pragma once

#include <QObject>
#include <QString>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

// What the root needs of the session controller: its status, a notice on every change (also one
// that leaves the status as it was) and a valid access token.
class RootSession : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Status status READ status NOTIFY changed)
public:
    enum class Status { loading, signedOut, verification, signedIn, expired, suspended, offline };
    Q_ENUM(Status)

    using QObject::QObject;
    virtual Status status() const = 0;
    virtual QCoro::Task<QString> validAccessToken() = 0;

Q_SIGNALS:
    void changed();
};
