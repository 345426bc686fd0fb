#pragma once

#include "core/config/app_config.h"
#include "platform/key_value_store.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A command was asked for before the practice session was created on the server.
class PracticeSessionError : public std::runtime_error {
public:
    PracticeSessionError() : std::runtime_error("practice session is not open") {}
};

// Client of the anonymous practice session under /v1/practice/ (paths resolved against the
// base). The client proves ownership with a capability it made itself. The session and the
// command not yet confirmed live in the guest option set under "velmora.practice.v1", so a
// command cut off by a failure or a restart is sent again unchanged, with the same id.
// Each request goes through a new plain client (no version header, no log events) and the
// whole exchange is limited to 15 s. An error status throws PracticeFailure with the status.
class PracticeApi {
public:
    static constexpr const char *recordKey = "velmora.practice.v1";
    static constexpr qint64 timeoutMs = 15000;

    explicit PracticeApi(AppConfig config, KeyValueStore storage = KeyValueStore::guest());

    // Opens, resumes or (reset) restarts the session; answers the server's snapshot.
    QCoro::Task<QJsonObject> open(bool reset = false);
    // Sends one command; while an earlier one is unconfirmed, that one is sent instead.
    QCoro::Task<QJsonObject> command(QString kind, qint64 questionIndex, std::optional<QString> optionKey = std::nullopt);

    struct State;

private:
    // Shared with running calls, so a call that outlives its screen still finishes safely.
    std::shared_ptr<State> m_state;
};
