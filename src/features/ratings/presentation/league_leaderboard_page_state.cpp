/*
 * Loads the first page of one league's table and splits the answer into the rows and the player's
 * own result. start() and reload() ask m_load to run fetch(), and a finished load leads to show(),
 * which fills m_me and m_rows and then emits changed(). The league code has to be set before the
 * load, since fetch() reads it at its beginning.
 */
#include "features/ratings/presentation/league_leaderboard_page_state.h"

#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"

LeagueLeaderboardPageState::LeagueLeaderboardPageState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_rows(new RatingRowsModel(this))
{
    m_load->setLoader([this] { return fetch(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Не удалось загрузить рейтинг"); });
    connect(m_load, &LoadState::loaded, this, &LeagueLeaderboardPageState::show);
}

// Stores the code without loading anything: the table changes only with the next load, and once
// the page has started that takes a reload(), because start() then does nothing.
void LeagueLeaderboardPageState::setLeagueCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT changed();
}

RatingRowsModel::Row LeagueLeaderboardPageState::leagueRow(const QJsonObject &row, const QJsonObject &me)
{
    RatingRowsModel::Row out;
    out.own = RatingText::isOwnRow(row, me);
    out.tone = out.own ? RatingRowsModel::Tone::Own : RatingRowsModel::Tone::Plain;
    out.place = RatingText::place(row.value(QLatin1String("place")));
    out.name = RatingText::rowName(row, true);
    out.total = RatingText::total(row.value(QLatin1String("total")));
    out.avatarKey = JsonRead::string(row, QStringLiteral("avatarKey"));
    return out;
}

void LeagueLeaderboardPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

void LeagueLeaderboardPageState::reload()
{
    m_started = true;
    m_load->reload();
}

QCoro::Task<QVariant> LeagueLeaderboardPageState::fetch()
{
    const auto api = this->api();
    // Copied before the first suspension, so a code set while the token is awaited does not change
    // this request.
    const QString code = m_code;
    const QString token = co_await this->token();
    co_return co_await api->leaderboard(token, 0, code, QStringLiteral("LEAGUE"));
}

void LeagueLeaderboardPageState::show()
{
    const QJsonObject answer = m_load->value().toJsonObject();
    // Replaced before the rows, because reset() takes it along with leagueRow(), which marks the
    // player's own row by it.
    m_me = JsonRead::object(answer, QStringLiteral("me"));
    m_rows->reset(JsonRead::objects(answer, QStringLiteral("items")), m_me, &leagueRow);
    Q_EMIT changed();
}

QString LeagueLeaderboardPageState::mePlace() const { return RatingText::place(m_me.value(QLatin1String("place"))); }

QString LeagueLeaderboardPageState::meText() const
{
    return QStringLiteral("Ваш результат: ") + RatingText::total(m_me.value(QLatin1String("total"))) + QStringLiteral(" баллов");
}
