#include "features/guest/application/guest_result_loader.h"

#include "features/guest/data/guest_api.h"

GuestResultLoader::GuestResultLoader(std::shared_ptr<GuestApi> api, QString tournamentId, QObject *parent)
    : QObject(parent), m_api(std::move(api)), m_tournamentId(std::move(tournamentId))
{
}

QCoro::Task<QJsonObject> GuestResultLoader::loadResult(QString accessToken)
{
    // Copied to the frame: the loader may go away with its page while the request runs.
    const std::shared_ptr<GuestApi> api = m_api;
    const QString tournamentId = m_tournamentId;
    co_return co_await api->result(tournamentId, accessToken);
}
