#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Readers of the legal catalogue (the server's list of documents and their state) shared by the
// required-documents gate, the documents-and-consents screen and the product shell.
namespace LegalCatalog {

// The five consents every player must give, in no particular order.
const QStringList &requiredCodes();
bool isRequired(const QString &code);

// A server value written as text: texts as they are, whole numbers without a fraction, other
// numbers and booleans in JSON form, anything else empty.
QString text(const QJsonValue &value);

// The document objects of the catalogue (non-objects skipped, a missing list empty).
QList<QJsonObject> documents(const QJsonObject &catalog);

// The short line of a required consent in the gate; empty for any other code.
QString gateLineTitle(const QString &code);
// The title of a document on the documents-and-consents screen ("Документ" for unknown codes).
QString screenTitle(const QString &code);

// The screen's sentence for a refused legal decision: the server's code, or nothing when the
// failure carried none (no connection and the like).
QString decisionSentence(const std::optional<QString> &code);
// The four codes that mean the shown documents are out of date.
bool isChangedCode(const QString &code);

} // namespace LegalCatalog

// True exactly when confirmations are switched on and each required code has a document that is
// both published and accepted.
bool requiredLegalAccepted(const QJsonObject &catalog);
