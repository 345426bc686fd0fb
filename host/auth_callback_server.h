#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

// The end of a browser sign-in: the desktop hands the callback URL to a second run of the program
// (its URL-scheme handler), which passes it over a local socket in the user's runtime folder to
// the running program. Only the same user may connect, and only while a sign-in waits.
class AuthCallbackServer : public QObject {
    Q_OBJECT
public:
    explicit AuthCallbackServer(QObject *parent = nullptr);
    ~AuthCallbackServer() override;

    // The socket's path: in the user's runtime folder, which only the user can enter.
    static QString socketPath();

    bool listen(const QString &path = socketPath());
    void close();
    bool isListening() const { return m_server.isListening(); }

    // The URL-scheme handler's side: hands the URL to the waiting program. False when no sign-in
    // waits or the URL could not be handed over.
    static bool forward(const QByteArray &callbackUrl, const QString &path = socketPath());

    // A callback URL is at most this long; a longer message is dropped.
    static constexpr qsizetype maximumLength = 16 * 1024;

Q_SIGNALS:
    // The bytes one peer sent; what they are is the receiver's to judge.
    void received(const QByteArray &callbackUrl);

private:
    void accept();

    QLocalServer m_server;
};
