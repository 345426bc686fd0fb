/*
 * Turns the catalogue's age-league answer into league cards and sends the player's move to another
 * league. setAgeLeagues() stores the answer, and rebuild() derives the cards from it and from
 * m_choosing, the code of the move in flight. A move goes through choose(), which only emits the
 * question, then confirm() and send(). While m_choosing is set, further moves are refused and the
 * card buttons are disabled. Success is told by refreshRequested(), failure by m_failureText.
 */
#include "features/ratings/presentation/official_leagues_view_state.h"

#include "core/async/late_answer_guard.h"
#include "core/format/json_read.h"
#include "features/ratings/presentation/rating_text.h"

OfficialLeaguesViewState::OfficialLeaguesViewState(QObject *parent)
    : RatingPageState(parent),
      m_leagues(new RatingCardsModel(
          {"code", "name", "ageRange", "current", "selectable", "buttonText", "buttonEnabled", "note"}, this))
{
}

void OfficialLeaguesViewState::setAgeLeagues(const QVariantMap &answer)
{
    m_answer = QJsonObject::fromVariantMap(answer);
    m_list = JsonRead::objects(m_answer, QStringLiteral("leagues"));
    rebuild();
}

// An entry whose code is missing or not a string does not match, even when the code looked for is
// empty, as it can be for a player without a current league.
std::optional<QJsonObject> OfficialLeaguesViewState::league(const QString &code) const
{
    for (const QJsonObject &entry : m_list) {
        if (entry.value(QLatin1String("code")).isString() && entry.value(QLatin1String("code")).toString() == code)
            return entry;
    }
    return std::nullopt;
}

QString OfficialLeaguesViewState::currentCode() const
{
    return RatingText::value(JsonRead::object(m_answer, QStringLiteral("current")).value(QLatin1String("leagueCode")), {});
}

QString OfficialLeaguesViewState::currentName() const
{
    const auto current = league(currentCode());
    return current ? JsonRead::string(*current, QStringLiteral("name")) : QStringLiteral("Сначала заполните профиль");
}

QString OfficialLeaguesViewState::ratingText() const
{
    return RatingText::total(JsonRead::object(m_answer, QStringLiteral("current")).value(QLatin1String("ratingTotal")))
           + QStringLiteral(" рейтинговых баллов");
}

QString OfficialLeaguesViewState::ageGroupText() const
{
    // Looks up baseLeagueCode and not the current league, so a player who has moved to an older
    // group still reads the name of the base one here.
    const auto group = league(JsonRead::string(m_answer, QStringLiteral("baseLeagueCode")));
    if (!group)
        return QStringLiteral("Для определения лиги укажите имя, город и дату рождения в профиле.");
    return QStringLiteral("Возрастная группа: ") + JsonRead::string(*group, QStringLiteral("name"))
           + QStringLiteral(". Можно выбрать свою или старшую группу.");
}

bool OfficialLeaguesViewState::locked() const
{
    return JsonRead::isTrue(JsonRead::object(m_answer, QStringLiteral("current")), QStringLiteral("adminLocked"));
}

void OfficialLeaguesViewState::rebuild()
{
    const QString current = currentCode();
    const bool isLocked = locked();
    const bool profileComplete = JsonRead::isTrue(m_answer, QStringLiteral("profileComplete"));
    QList<QVariantMap> cards;
    for (const QJsonObject &entry : m_list) {
        const QString code = RatingText::value(entry.value(QLatin1String("code")), {});
        const QString minAge = RatingText::value(entry.value(QLatin1String("minAge")), {});
        const QJsonValue maxAge = entry.value(QLatin1String("maxAge"));
        // A null or missing maxAge means no upper bound: minAge 12 with maxAge 14 gives "12–14
        // лет", while minAge 18 with null gives "от 18 лет".
        const bool hasMax = !maxAge.isNull() && !maxAge.isUndefined();
        const bool isCurrent = entry.value(QLatin1String("code")).isString() && code == current && !current.isEmpty();
        const bool selectable = !isCurrent && JsonRead::isTrue(entry, QStringLiteral("selectable"));
        QString note;
        // Only a league that is neither current nor selectable gets a reason. The lock comes
        // first, as it holds whatever the profile says; with a complete profile the league counts
        // as a younger group, otherwise the profile is what is missing.
        if (!isCurrent && !selectable)
            note = isLocked          ? QStringLiteral("Выбор закреплён")
                   : profileComplete ? QStringLiteral("Младшая возрастная группа")
                                     : QStringLiteral("Нужно заполнить профиль");
        cards.append({{"code", code},
                      {"name", JsonRead::string(entry, QStringLiteral("name"))},
                      {"ageRange", hasMax ? QStringLiteral("Возрастная группа ") + minAge + u'–'
                                                + RatingText::value(maxAge, {}) + QStringLiteral(" лет")
                                          : QStringLiteral("Возрастная группа от ") + minAge + QStringLiteral(" лет")},
                      {"current", isCurrent},
                      {"selectable", selectable},
                      {"buttonText", m_choosing == code ? QStringLiteral("Переходим…") : QStringLiteral("Выбрать лигу")},
                      {"buttonEnabled", !m_choosing.has_value()},
                      {"note", note}});
    }
    m_leagues->setCards(std::move(cards));
    Q_EMIT changed();
}

void OfficialLeaguesViewState::choose(const QString &code)
{
    if (m_choosing)
        return;
    // A code that is not in the list still gets its question, with the code itself in place of the
    // name.
    const auto entry = league(code);
    const QString name = entry ? JsonRead::string(*entry, QStringLiteral("name")) : code;
    Q_EMIT confirmationRequested(
        code, QStringLiteral("Перейти в ") + name + u'?',
        QStringLiteral("Баллы остаются в той лиге, где заработаны. При возвращении прежний зачёт сохраняется. Уже "
                       "зарегистрированные турниры сохраняют прежнюю лигу; выбор применяется к новым регистрациям."));
}

void OfficialLeaguesViewState::confirm(const QString &code)
{
    // Checked again after choose(), since another move may have begun while the question was open.
    if (m_choosing)
        return;
    send(code);
}

// Takes the code by value, because a reference could dangle once the coroutine suspends. confirm()
// drops the returned task; the coroutine still runs to its end.
QCoro::Task<void> OfficialLeaguesViewState::send(QString code)
{
    const LateAnswerGuard alive(this);
    // Set before the first suspension, so a second confirm() already finds a move in flight; the
    // rebuild() below then shows the progress text on this card and disables the buttons of all
    // cards.
    m_choosing = code;
    m_failureText.clear();
    rebuild();
    bool chosen = false;
    try {
        const auto api = this->api();
        const QString token = co_await this->token();
        if (alive) {
            co_await api->chooseAgeLeague(code, token);
            chosen = true;
        }
    } catch (...) {
        if (alive)
            m_failureText = QStringLiteral("Не удалось изменить лигу. Обновите экран и попробуйте ещё раз.");
    }
    // The view may have been destroyed during an await; from here on its members are touched only
    // when it still exists.
    if (!alive)
        co_return;
    m_choosing.reset();
    rebuild();
    // Emitted last, after the busy state is cleared: the listener may replace this view, and
    // nothing after the signal uses its members.
    if (chosen)
        Q_EMIT refreshRequested();
}
