#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <qqmlregistration.h>

// A short list of cards whose fields the page's state read from the server's records in C++: one
// role per field name, given when the model is made. Delegates only lay a card out.
class RatingCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page's state.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit RatingCardsModel(QByteArrayList fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_cards.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_cards.size()); }
    const QList<QVariantMap> &cards() const { return m_cards; }
    // The value of one field of one card, for tests and for the state's own decisions.
    QVariant field(int row, const QByteArray &name) const;

    void setCards(QList<QVariantMap> cards);

Q_SIGNALS:
    void countChanged();

private:
    QByteArrayList m_fields;
    QList<QVariantMap> m_cards;
};
