#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

// Game state and result documents as the server sends them, trimmed to what the panels read.
namespace StandingsFixtures {

inline QJsonValue parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object().value("v"); }

// The game state's live standings: the third row has no place, the second is the player, the
// first carries an exact score; "leagueStandings" has one league without "ownPlace" and one
// league code outside the table.
inline const QByteArray liveState = R"({"v": {
  "standings": [
    {"place": 1, "displayName": "Мария", "city": "Казань", "totalScore": 12, "totalScoreExact": {"numerator": "25", "denominator": "2"}},
    {"place": 2, "displayName": "Тимур", "city": "", "totalScore": 11, "isSelf": true},
    {"displayName": null, "city": "Уфа"}
  ],
  "ownPlace": 2,
  "participantCount": 40,
  "leagueStandings": [
    {"leagueCode": "school", "ownPlace": 1, "participantCount": 7,
     "rows": [{"place": 1, "displayName": "Тимур", "totalScore": 11, "isSelf": true}]},
    {"leagueCode": "youth", "rows": [{"place": 1, "displayName": "Мария", "totalScore": 12}]},
    {"leagueCode": "platinum", "rows": "not a list"},
    {"rows": []}
  ]
}})";

// The progress of a package: topics A, B, A, C (A has 9 items), one entry that is not an object.
inline const QByteArray progressState = R"({"v": {"progress": [
  {"topic": "Атомы", "status": "CORRECT", "number": 1, "value": 10},
  {"topic": "Битвы", "status": "INCORRECT", "number": 2, "value": 20},
  {"topic": "Атомы", "status": "SKIPPED", "number": 3, "value": 30},
  {"topic": "Вулканы", "status": "CURRENT", "number": 4, "value": 2.5},
  {"topic": "Атомы", "status": "NO_ANSWER", "number": 5},
  {"topic": "Атомы", "status": "UPCOMING", "number": 6, "value": 10},
  {"topic": "Атомы", "status": "UPCOMING", "number": 7, "value": 10},
  {"topic": "Атомы", "status": "UPCOMING", "number": 8, "value": 10},
  {"topic": "Атомы", "status": "UPCOMING", "number": 9, "value": 10},
  {"topic": "Атомы", "status": "UPCOMING", "number": 10, "value": 10},
  {"topic": "Атомы", "status": "SOMETHING_NEW", "number": 11, "value": 10},
  "not an object",
  {"status": "UPCOMING", "number": 12, "value": 40}
]}})";

// The result document's final standings: two players in "school" (one of them the player),
// one in "youth", one in a league outside the table and one without a league.
inline const QByteArray result = R"({"v": [
  {"place": 1, "leaguePlace": 1, "leagueCode": "youth", "displayName": "Мария", "city": "Казань", "avatarKey": "avatar-gamer", "totalScore": 31.5},
  {"place": 2, "leaguePlace": 1, "leagueCode": "school", "displayName": "Тимур", "own": true, "totalScore": 30, "totalScoreExact": {"numerator": "91", "denominator": "3"}},
  {"place": 9, "leaguePlace": 2, "leagueCode": "school", "displayName": "Соня"},
  {"place": 12, "leagueCode": "platinum", "displayName": "Лев", "totalScore": 3},
  {"displayName": "Ева", "totalScore": 1}
]})";

} // namespace StandingsFixtures
