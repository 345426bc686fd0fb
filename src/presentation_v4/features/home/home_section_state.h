#pragma once

#include "core/async/load_state.h"
#include "presentation_v4/features/tournaments/tournament_list_model.h"
#include "presentation_v4/product_sections/product_clients.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QVariantList>
#include <qqmlregistration.h>

// Home: the profile, the whole catalogue, the news, the leagues and the promotion loaded together;
// the upcoming tournaments grouped by local day. Every text it shows is decided here.
class HomeSectionState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    Q_PROPERTY(bool sectionVisible READ sectionVisible WRITE setSectionVisible NOTIFY sectionVisibleChanged)
    // Pushed for a tournament (clients, tournamentId), a news item (news) and the profile editor.
    Q_PROPERTY(QQmlComponent *detailPage MEMBER m_detailPage NOTIFY pagesChanged)
    Q_PROPERTY(QQmlComponent *newsPage MEMBER m_newsPage NOTIFY pagesChanged)
    Q_PROPERTY(LoadState *data READ data CONSTANT)
    Q_PROPERTY(Panel panel READ panel NOTIFY changed)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY changed)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY changed)
    Q_PROPERTY(bool promotionShown READ promotionShown NOTIFY changed)
    Q_PROPERTY(QString promotionTitle READ promotionTitle NOTIFY changed)
    Q_PROPERTY(QString promotionBody READ promotionBody NOTIFY changed)
    Q_PROPERTY(bool promotionHasPicture READ promotionHasPicture NOTIFY changed)
    Q_PROPERTY(QUrl promotionPicture READ promotionPicture NOTIFY changed)
    Q_PROPERTY(bool noUpcoming READ noUpcoming NOTIFY changed)
    // Each group: "heading" (the day written out) and "model" (its TournamentListModel).
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The news cards: "title", "excerpt", "slug".
    Q_PROPERTY(QVariantList news READ news NOTIFY changed)
    Q_PROPERTY(bool newsUnavailable READ newsUnavailable NOTIFY changed)

public:
    enum class Panel { Loading, Failed, Content };
    Q_ENUM(Panel)
    static constexpr int newsShown = 2;

    explicit HomeSectionState(QObject *parent = nullptr);
    ~HomeSectionState() override;

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    bool sectionVisible() const { return m_visible; }
    void setSectionVisible(bool visible);
    LoadState *data() const { return m_data; }
    Panel panel() const;
    QString greeting() const;
    QString avatarKey() const;
    QVariantMap profile() const { return m_answer.value(QStringLiteral("profile")).toObject().toVariantMap(); }
    bool promotionShown() const;
    QString promotionTitle() const;
    QString promotionBody() const;
    bool promotionHasPicture() const;
    QUrl promotionPicture() const;
    bool noUpcoming() const { return m_noUpcoming; }
    QVariantList groups() const { return m_groups; }
    QVariantList news() const;
    bool newsUnavailable() const;

    // The picture of a promotion: https only; anything else shows the placeholder.
    static QUrl safePicture(const QString &url);
    // The upcoming tournaments of a catalogue answer grouped by local day, in order.
    struct Day {
        QDate date;
        QList<QJsonObject> tournaments;
    };
    static QList<Day> upcomingDays(const QJsonObject &catalogue, bool *anyUpcoming = nullptr);
    // "четверг, 5 марта 2026 г."
    static QString dayHeading(const QDate &date);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void openTournament(const QString &tournamentId);
    Q_INVOKABLE void openNews(const QString &slug);
    Q_INVOKABLE void editProfile();

    QCoro::Task<void> openNewsTask(QString slug);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void clientsChanged();
    void sectionVisibleChanged();
    void pagesChanged();
    void changed();
    void message(const QString &text);

private:
    QCoro::Task<QVariant> load();
    void start();
    void update();
    void pushThenReload(QQmlComponent *page, QVariantMap properties);
    QJsonObject part(const char *key) const { return m_answer.value(QLatin1String(key)).toObject(); }

    QPointer<ProductClients> m_clients;
    QPointer<QQmlComponent> m_detailPage;
    QPointer<QQmlComponent> m_newsPage;
    bool m_visible = false;
    bool m_complete = false;
    bool m_started = false;
    LoadState *m_data = nullptr;
    QJsonObject m_answer;
    QVariantList m_groups;
    QList<TournamentListModel *> m_models;
    bool m_noUpcoming = false;
};
