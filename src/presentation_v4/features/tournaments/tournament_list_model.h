#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <qqmlregistration.h>

// The tournament cards of a list, every text read from the tournament maps here; the delegate
// only lays a row out. Accents cycle gold, blue, violet by position.
class TournamentListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists belong to their screen's state.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        TournamentIdRole = Qt::UserRole + 1,
        TitleRole,
        TitleLineRole,
        StartRole,
        AccessRole,
        AuthorRole,
        FormatRole,
        LeagueRole,
        DescriptionRole,
        PreviewRole,
        StatusRole,
        CountRole,
        TrophyRole,
        AccentRole,
    };

    struct Card {
        QString tournamentId;
        QString title;
        QString titleLine;
        QString start;
        QString access;
        QString author;
        QString format;
        QString league;
        QString description;
        bool preview = false;
        QString status;
        QString count;
        QString trophy;

        friend bool operator==(const Card &, const Card &) = default;
    };

    explicit TournamentListModel(QObject *parent = nullptr);

    static Card card(const QJsonObject &tournament, const QHash<QString, QString> &leagueNames);

    // Replaces the rows. The same tournaments in the same order update in place, so a view keeps
    // its scroll position across a reload.
    void setTournaments(const QList<QJsonObject> &tournaments, const QHash<QString, QString> &leagueNames);
    // One accent for every card in place of the cycle (Home's cards are all mint).
    void setAccent(const QColor &accent) { m_accent = accent; }
    const QList<Card> &cards() const { return m_cards; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QString tournamentIdAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<Card> m_cards;
    std::optional<QColor> m_accent;
};
