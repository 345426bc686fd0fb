#pragma once

#include "core/network/api_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// Client of the tournament catalogue, detail, lobby, materials, leagues, spectator access,
// enrolment, leaving and watching. Refusals throw TournamentFailure, a success body of the wrong
// kind JsonBodyError. A QObject so that pages can hand it on to the pages they open in QML.
class TournamentApi : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screens that open tournament pages")
public:
    explicit TournamentApi(AppConfig config, QObject *parent = nullptr);

    // Every page, following "nextCursor"; the last page's object with all pages' tournaments.
    // A cursor seen before fails with a TournamentFailure of status 0 (no HTTP answer behind it).
    QCoro::Task<QJsonObject> catalogPages(QString accessToken, std::optional<QString> status = std::nullopt);
    QCoro::Task<QJsonObject> catalog(QString accessToken);
    // The catalogue without a session (the guest journey).
    QCoro::Task<QJsonObject> publicCatalog();
    QCoro::Task<QJsonObject> detail(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonObject> lobby(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonObject> spectatorAccess(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonArray> materials(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonObject> leagues(QString accessToken);
    QCoro::Task<QJsonObject> enroll(QString tournamentId, QString accessToken, std::optional<QString> promoCode = std::nullopt);
    QCoro::Task<QJsonObject> leave(QString tournamentId, QString accessToken);
    QCoro::Task<QJsonObject> watch(QString tournamentId, QString accessToken);

    const AppConfig &config() const { return m_api.config(); }

private:
    ApiClient m_api;
};

// Whether an active-game answer is a running game of the given tournament.
bool isActiveGameForTournament(const QJsonObject &activeGame, const QString &tournamentId);

// The league line of a tournament card from its league codes and the league names by code.
QString tournamentLeagueLabel(const QJsonValue &leagueCodes, const QHash<QString, QString> &namesByCode);
