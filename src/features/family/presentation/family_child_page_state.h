#pragma once

#include "core/async/load_state.h"
#include "features/family/presentation/family_session.h"
#include "presentation_v4/product_sections/product_page_state.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

// What the pages of one child share: the child's id and one load of the child's data, which
// starts once the page has handed over both its clients and the id.
class FamilyChildPageState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of a child's page state.")
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY childIdChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
public:
    QString childId() const { return m_childId; }
    void setChildId(const QString &childId);
    LoadState *load() const { return m_load; }

Q_SIGNALS:
    void childIdChanged();

protected:
    // The request of one load, given the session and the child's id.
    using Fetch = std::function<QCoro::Task<QVariant>(FamilySession, QString)>;
    FamilyChildPageState(Fetch fetch, LoadState::ErrorText errorText, QObject *parent);

private:
    static QCoro::Task<QVariant> loadChild(QPointer<ProductClients> clients, QString childId, Fetch fetch);
    void startOnce();

    QString m_childId;
    LoadState *m_load;
};
