#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class AuthController;
class TournamentApi;

// What the tournament page, the lobby and the spectator page are opened with: the session
// controller, the tournament client and the tournament's id. A page's state starts once its
// component is complete.
class TournamentPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY inputsChanged)
    Q_PROPERTY(TournamentApi *tournamentApi READ tournamentApi WRITE setTournamentApi NOTIFY inputsChanged)
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY inputsChanged)

public:
    explicit TournamentPageState(QObject *parent = nullptr) : QObject(parent) {}

    void classBegin() override {}
    void componentComplete() override { start(); }
    virtual void start() = 0;

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    TournamentApi *tournamentApi() const { return m_api; }
    void setTournamentApi(TournamentApi *api);
    QString tournamentId() const { return m_id; }
    void setTournamentId(const QString &id);

Q_SIGNALS:
    void inputsChanged();

protected:
    // The text, or "—" when it is empty.
    static QString orDash(const QString &text) { return text.isEmpty() ? QStringLiteral("—") : text; }

    // Awaits a task to its end and keeps the first failure, so that every request of a load has
    // ended before the load reports.
    template <typename T>
    static QCoro::Task<std::optional<T>> settle(QCoro::Task<T> task, std::exception_ptr &failure)
    {
        try {
            co_return co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        co_return std::nullopt;
    }

    QPointer<AuthController> m_controller;
    QPointer<TournamentApi> m_api;
    QString m_id;
};
