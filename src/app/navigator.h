#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QQmlEngine>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

// The one way screens move between pages: push, replace, pop and pop-to-first over the root
// StackView. A page is one of the registered pages (Navigator.GuestJourney), a Component or an
// Item, never a file path. Push and replace write their navigation events; pops write nothing. A
// pushed page can be awaited for the result it is popped with (null when it goes another way).
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem *stack READ stack WRITE setStack NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
public:
    // The registered pages; pageUrl() maps each to its file in the module, in one table.
    enum class Page {
        LaunchScreen,
        VersionStatePage,
        AuthFlow,
        GuestJourney,
        TournamentDetail,
        TournamentLobby,
        TournamentRules,
        LiveGame,
        SpectatorScreen,
        // Where a page that is not built yet goes (properties: "title" and its "arguments").
        SettingsScreen,
        SecurityScreen,
        SupportScreen,
        RequiredLegalGate,
        LegalConfirmationsScreen,
        TournamentIdentityScreen,
        EditProfile,
        LegalScreen,
        RatingHub,
        HistoryDetailPage,
        LeaderboardPage,
        LeagueCatalogPage,
        LeagueLeaderboardPage,
        SeasonCatalog,
        PracticeScreen,
        LiveSubscriptionScreen,
        FamilyScreen,
        FamilyChildScreen,
        FavoriteTournaments,
    };
    Q_ENUM(Page)

    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    QQuickItem *stack() const { return m_stack; }
    void setStack(QQuickItem *stack);
    int depth() const;

    static QUrl pageUrl(Page page);

    // page: a Page, a Component or an Item.
    Q_INVOKABLE QQuickItem *push(const QVariant &page, const QVariantMap &properties = {});
    // Replaces the page at the top of the stack.
    Q_INVOKABLE QQuickItem *replace(const QVariant &page, const QVariantMap &properties = {});
    Q_INVOKABLE void pop(const QVariant &result = {});
    Q_INVOKABLE void popToFirst();

    QCoro::Task<QVariant> pushForResult(QVariant page, QVariantMap properties = {});

    // The text logged for a page: its key, its component's file name, or its type.
    static QString routeName(const QVariant &page);

Q_SIGNALS:
    void stackChanged();
    void depthChanged();
    void pageSettled(QQuickItem *page, const QVariant &result);

private:
    explicit Navigator(QObject *parent = nullptr) : QObject(parent) {}
    QJSValue call(const char *method, const QJSValueList &arguments);
    // What the StackView is given for page; undefined (and a warning) for anything else.
    QJSValue target(QQmlEngine *engine, const QVariant &page) const;
    QQuickItem *currentItem() const;
    void settle(QQuickItem *page, const QVariant &result);
    void track(QQuickItem *page);

    QPointer<QQuickItem> m_stack;
    QHash<QQuickItem *, bool> m_tracked;
};
