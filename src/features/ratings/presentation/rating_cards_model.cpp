/*
 * Serves each card's map through roles computed from a field's position in m_fields, so a card
 * needs no fixed struct, and setCards swaps the whole list in one model reset.
 */
#include "features/ratings/presentation/rating_cards_model.h"

RatingCardsModel::RatingCardsModel(QByteArrayList fields, QObject *parent)
    : QAbstractListModel(parent), m_fields(std::move(fields))
{
}

QVariant RatingCardsModel::data(const QModelIndex &index, int role) const
{
    // Undoes the numbering of roleNames: Qt::UserRole + 1 is field 0, so built-in roles such as
    // Qt::DisplayRole come out negative and give an empty value.
    const int field = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_cards.size() || field < 0 || field >= m_fields.size())
        return {};
    return m_cards.at(index.row()).value(QString::fromLatin1(m_fields.at(field)));
}

QHash<int, QByteArray> RatingCardsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_fields.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_fields.at(i));
    return names;
}

QVariant RatingCardsModel::field(int row, const QByteArray &name) const
{
    return row >= 0 && row < m_cards.size() ? m_cards.at(row).value(QString::fromLatin1(name)) : QVariant();
}

void RatingCardsModel::setCards(QList<QVariantMap> cards)
{
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    Q_EMIT countChanged();
}
