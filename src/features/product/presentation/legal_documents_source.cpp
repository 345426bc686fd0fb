/*
 * Sends the legal screens' reads and decisions through the product and family clients. Every
 * request method keeps one order: obtain the client, copy the configuration holder, take the child
 * id where it matters, and then suspend for the token. After that suspension the requests work on
 * locals alone, so a child id changed meanwhile does not redirect a request already under way.
 * Nothing is caught here: a missing controller or a failed request reaches the awaiting caller as
 * an exception.
 */
#include "features/product/presentation/legal_documents_source.h"

#include "core/network/request_ids.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/data/auth_failure.h"
#include "features/family/data/family_api.h"
#include "features/product/data/product_repository.h"

LegalDocumentsSource::LegalDocumentsSource(QObject *parent) : QObject(parent) {}

LegalDocumentsSource::~LegalDocumentsSource() = default;

void LegalDocumentsSource::setController(AuthController *controller)
{
    if (controller == m_controller)
        return;
    // A configuration holder or client already built from the earlier controller is kept; later
    // calls take just their token from the new one.
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void LegalDocumentsSource::setChildId(const QString &childId)
{
    if (childId == m_childId)
        return;
    m_childId = childId;
    Q_EMIT childIdChanged();
}

void LegalDocumentsSource::setClients(std::shared_ptr<ProductRepository> product, std::shared_ptr<FamilyApi> family)
{
    // A null product clears the held client, so product() builds one on next use, while a null
    // family, the default argument, leaves the current client in place.
    m_product = std::move(product);
    if (family)
        m_family = std::move(family);
}

QCoro::Task<QString> LegalDocumentsSource::accessToken()
{
    // The pointer turns null when the controller is destroyed, so a controller that was never set
    // and one that is gone end in the same exception.
    QPointer<AuthController> controller = m_controller;
    if (!controller)
        throw AuthStateError("the legal documents have no session controller");
    co_return co_await controller->validAccessToken();
}

const AppConfig &LegalDocumentsSource::config()
{
    // Taken once: the clients built from it refer to it for as long as they live.
    if (!m_configHolder) {
        if (!m_controller)
            throw AuthStateError("the legal documents have no session controller");
        m_configHolder = m_controller->sharedApi();
    }
    return m_configHolder->config();
}

std::shared_ptr<ProductRepository> LegalDocumentsSource::product()
{
    if (!m_product)
        m_product = std::make_shared<ProductRepository>(config());
    return m_product;
}

std::shared_ptr<FamilyApi> LegalDocumentsSource::family()
{
    if (!m_family)
        m_family = std::make_shared<FamilyApi>(config());
    return m_family;
}

// Each call takes its clients and the configuration into its own frame, so that an answer that
// arrives after the screen went away still finds them.
QCoro::Task<QJsonObject> LegalDocumentsSource::loadCatalog()
{
    const std::shared_ptr<ProductRepository> products = product();
    // Copied after product(), because building the client is what fills the holder. With clients
    // handed in through setClients() it may still be null.
    const std::shared_ptr<AuthApi> config = m_configHolder;
    const QString childId = m_childId;
    std::shared_ptr<FamilyApi> families = childId.isEmpty() ? nullptr : family();
    const QString token = co_await accessToken();
    if (childId.isEmpty())
        co_return co_await products->legalConfirmations(token);
    QJsonObject catalog = co_await products->legalConfirmations(token, childId);
    // The two requests run in turn, and a failure of the second discards the first answer too: the
    // caller gets the catalogue with its permission or an exception.
    const QJsonObject permission = co_await families->participationPermission(childId, token);
    catalog.insert(QStringLiteral("participation"), permission);
    co_return catalog;
}

QCoro::Task<void> LegalDocumentsSource::confirm(OrderedJsonObject body)
{
    const std::shared_ptr<ProductRepository> products = product();
    const std::shared_ptr<AuthApi> config = m_configHolder;
    // The player's own decision passes no child id at all instead of an empty one.
    const std::optional<QString> childId = m_childId.isEmpty() ? std::nullopt : std::optional<QString>(m_childId);
    const QString token = co_await accessToken();
    co_await products->confirmLegal(token, std::move(body), childId);
}

QCoro::Task<void> LegalDocumentsSource::grantParticipation(OrderedJsonObject body)
{
    const std::shared_ptr<FamilyApi> families = family();
    const std::shared_ptr<AuthApi> config = m_configHolder;
    const QString childId = m_childId;
    const QString token = co_await accessToken();
    // The body arrives complete with its request id, so the caller decides whether a repeat counts
    // as the same request.
    co_await families->changeParticipationPermission(childId, token, QStringLiteral("grant"), std::move(body));
}

QCoro::Task<void> LegalDocumentsSource::revokeParticipation()
{
    const std::shared_ptr<FamilyApi> families = family();
    const std::shared_ptr<AuthApi> config = m_configHolder;
    const QString childId = m_childId;
    const QString token = co_await accessToken();
    OrderedJsonObject body;
    body.insert(QStringLiteral("requestId"), newRequestId());
    co_await families->changeParticipationPermission(childId, token, QStringLiteral("revoke"), std::move(body));
}

QCoro::Task<QJsonObject> LegalDocumentsSource::tournamentIdentity()
{
    const std::shared_ptr<ProductRepository> products = product();
    const std::shared_ptr<AuthApi> config = m_configHolder;
    const QString token = co_await accessToken();
    co_return co_await products->tournamentIdentity(token);
}

QCoro::Task<void> LegalDocumentsSource::decideTournamentIdentity(OrderedJsonObject body)
{
    const std::shared_ptr<ProductRepository> products = product();
    const std::shared_ptr<AuthApi> config = m_configHolder;
    const QString token = co_await accessToken();
    co_await products->decideTournamentIdentity(token, std::move(body));
}
