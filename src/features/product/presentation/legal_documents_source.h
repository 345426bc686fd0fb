#pragma once

#include "core/format/ordered_json.h"
#include "features/auth/application/auth_controller.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class AuthApi;
class FamilyApi;
class ProductRepository;

// The server calls behind the legal screens: the catalogue and the decisions for the signed-in
// player or, with a child id, for that child together with the child's participation permission.
// Each call first awaits a valid access token from the session controller. The clients are built
// on first use from the controller's configuration, or handed in by the caller.
class LegalDocumentsSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Empty: the player's own documents.
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY childIdChanged)
public:
    explicit LegalDocumentsSource(QObject *parent = nullptr);
    ~LegalDocumentsSource() override;

    AuthController *controller() const { return m_controller; }
    void setController(AuthController *controller);
    QString childId() const { return m_childId; }
    void setChildId(const QString &childId);
    bool forChild() const { return !m_childId.isEmpty(); }

    // Lets a caller share the clients it already holds (the shell's product repository).
    void setClients(std::shared_ptr<ProductRepository> product, std::shared_ptr<FamilyApi> family = nullptr);

    // The catalogue; for a child with "participation" set to the child's permission answer.
    QCoro::Task<QJsonObject> loadCatalog();
    // One decision body (accept or withdraw); completes when the server took it.
    QCoro::Task<void> confirm(OrderedJsonObject body);
    // The representative's participation permission (for a child only).
    QCoro::Task<void> grantParticipation(OrderedJsonObject body);
    // Withdraws it with a new request id on every call.
    QCoro::Task<void> revokeParticipation();
    // The tournament identity state and its decision (the player's own).
    QCoro::Task<QJsonObject> tournamentIdentity();
    QCoro::Task<void> decideTournamentIdentity(OrderedJsonObject body);

Q_SIGNALS:
    void controllerChanged();
    void childIdChanged();

private:
    QCoro::Task<QString> accessToken();
    const AppConfig &config();
    std::shared_ptr<ProductRepository> product();
    std::shared_ptr<FamilyApi> family();

    QPointer<AuthController> m_controller;
    QString m_childId;
    // Keeps the configuration that the clients refer to alive.
    std::shared_ptr<AuthApi> m_configHolder;
    std::shared_ptr<ProductRepository> m_product;
    std::shared_ptr<FamilyApi> m_family;
};
