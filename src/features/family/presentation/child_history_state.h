#pragma once

#include "features/family/presentation/family_child_page_state.h"

#include <QVariantList>

// "История ребёнка": the child's tournaments in the server's order, asked anew each time the
// page is built.
class ChildHistoryState : public FamilyChildPageState {
    Q_OBJECT
    QML_ELEMENT
    // Each row: {title, place}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit ChildHistoryState(QObject *parent = nullptr);

    QVariantList rows() const { return m_rows; }

Q_SIGNALS:
    void changed();

private:
    QVariantList m_rows;
};
