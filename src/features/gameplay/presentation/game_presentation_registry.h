#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <qqmlregistration.h>

#include <optional>

// How the live game page presents one game mode: its title and, for some modes, a banner that
// explains a rule of the mode (a QML file of this module; empty for none).
struct GamePresentation {
    Q_GADGET
    QML_VALUE_TYPE(gamePresentation)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QUrl banner MEMBER banner CONSTANT)
    Q_PROPERTY(bool hasBanner READ hasBanner CONSTANT)
public:
    QString title;
    QUrl banner;

    bool hasBanner() const { return !banner.isEmpty(); }
    bool operator==(const GamePresentation &other) const { return title == other.title && banner == other.banner; }
};

// The constant table of game modes by module id. A new mode's presentation is one more entry.
class GamePresentationRegistry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static GamePresentationRegistry *create(QQmlEngine *, QJSEngine *);

    // The entry whose id equals moduleId exactly; the default for an absent or unknown id.
    static GamePresentation forModule(const std::optional<QString> &moduleId);
    // The same from QML: a module id that is not a text counts as absent.
    Q_INVOKABLE GamePresentation resolve(const QVariant &moduleId) const;

private:
    explicit GamePresentationRegistry(QObject *parent = nullptr) : QObject(parent) {}
};
