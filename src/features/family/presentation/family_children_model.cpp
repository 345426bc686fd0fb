/*
 * Serves a JSON list of children to QML as flat list rows, reading the texts out of the stored
 * objects when a view asks for a role. A new answer replaces the whole list, and childId turns a
 * chosen row back into the id its page needs.
 */
#include "features/family/presentation/family_children_model.h"

#include "features/family/presentation/family_status_copy.h"
#include "presentation_v4/product_sections/product_format.h"

FamilyChildrenModel::FamilyChildrenModel(QObject *parent) : QAbstractListModel(parent) {}

void FamilyChildrenModel::setAnswer(const QJsonObject &answer)
{
    // The swap must stay between begin and end: attached views then drop their old indexes and ask
    // for the row count again.
    beginResetModel();
    m_children = ProductFormat::maps(answer.value(QStringLiteral("children")));
    endResetModel();
}

QString FamilyChildrenModel::childId(int row) const
{
    // A row outside the list gives an empty string, which FamilyScreenState::open takes as nothing
    // to open.
    return row >= 0 && row < m_children.size() ? ProductFormat::text(m_children.at(row).value(QStringLiteral("childId")))
                                                : QString();
}

QString FamilyChildrenModel::subtitleFor(const QJsonObject &child)
{
    const QJsonValue reason = child.value(QStringLiteral("restrictedReason"));
    // A missing key and an explicit null both mean no restriction.
    if (reason.isNull() || reason.isUndefined())
        return QStringLiteral("Анкета · разрешения · результаты");
    return familyStatusCopy(ProductFormat::text(reason));
}

int FamilyChildrenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_children.size());
}

QVariant FamilyChildrenModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_children.size())
        return {};
    const QJsonObject &child = m_children.at(index.row());
    switch (role) {
    case ChildIdRole: return ProductFormat::text(child.value(QStringLiteral("childId")));
    case TitleRole: return ProductFormat::text(child.value(QStringLiteral("displayName")));
    case SubtitleRole: return subtitleFor(child);
    default: return {};
    }
}

QHash<int, QByteArray> FamilyChildrenModel::roleNames() const
{
    return {{ChildIdRole, "childId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}
