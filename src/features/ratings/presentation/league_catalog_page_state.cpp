/*
 * Lists leagues in two groups of cards and sends or withdraws the player's applications. Loading
 * asks for the age leagues first and takes the common list only when those are not enabled;
 * rebuild() then turns the answer into cards. Applying and withdrawing share send(), which marks
 * the league busy, makes the call and reloads the list after a success. The set of busy codes
 * joins both paths: it is written into the cards on a rebuild too, so a reload during a call keeps
 * the mark.
 */
#include "features/ratings/presentation/league_catalog_page_state.h"

#include "core/async/late_answer_guard.h"
#include "core/async/load_state.h"
#include "core/format/json_read.h"
#include "features/ratings/data/rating_failure.h"
#include "features/ratings/presentation/rating_text.h"

namespace {

// Both models use these names, and the card built in rebuild() must use the same keys; setBusy()
// relies on "code" and "busy".
const QByteArrayList kFields{"code",          "name",        "badgeKey", "member", "description", "rangeText",
                             "remainderText", "pendingText", "action",   "actionText", "busy",    "applicationId"};

} // namespace

LeagueCatalogPageState::LeagueCatalogPageState(QObject *parent)
    : RatingPageState(parent), m_load(new LoadState(this)), m_standard(new RatingCardsModel(kFields, this)),
      m_special(new RatingCardsModel(kFields, this))
{
    m_load->setShowLoadingOnEveryLoad(true);
    m_load->setLoader([this] { return fetch(); });
    m_load->setErrorText([](std::exception_ptr) { return QStringLiteral("Лиги временно недоступны"); });
    connect(m_load, &LoadState::loaded, this, &LeagueCatalogPageState::rebuild);
    connect(m_load, &LoadState::changed, this, &LeagueCatalogPageState::changed);
}

QString LeagueCatalogPageState::joinPolicyLabel(const QString &policy)
{
    if (policy == QLatin1String("APPLICATION"))
        return QStringLiteral("Вступление по заявке");
    if (policy == QLatin1String("ADMIN_ONLY"))
        return QStringLiteral("По приглашению организатора");
    // Any other policy, a missing one included, reads as automatic.
    return QStringLiteral("Автоматическое вступление");
}

void LeagueCatalogPageState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_load->reload();
}

void LeagueCatalogPageState::reload()
{
    // Set here too, so that a start() after an explicit reload does not load a second time.
    m_started = true;
    m_load->reload();
}

QCoro::Task<QVariant> LeagueCatalogPageState::fetch()
{
    const auto api = this->api();
    const QString token = co_await this->token();
    const QJsonObject ages = co_await api->ageLeagues(token);
    // Either kind of answer ends up as the value of the same load; this flag is what official()
    // later uses to tell them apart.
    if (JsonRead::isTrue(ages, QStringLiteral("enabled")))
        co_return ages;
    co_return co_await api->leagues(token);
}

bool LeagueCatalogPageState::official() const
{
    return m_load->hasValue() && JsonRead::isTrue(m_load->value().toJsonObject(), QStringLiteral("enabled"));
}

QVariantMap LeagueCatalogPageState::ageLeagues() const
{
    return official() ? m_load->value().toJsonObject().toVariantMap() : QVariantMap();
}

QString LeagueCatalogPageState::ratingText() const
{
    return QStringLiteral("Ваш рейтинг — ")
           + RatingText::total(m_load->value().toJsonObject().value(QLatin1String("ratingTotal")));
}

