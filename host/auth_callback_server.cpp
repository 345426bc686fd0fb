#include "auth_callback_server.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A peer of another user is refused even if the folder's rights let it reach the socket.
bool peerIsThisUser(QLocalSocket *socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

AuthCallbackServer::AuthCallbackServer(QObject *parent) : QObject(parent)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &AuthCallbackServer::accept);
}

AuthCallbackServer::~AuthCallbackServer() { close(); }

QString AuthCallbackServer::socketPath()
{
    // Qt makes the runtime folder the user's own (mode 0700) or falls back to one that is.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("velmora-sign-in"));
}

bool AuthCallbackServer::listen(const QString &path)
{
    close();
    // A socket left by a program that ended without closing it.
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void AuthCallbackServer::close()
{
    if (m_server.isListening()) {
        const QString path = m_server.fullServerName();
        m_server.close();
        QLocalServer::removeServer(path);
    }
}

void AuthCallbackServer::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        if (!peerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The message ends when the peer closes its side; a message too long is dropped whole.
        auto buffer = std::make_shared<QByteArray>();
        auto tooLong = std::make_shared<bool>(false);
        auto take = [socket, buffer, tooLong] {
            if (*tooLong)
                return;
            buffer->append(socket->readAll());
            if (buffer->size() > maximumLength) {
                *tooLong = true;
                buffer->clear();
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, take);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer, tooLong, take] {
            take();
            socket->deleteLater();
            if (*tooLong || buffer->isEmpty())
                return;
            Q_EMIT received(std::exchange(*buffer, {}).trimmed());
        });
    }
}

bool AuthCallbackServer::forward(const QByteArray &callbackUrl, const QString &path)
{
    if (callbackUrl.isEmpty() || callbackUrl.size() > maximumLength)
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(callbackUrl);
    if (!socket.waitForBytesWritten(2000))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    return true;
}
