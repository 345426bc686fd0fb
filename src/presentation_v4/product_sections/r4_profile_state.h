#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

class LoadState;
class ProductClients;

// The "Кабинет" section: loads the profile together with the age-league answer, shows the
// header, the player's data and what is still missing, and opens the player's pages. The edit
// page and the settings make it load again when they close; a reload keeps the last content on
// screen, a failed one shows the error panel.
class R4ProfileState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProductClients *clients READ clients WRITE setClients NOTIFY clientsChanged)
    // True while the profile is the selected section; turning true loads again.
    Q_PROPERTY(bool sectionVisible READ sectionVisible WRITE setSectionVisible NOTIFY sectionVisibleChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(bool adminLocked READ adminLocked NOTIFY changed)
    Q_PROPERTY(QString avatarKey READ avatarKey NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString leagueLine READ leagueLine NOTIFY changed)
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY changed)
    Q_PROPERTY(QString tournamentsText READ tournamentsText NOTIFY changed)
    Q_PROPERTY(QString city READ city NOTIFY changed)
    Q_PROPERTY(QString nameRow READ nameRow NOTIFY changed)
    Q_PROPERTY(QString cityRow READ cityRow NOTIFY changed)
    Q_PROPERTY(QString birthDateRow READ birthDateRow NOTIFY changed)
    // The whole profile answer, for the readiness card.
    Q_PROPERTY(QJsonObject profile READ profile NOTIFY changed)
    Q_PROPERTY(bool subscriptionShown READ subscriptionShown NOTIFY clientsChanged)

public:
    // The pages the section opens besides the edit page.
    enum class Destination { Favorites, History, Leagues, Family, Subscription, Settings, Security, Legal, Support };
    Q_ENUM(Destination)

    explicit R4ProfileState(QObject *parent = nullptr);
    ~R4ProfileState() override;

    // The birth date row: "07.05.2012", or "Укажите дату рождения".
    static QString profileBirthDateRow(const QJsonValue &value);
    // Whether closing that page makes the profile load again.
    static bool reloadsAfter(Destination destination) { return destination == Destination::Settings; }

    ProductClients *clients() const { return m_clients; }
    void setClients(ProductClients *clients);
    bool sectionVisible() const { return m_visible; }
    void setSectionVisible(bool visible);
    LoadState *load() const { return m_load; }
    QJsonObject profile() const;

    bool adminLocked() const { return m_adminLocked; }
    QString avatarKey() const;
    QString name() const;
    QString leagueLine() const;
    QString ratingText() const;
    QString tournamentsText() const;
    QString city() const;
    QString nameRow() const;
    QString cityRow() const;
    QString birthDateRow() const;
    bool subscriptionShown() const;

    Q_INVOKABLE void reload();
    // Pushes the edit page; when it closes and the section is still there, loads again.
    Q_INVOKABLE void edit(bool choosePhoto = false);
    Q_INVOKABLE void open(Destination destination);
    // "Выйти": signs out at once, without a question.
    Q_INVOKABLE void signOut();

    QCoro::Task<void> editAndReload(bool choosePhoto);
    QCoro::Task<void> openAndReload(Destination destination);

Q_SIGNALS:
    void clientsChanged();
    void sectionVisibleChanged();
    void changed();

private:
    QCoro::Task<QVariant> fetch();
    void loadOnce();

    QPointer<ProductClients> m_clients;
    LoadState *m_load;
    bool m_visible = true;
    bool m_adminLocked = false;
    bool m_started = false;
};