void LeagueCatalogPageState::rebuild()
{
    // With age leagues in force the answer is replaced by an empty object, so the loop finds no
    // leagues and both card lists are emptied.
    const QJsonObject answer = official() ? QJsonObject() : m_load->value().toJsonObject();
    const qint64 rating = JsonRead::integer(answer, QStringLiteral("ratingTotal"));
    QList<QVariantMap> standard;
    QList<QVariantMap> special;
    for (const QJsonObject &league : JsonRead::objects(answer, QStringLiteral("leagues"))) {
        const QString kind = JsonRead::string(league, QStringLiteral("kind"));
        // A league of any other kind is left out, as it belongs to neither list.
        if (kind != QLatin1String("STANDARD") && kind != QLatin1String("SPECIAL"))
            continue;
        const bool isStandard = kind == QLatin1String("STANDARD");
        const QString code = RatingText::value(league.value(QLatin1String("code")), {});
        // Membership is told by the presence of an object; null or a missing field means the
        // player is outside the league.
        const bool member = league.value(QLatin1String("membership")).isObject();
        const qint64 minRating = JsonRead::integer(league, QStringLiteral("minRating"));
        // Optional, because a league without an upper limit must differ from one whose limit is 0.
        const auto maxRating = JsonRead::optionalInteger(league, QStringLiteral("maxRating"));
        const QString policy = JsonRead::string(league, QStringLiteral("joinPolicy"));
        const QJsonObject application = JsonRead::object(league, QStringLiteral("application"));
        const QString status = JsonRead::string(application, QStringLiteral("status"));

        // A standard league with limits 1000 and 1999 reads "1000–1999 рейтинга", and without the
        // upper one "от 1000 рейтинга". A special league shows how to join instead.
        QString range = isStandard ? (maxRating ? QString::number(minRating) + u'–' + QString::number(*maxRating)
                                                      + QStringLiteral(" рейтинга")
                                                : QStringLiteral("от ") + QString::number(minRating)
                                                      + QStringLiteral(" рейтинга"))
                                   : joinPolicyLabel(policy);
        QString remainder;
        // With a rating of 850 and a lower limit of 1000 this reads "Осталось набрать 150". At
        // exactly 1000 nothing is left to gain and the text stays empty.
        if (isStandard && !member && minRating > rating)
            remainder = QStringLiteral("Осталось набрать ") + QString::number(minRating - rating);
        Action action = Action::None;
        QString actionText;
        QString pending;
        // Only a special league the player is not in can offer an action, and only when it takes
        // applications.
        if (!isStandard && !member && policy == QLatin1String("APPLICATION")) {
            if (status == QLatin1String("PENDING")) {
                pending = QStringLiteral("Заявка рассматривается");
                action = Action::Withdraw;
                actionText = QStringLiteral("Отозвать");
            } else {
                // Every status but PENDING allows applying, including the empty one of a league
                // never applied to; REJECTED changes just the wording of the button.
                action = Action::Apply;
                actionText = status == QLatin1String("REJECTED") ? QStringLiteral("Подать повторно")
                                                                 : QStringLiteral("Подать заявку");
            }
        } else if (!isStandard && !member && policy == QLatin1String("ADMIN_ONLY")) {
            pending = QStringLiteral("Вступление назначает организатор");
        }
        const QJsonValue badgeKey = league.value(QLatin1String("badgeKey"));
        // A badge key that is not a text becomes an invalid variant, which
        // Leagues::leagueBadgeAsset() treats as absent. The action is stored as the int of its
        // enum.
        QVariantMap card{{"code", code},
                         {"name", JsonRead::string(league, QStringLiteral("name"))},
                         {"badgeKey", badgeKey.isString() ? QVariant(badgeKey.toString()) : QVariant()},
                         {"member", member},
                         {"description", JsonRead::string(league, QStringLiteral("description"))},
                         {"rangeText", range},
                         {"remainderText", remainder},
                         {"pendingText", pending},
                         {"action", int(action)},
                         {"actionText", actionText},
                         {"busy", m_busy.contains(code)},
                         {"applicationId", RatingText::value(application.value(QLatin1String("id")), {})}};
        (isStandard ? standard : special).append(card);
    }
    m_standard->setCards(std::move(standard));
    m_special->setCards(std::move(special));
    Q_EMIT changed();
}

void LeagueCatalogPageState::setBusy(const QString &code, bool busy)
{
    if (busy)
        m_busy.insert(code);
    else
        m_busy.remove(code);
    // The mark is worked out again for every card from the set, without a full rebuild, so the
    // last answer is not read again and other leagues with a call under way keep their mark.
    for (RatingCardsModel *model : {m_standard, m_special}) {
        QList<QVariantMap> cards = model->cards();
        for (QVariantMap &card : cards)
            card.insert(QStringLiteral("busy"), m_busy.contains(card.value("code").toString()));
        model->setCards(std::move(cards));
    }
}

void LeagueCatalogPageState::apply(const QString &code, const QString &message)
{
    // The check goes by league code, so applying and withdrawing block each other within one
    // league, while calls for different leagues may overlap.
    if (m_busy.contains(code))
        return;
    send(code, true, message.trimmed());
}

void LeagueCatalogPageState::withdraw(const QString &applicationId, const QString &code)
{
    if (m_busy.contains(code))
        return;
    // The last argument of send() has two meanings: the application id here, the message when
    // applying.
    send(code, false, applicationId);
}

// The parameters are taken by value, since the caller's references may be gone after the first
// suspension.
QCoro::Task<void> LeagueCatalogPageState::send(QString code, bool applying, QString argument)
{
    const LateAnswerGuard alive(this);
    // Set before the first wait, so a second tap during the token request is already turned away
    // by apply() or withdraw().
    setBusy(code, true);
    bool done = false;
    try {
        const auto api = this->api();
        const QString token = co_await this->token();
        // Checked after the token arrives: if the page has gone by then, no request is sent.
        if (alive) {
            if (applying)
                co_await api->applyToLeague(code, clampComment(argument), token);
            else
                co_await api->withdrawLeagueApplication(argument, token);
            // Reached only when the call returned without throwing, so a refusal never triggers
            // the reload below.
            done = true;
        }
    } catch (const RatingFailure &) {
        // Only a refusal by the server is reported, with wording that follows the direction of the
        // call; the guard keeps a destroyed object from emitting.
        if (alive)
            Q_EMIT snackRequested(applying ? QStringLiteral("Не удалось отправить заявку. Попробуйте ещё раз.")
                                           : QStringLiteral("Не удалось отозвать заявку."));
    } catch (...) {
        // No connection or no token: nothing is said; the list stays as it was.
    }
    // Nothing below may run without the object, as both the busy set and the load belong to it.
    if (!alive)
        co_return;
    // The mark is cleared after a failure as well, or the league would stay blocked. It comes
    // before the reload, so the rebuilt cards are no longer busy.
    setBusy(code, false);
    if (done)
        m_load->reload();
}
