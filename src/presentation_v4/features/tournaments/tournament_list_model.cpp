/*
 * Turns tournament maps into ready-made text cards and serves them to a view as rows.
 * setTournaments() builds a full new set of cards through card() and compares it with the present
 * one to choose between no signal, an in-place update and a full reset. data() then only picks a
 * field of the stored card, except for the accent, which is worked out from the row when asked.
 */
#include "presentation_v4/features/tournaments/tournament_list_model.h"

#include "features/tournaments/data/tournament_api.h"
#include "presentation_v4/product_sections/product_format.h"
#include "presentation_v4/v4_design_system/r4_layout.h"

namespace {

// An unknown code, or a value that is not a string, gives an empty line, so a card shows no access
// text rather than a raw code.
QString accessLine(const QJsonValue &access)
{
    const QString code = access.toString();
    if (code == u"SUBSCRIPTION_ONLY")
        return QStringLiteral("Только по абонементу");
    if (code == u"SUBSCRIPTION_OR_PROMO")
        return QStringLiteral("По абонементу или промокоду");
    if (code == u"PROMO_ONLY")
        return QStringLiteral("Только по промокоду");
    return {};
}

} // namespace

TournamentListModel::TournamentListModel(QObject *parent) : QAbstractListModel(parent) {}

TournamentListModel::Card TournamentListModel::card(const QJsonObject &t, const QHash<QString, QString> &leagueNames)
{
    Card c;
    c.tournamentId = ProductFormat::text(t.value(QStringLiteral("tournamentId")));
    c.title = ProductFormat::text(t.value(QStringLiteral("title")));
    const QJsonValue number = t.value(QStringLiteral("tournamentNumber"));
    // The number is used only when it arrives as a JSON string: "12" with the title "Кубок" gives
    // "№ 12 · Кубок". A numeric or missing value leaves the title alone.
    c.titleLine = number.isString() ? QStringLiteral("№ ") + number.toString() + QStringLiteral(" · ") + c.title : c.title;
    c.start = ProductFormat::shortDate(t.value(QStringLiteral("startAt")));
    c.access = accessLine(t.value(QStringLiteral("registrationAccess")));
    const QJsonValue author = t.value(QStringLiteral("authorName"));
    if (author.isString())
        c.author = QStringLiteral("Автор: ") + author.toString();
    c.format = ProductFormat::gameMode(t.value(QStringLiteral("gameModeLabel")));
    c.league = tournamentLeagueLabel(t.value(QStringLiteral("allowedLeagueCodes")), leagueNames);
    // Only a real JSON true counts; a missing value, the text "true" or the number 1 leaves the
    // card an ordinary one. The flag also decides the description, the status and the count below.
    c.preview = t.value(QStringLiteral("previewOnly")) == QJsonValue(true);
    const QJsonValue description = t.value(QStringLiteral("previewDescription"));
    if (c.preview && description.isString())
        c.description = description.toString();
    // The order matters: a preview says registration is not open yet even if the map also marks
    // the player as registered.
    if (c.preview)
        c.status = QStringLiteral("Скоро · Регистрация ещё не открыта");
    else if (t.value(QStringLiteral("registrationStatus")).toString() == u"REGISTERED")
        c.status = QStringLiteral("Вы участвуете · ") + ProductFormat::tournamentStatus(t);
    else
        c.status = ProductFormat::tournamentStatus(t);
    // A preview keeps an empty count. Otherwise 12 registered of 64 reads "12/64", and a missing
    // or null capacity reads "12/—", so an unknown limit is not mistaken for zero.
    if (!c.preview) {
        const QJsonValue capacity = t.value(QStringLiteral("capacity"));
        c.count = QString::number(ProductFormat::toInt(t.value(QStringLiteral("registeredCount")))) + u'/'
                  + (capacity.isUndefined() || capacity.isNull() ? QStringLiteral("—")
                                                                  : QString::number(ProductFormat::toInt(capacity)));
    }
    c.trophy = tournamentTrophyAsset(t.value(QStringLiteral("trophyKey")));
    return c;
}

void TournamentListModel::setTournaments(const QList<QJsonObject> &tournaments, const QHash<QString, QString> &leagueNames)
{
    QList<Card> cards;
    cards.reserve(tournaments.size());
    for (const QJsonObject &t : tournaments)
        cards.append(card(t, leagueNames));

    // Rows count as the same only if the ids match one by one in order; a swap of two tournaments
    // therefore takes the reset path. The size test comes first and keeps the loop within both
    // lists.
    bool sameTournaments = cards.size() == m_cards.size();
    for (qsizetype i = 0; sameTournaments && i < cards.size(); ++i)
        sameTournaments = cards.at(i).tournamentId == m_cards.at(i).tournamentId;
    if (sameTournaments) {
        // Two empty lists are equal and return here, so the last row below is at least 0 when
        // dataChanged is emitted.
        if (cards == m_cards)
            return;
        m_cards = std::move(cards);
        Q_EMIT dataChanged(index(0), index(int(m_cards.size()) - 1));
        return;
    }
    // The swap has to sit between the begin and end calls, which make views drop their old
    // indexes. countChanged is needed only on this path, because matching ids imply an equal
    // count; it is also emitted when only the order changed.
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    Q_EMIT countChanged();
}

// A list has no child rows, so a valid parent gets 0.
int TournamentListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_cards.size()); }

QVariant TournamentListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const Card &c = m_cards.at(index.row());
    switch (role) {
    case TournamentIdRole: return c.tournamentId;
    case TitleRole: return c.title;
    case TitleLineRole: return c.titleLine;
    case StartRole: return c.start;
    case AccessRole: return c.access;
    case AuthorRole: return c.author;
    case FormatRole: return c.format;
    case LeagueRole: return c.league;
    case DescriptionRole: return c.description;
    case PreviewRole: return c.preview;
    case StatusRole: return c.status;
    case CountRole: return c.count;
    case TrophyRole: return c.trophy;
    // The accent belongs to the position and not to the card, so a tournament that moves takes the
    // colour of its new row. A colour set through setAccent() replaces the cycle for every row.
    case AccentRole: return m_accent ? *m_accent : R4Layout::cardAccent(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> TournamentListModel::roleNames() const
{
    return {{TournamentIdRole, "tournamentId"}, {TitleRole, "title"},       {TitleLineRole, "titleLine"},
            {StartRole, "start"},               {AccessRole, "access"},     {AuthorRole, "author"},
            {FormatRole, "format"},             {LeagueRole, "league"},     {DescriptionRole, "description"},
            {PreviewRole, "preview"},           {StatusRole, "status"},     {CountRole, "count"},
            {TrophyRole, "trophy"},             {AccentRole, "accent"}};
}

// Gives an empty string for a row outside the list, such as the -1 of a view without a current
// item.
QString TournamentListModel::tournamentIdAt(int row) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row).tournamentId : QString();
}
