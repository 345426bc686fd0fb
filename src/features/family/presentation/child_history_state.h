#pragma once

#include "presentation_v4/product_sections/product_page_state.h"

#include <QVariantList>

#include <QCoro/QCoroTask>

class LoadState;

// "История ребёнка": the child's tournaments in the server's order, asked anew each time the
// page is built.
class ChildHistoryState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY childIdChanged)
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    // Each row: {title, place}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit ChildHistoryState(QObject *parent = nullptr);

    QString childId() const { return m_childId; }
    void setChildId(const QString &childId);
    LoadState *load() const { return m_load; }
    QVariantList rows() const { return m_rows; }

Q_SIGNALS:
    void childIdChanged();
    void changed();

private:
    QCoro::Task<QVariant> loadHistory();

    QString m_childId;
    LoadState *m_load;
    QVariantList m_rows;
};
