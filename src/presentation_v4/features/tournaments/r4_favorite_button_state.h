#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <qqmlregistration.h>

// The heart of one tournament: reads the favourites when it is made (and when it is given another
// tournament), toggles through the shared store. A keychain failure leaves it as it was.
class R4FavoriteButtonState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString tournamentId READ tournamentId WRITE setTournamentId NOTIFY tournamentIdChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY favoriteChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY favoriteChanged)
public:
    explicit R4FavoriteButtonState(QObject *parent = nullptr);

    QString tournamentId() const { return m_tournamentId; }
    void setTournamentId(const QString &id);
    bool favorite() const { return m_favorite; }
    QString tooltip() const;

    Q_INVOKABLE void toggle();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void tournamentIdChanged();
    void favoriteChanged();
    // After a toggle, with the new state.
    void toggled(bool favorite);

private:
    void read();
    void setFavorite(bool favorite);

    QString m_tournamentId;
    bool m_favorite = false;
    bool m_complete = false;
    quint64 m_generation = 0;
};
