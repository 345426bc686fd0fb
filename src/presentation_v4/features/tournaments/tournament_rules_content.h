#pragma once

#include <QJsonObject>
#include <optional>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the rules page shows of the tournament map its opener holds: the title, the trophy, the
// four steps' titles and the tournament's own rules text. No request, nothing of its own.
class TournamentRulesContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap tournament READ tournament WRITE setTournament NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString trophy READ trophy NOTIFY changed)
    Q_PROPERTY(QString questionsTitle READ questionsTitle NOTIFY changed)
    Q_PROPERTY(QString answerTitle READ answerTitle NOTIFY changed)
    Q_PROPERTY(bool hasRulesText READ hasRulesText NOTIFY changed)
    Q_PROPERTY(QString rulesText READ rulesText NOTIFY changed)

public:
    static QString questionsTitle(const QJsonObject &tournament);
    static QString answerTitle(const QJsonObject &tournament);
    // The "body" of the first material of kind "RULES" (empty without a body); none without one.
    static std::optional<QString> rulesText(const QJsonObject &tournament);

    explicit TournamentRulesContent(QObject *parent = nullptr) : QObject(parent) {}

    QVariantMap tournament() const { return m_tournament.toVariantMap(); }
    void setTournament(const QVariantMap &tournament);

    QString title() const;
    QString trophy() const;
    QString questionsTitle() const { return questionsTitle(m_tournament); }
    QString answerTitle() const { return answerTitle(m_tournament); }
    bool hasRulesText() const { return rulesText(m_tournament).has_value(); }
    QString rulesText() const { return rulesText(m_tournament).value_or(QString()); }

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_tournament;
};
