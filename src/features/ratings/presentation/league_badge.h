#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <qqmlregistration.h>

#include <optional>

// The Russian name of a league code; "Лига" for any other value, an absent one included.
QString publicLeagueName(const QVariant &code);
// The short name of a league's chip in the live standings; the code itself outside the table.
QString shortLeagueName(const QString &code);
// The picture of a league's badge tier ("assets/league_badges/<tier>.png"): the tier named by
// the badge key (with "league-" taken out), else the code when it is a tier, else the code's tier.
std::optional<QString> leagueBadgeAsset(const std::optional<QString> &badgeKey, const QString &code);

// The league names and badge pictures for QML.
class Leagues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList badgeTiers READ badgeTiers CONSTANT)
public:
    static Leagues *create(QQmlEngine *, QJSEngine *) { return new Leagues(); }

    static QStringList badgeTiers();

    Q_INVOKABLE QString publicLeagueName(const QVariant &code) const { return ::publicLeagueName(code); }
    Q_INVOKABLE QString shortLeagueName(const QString &code) const { return ::shortLeagueName(code); }
    // An empty text for no picture; a badge key that is not a text counts as absent.
    Q_INVOKABLE QString leagueBadgeAsset(const QVariant &badgeKey, const QVariant &code) const;

private:
    explicit Leagues(QObject *parent = nullptr) : QObject(parent) {}
};
