#pragma once

#include "features/gameplay/presentation/view_rows_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlregistration.h>

// The running standings beside or below the question: the rows of all players or of one league,
// the league chips, the header and the list's measures. The inputs are the game state's values as
// they are ("standings", "ownPlace", "leagueStandings", "participantCount"); only the chosen
// league is its own.
class GameLiveStandingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJsonValue standings READ standings WRITE setStandings NOTIFY inputsChanged)
    Q_PROPERTY(QJsonValue ownPlace READ ownPlace WRITE setOwnPlace NOTIFY inputsChanged)
    Q_PROPERTY(QJsonValue leagueStandings READ leagueStandings WRITE setLeagueStandings NOTIFY inputsChanged)
    Q_PROPERTY(QJsonValue participantCount READ participantCount WRITE setParticipantCount NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY inputsChanged)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY inputsChanged)
    // The desktop has no system text scale of its own; 1 unless the host sets one.
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY inputsChanged)

    Q_PROPERTY(QString selectedLeague READ selectedLeague NOTIFY changed)
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString ownPlaceText READ ownPlaceText NOTIFY changed)
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(int visibleRows READ visibleRows NOTIFY changed)
    Q_PROPERTY(qreal listHeight READ listHeight NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString allLeaguesText READ allLeaguesText CONSTANT)
    Q_PROPERTY(qreal chipStripHeight READ chipStripHeight CONSTANT)
    Q_PROPERTY(ViewRowsModel *rows READ rows CONSTANT)

public:

    explicit GameLiveStandingsState(QObject *parent = nullptr);

    QJsonValue standings() const { return m_standings; }
    void setStandings(const QJsonValue &value);
    QJsonValue ownPlace() const { return m_ownPlace; }
    void setOwnPlace(const QJsonValue &value);
    QJsonValue leagueStandings() const { return m_leagueStandings; }
    void setLeagueStandings(const QJsonValue &value);
    QJsonValue participantCount() const { return m_participantCount; }
    void setParticipantCount(const QJsonValue &value);
    bool compact() const { return m_compact; }
    void setCompact(bool value);
    bool wide() const { return m_wide; }
    void setWide(bool value);
    qreal windowHeight() const { return m_windowHeight; }
    void setWindowHeight(qreal value);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal value);

    QString selectedLeague() const { return m_selectedLeague; }
    bool showsChips() const { return !m_leagueStandings.toArray().isEmpty(); }
    QVariantList chips() const;
    QString title() const;
    QString countText() const;
    QString ownPlaceText() const;
    qreal rowHeight() const;
    int visibleRows() const;
    qreal listHeight() const { return visibleRows() * rowHeight(); }
    bool empty() const { return m_rows.count() == 0; }
    QString emptyText() const { return QStringLiteral("Ожидаем участников"); }
    QString allLeaguesText() const { return QStringLiteral("Все лиги"); }
    static qreal chipStripHeight() { return 32; }
    ViewRowsModel *rows() { return &m_rows; }

    // A chip was tapped: its league code, or the empty text for "Все лиги".
    Q_INVOKABLE void selectLeague(const QString &code);

Q_SIGNALS:
    void inputsChanged();
    void changed();
    // The list goes back to its first row (a chip was tapped).
    void scrollToTop();

private:
    // The first league entry whose code is the chosen one; empty when none matches.
    QJsonObject selectedEntry() const;
    QJsonArray shownRows() const;
    void update(bool fresh = false);
    template<typename T>
    void setInput(T &field, const T &value);

    QJsonValue m_standings;
    QJsonValue m_ownPlace;
    QJsonValue m_leagueStandings;
    QJsonValue m_participantCount;
    bool m_compact = false;
    bool m_wide = false;
    qreal m_windowHeight = 820;
    qreal m_textScale = 1;
    QString m_selectedLeague;
    ViewRowsModel m_rows;
};
