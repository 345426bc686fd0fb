#pragma once

#include <QJsonObject>
#include <QString>

// The name a leaderboard or standings row shows: the display name or "Участник", then " · " and
// the city when there is one.
QString publicPlayerName(const QJsonObject &player);
