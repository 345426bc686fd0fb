#pragma once

#include "core/config/app_config.h"
#include "fake_service.h"
#include "task_wait.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <exception>
#include <optional>
#include <type_traits>

// Helpers for API client tests against FakeService.
namespace ApiClientTesting {

// A test configuration on the fake service; pathSuffix gives the base a path ("/api") so that
// a resolved URL (base path replaced) and an appended one (base path kept) differ.
inline AppConfig configFor(const FakeService &service, const QString &pathSuffix = {})
{
    return AppConfig::fromValues(QStringLiteral("test"), service.baseUrl().toString() + pathSuffix,
                                 QStringLiteral("ws://127.0.0.1:1/v1/realtime"));
}

// Runs the task to its end and rethrows its exception (see task_wait.h).
template <typename T>
T wait(QCoro::Task<T> &&task)
{
    return waitTask(std::move(task));
}

// Runs the task; the exception of type E it failed with, or none when it succeeded or failed
// otherwise (the other failure's text is printed).
template <typename E, typename T>
std::optional<E> failureOf(QCoro::Task<T> &&task)
{
    try {
        wait(std::move(task));
    } catch (const E &error) {
        return error;
    } catch (const std::exception &other) {
        qWarning("failed with another exception: %s", other.what());
    }
    return std::nullopt;
}

// The header of a recorded request, or none when absent.
inline std::optional<QByteArray> headerOf(const RecordedRequest &request, const QByteArray &name)
{
    if (!request.hasHeader(name))
        return std::nullopt;
    return request.header(name);
}

// Checks the one request an API call sent: method, target, the authorization (by default the
// bearer token "tok"; none when nullopt), the client version, the body as sent and a JSON content
// type exactly when jsonBody. Callers return when QTest::currentTestFailed().
inline void verifyPlayerRequest(const FakeService &service, const QByteArray &method, const QString &target,
                                const QByteArray &body, bool jsonBody,
                                const std::optional<QByteArray> &authorization = QByteArray("Bearer tok"))
{
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest &r = service.requests().first();
    QCOMPARE(r.method, method);
    QCOMPARE(r.target(), target);
    QCOMPARE(headerOf(r, "authorization"), authorization);
    QCOMPARE(r.header("x-player-version"), QByteArray("1.1.20"));
    QCOMPARE(QString::fromUtf8(r.body), QString::fromUtf8(body));
    QCOMPARE(headerOf(r, "content-type"), jsonBody ? std::optional<QByteArray>("application/json") : std::nullopt);
}

} // namespace ApiClientTesting
