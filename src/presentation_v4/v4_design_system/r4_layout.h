#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <qqmlregistration.h>

// The kit's layout and picture rules, decided here so that the views only bind to them.
class R4Layout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor countdownDisc READ countdownDisc CONSTANT)
    Q_PROPERTY(qreal desktopBreakpoint READ desktopBreakpoint CONSTANT)
    Q_PROPERTY(qreal pageWidth READ pageWidth CONSTANT)
    Q_PROPERTY(qreal liveGameWidth READ liveGameWidth CONSTANT)
    Q_PROPERTY(QString birdPicture READ birdPicture CONSTANT)
    Q_PROPERTY(QString emptyArenaPicture READ emptyArenaPicture CONSTANT)
    // The gradients of the main button (calm and energetic) and of the launch screen's bar.
    Q_PROPERTY(QVariantList actionColors READ actionColors CONSTANT)
    Q_PROPERTY(QVariantList energeticActionColors READ energeticActionColors CONSTANT)
    Q_PROPERTY(QVariantList launchBarColors READ launchBarColors CONSTANT)
    Q_PROPERTY(qreal railWidth READ railWidth CONSTANT)
    Q_PROPERTY(qreal shellMaxWidth READ shellMaxWidth CONSTANT)
    Q_PROPERTY(qreal bottomBarHeight READ bottomBarHeight CONSTANT)
    Q_PROPERTY(QColor lightLabel READ lightLabel CONSTANT)
    Q_PROPERTY(QColor favoritePink READ favoritePink CONSTANT)
    // Home's promotion border and tournament accent.
    Q_PROPERTY(QColor mint READ mint CONSTANT)
    Q_PROPERTY(QColor authorGold READ authorGold CONSTANT)
    Q_PROPERTY(QColor filterSheetPanel READ filterSheetPanel CONSTANT)
public:
    static R4Layout *instance();
    static R4Layout *create(QQmlEngine *, QJSEngine *);

    // The dark disc inside the lobby's countdown ring.
    static QColor countdownDisc() { return QColor(0xFF031027); }
    static qreal desktopBreakpoint() { return 960; }
    static qreal pageWidth() { return 920; }
    static qreal liveGameWidth() { return 1340; }
    static QString birdPicture() { return QStringLiteral("assets/production_visuals/v4/velmora_flitbird.png"); }
    static QVariantList actionColors() { return {QColor(0xFF0066FF), QColor(0xFF7B2CBF)}; }
    static QVariantList energeticActionColors()
    {
        return {QColor(0xFFFF4500), QColor(0xFFFF8C00), QColor(0xFF80E000), QColor(0xFF52D800)};
    }
    static QVariantList launchBarColors()
    {
        return {QColor(0xFF82B9ED), QColor(0xFF9BF5D0), QColor(0xFF9BF5D0), QColor(0xFFE8B873), QColor(0xFFFF35B5)};
    }
    static QString emptyArenaPicture() { return QStringLiteral("assets/production_visuals/v4/empty_arena_flitbird.png"); }
    // The product shell: the side rail and the widest content beside it, the bottom bar below 960.
    static qreal railWidth() { return 236; }
    static qreal shellMaxWidth() { return 1280; }
    static qreal bottomBarHeight() { return 58; }
    static QColor lightLabel() { return QColor(0xFFF6F7FF); }
    static QColor favoritePink() { return QColor(0xFFFF35B5); }
    static QColor mint() { return QColor(0xFF9BF5D0); }
    static QColor authorGold() { return QColor(0xFFFFD47D); }
    static QColor filterSheetPanel() { return QColor(0xFF041127); }
    // The accent of the catalogue's card number index: gold, blue, violet, again and again.
    Q_INVOKABLE static QColor cardAccent(int index);

    // The content width in a window area this wide: the whole width below 960, otherwise the
    // column width limited to what is available.
    Q_INVOKABLE static qreal desktopContentWidth(qreal available, qreal maxWidth);
    // The launch screen's bird: the available width clamped to 220..380.
    Q_INVOKABLE static qreal launchBirdWidth(qreal available);
    // The built-in picture for a player without an avatar key, chosen by the seed modulo 6.
    Q_INVOKABLE static QString playerPicture(int seed);
    // 1 for the home picture, 1.42 for the lobby pictures, which carry a wider margin.
    Q_INVOKABLE static qreal playerPictureScale(int seed);
    // A card's outline: white at 70 % in high contrast; otherwise the colour at 25 %, except the
    // line colour itself, which is drawn at full strength.
    Q_INVOKABLE static QColor cardBorderColor(const QColor &borderColor, bool highContrast);
    Q_INVOKABLE static qreal cardBorderWidth(bool highContrast) { return highContrast ? 1.5 : 1; }
    // Content padded by less than this can reach outside the rounded corners: the padded
    // rectangle's corner lies outside the corner circle once insets < radius (1 - 1/sqrt 2).
    Q_INVOKABLE static bool cardNeedsRoundClip(qreal insets, qreal radius);
    // The URL of a bundled picture given by its asset path.
    Q_INVOKABLE static QUrl assetUrl(const QString &path);

private:
    explicit R4Layout(QObject *parent = nullptr) : QObject(parent) {}
};
