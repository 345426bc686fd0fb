/*
 * Supplies the catalogue JSON and the signed-in session that the legal screen tests and the legal
 * gate tests share. The builders nest: document() makes one entry, requiredDocuments() lists the
 * five codes and catalog() wraps them with the enabled flag. SignedIn logs a controller in and
 * then wipes the service, so a test scripts its own answers and counts requests from zero.
 */
#pragma once

#include "../../auth/auth_fixture.h"
#include "fake_service.h"
#include "memory_keychain.h"
#include "qml_harness.h"
#include "task_wait.h"

#include "features/auth/application/auth_controller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace legal {

inline const QString kCatalogPath = QStringLiteral("/v1/player/legal-confirmations");

inline QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// A published document of the catalogue.
inline QJsonObject document(const QString &code, bool accepted = false, const QString &revision = QString())
{
    // The revision and the digest are derived from the code unless a revision is passed: TERMS
    // gives "terms-r1" and "dg-terms". Tests compare sent bodies with these strings.
    return QJsonObject{{"code", code},
                       {"title", "Документ " + code},
                       {"version", 3},
                       {"content", "Текст документа " + code},
                       {"published", true},
                       {"accepted", accepted},
                       {"revisionId", revision.isEmpty() ? code.toLower() + "-r1" : revision},
                       {"digest", "dg-" + code.toLower()}};
}

// The five required documents in the server's order, none accepted unless named.
inline QJsonArray requiredDocuments(const QSet<QString> &accepted = {})
{
    QJsonArray documents;
    // Tests rely on these positions, for example RULES at index 3, when they replace a single
    // entry.
    for (const char *code : {"TERMS", "PRIVACY", "PROCESSING", "RULES", "DISSEMINATION"})
        documents.append(document(QString::fromLatin1(code), accepted.contains(QString::fromLatin1(code))));
    return documents;
}

inline QJsonObject catalog(const QJsonArray &documents, bool enabled = true)
{
    return QJsonObject{{"enabled", enabled}, {"documents", documents}};
}

inline QJsonObject acceptedCatalog()
{
    return catalog(requiredDocuments({"TERMS", "PRIVACY", "PROCESSING", "RULES", "DISSEMINATION"}));
}

// A signed-in session controller against the fake service.
struct SignedIn {
    TestPlatform platform;
    FakeService service;
    // Declared after the service because its configuration is made from it; members are destroyed
    // in reverse, so the controller goes first.
    AuthController controller{std::make_shared<AuthApi>(configFor(service)), SecureSessionStore()};

    SignedIn()
    {
        // The token expires 3,600,000 ms from now, one hour, so it stays valid for the length of a
        // test.
        service.setAnswer("POST", QStringLiteral("/v1/auth/login"),
                          FakeResponse::json(tokenAnswer(QStringLiteral("A1"), QStringLiteral("R1"),
                                                         QDateTime::currentMSecsSinceEpoch() + 3600000)));
        waitTask(controller.login(QStringLiteral("kid@example.org"), QStringLiteral("pw")));
        // Clearing must come after the login has finished, otherwise the login request would shift
        // the counts and indexes that tests check.
        service.clearScripts();
        service.clearRequests();
    }

    QList<QJsonObject> bodiesTo(const QString &path) const
    {
        QList<QJsonObject> bodies;
        for (const RecordedRequest &request : service.requestsTo(path)) {
            if (request.method == "POST")
                bodies.append(request.json());
        }
        return bodies;
    }
    int readsOf(const QString &path) const
    {
        int count = 0;
        for (const RecordedRequest &request : service.requestsTo(path))
            count += request.method == "GET" ? 1 : 0;
        return count;
    }
};

inline QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }
inline bool shows(QQuickItem *item) { return item && item->isVisible(); }
inline bool enabledItem(QQuickItem *item) { return item && item->isVisible() && item->isEnabled(); }

} // namespace legal
