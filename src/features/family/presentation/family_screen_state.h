#pragma once

#include "features/family/presentation/family_children_model.h"
#include "presentation_v4/product_sections/product_page_state.h"

#include <QCoro/QCoroTask>

class LoadState;

// "Семейный кабинет": the children linked to the parent's account, whether another child account
// may be created now, creation in its dialog, and the way to each child's page. The cabinet
// reloads after a child's page closes and after a child was created, before the new child's page
// opens.
class FamilyScreenState : public ProductPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LoadState *load READ load CONSTANT)
    Q_PROPERTY(FamilyChildrenModel *children READ children CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)
    // Why no child account may be created now; empty while one may.
    Q_PROPERTY(QString reasonText READ reasonText NOTIFY changed)
public:
    explicit FamilyScreenState(QObject *parent = nullptr);

    LoadState *load() const { return m_load; }
    FamilyChildrenModel *children() { return &m_children; }
    bool empty() const { return m_children.rowCount() == 0; }
    bool canCreate() const { return m_canCreate; }
    QString reasonText() const { return m_reasonText; }

    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void create();

    QCoro::Task<void> openChild(QString childId);
    QCoro::Task<void> createChild();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<QVariant> loadChildren();
    void takeAnswer();

    LoadState *m_load;
    FamilyChildrenModel m_children;
    bool m_canCreate = false;
    QString m_reasonText;
};
