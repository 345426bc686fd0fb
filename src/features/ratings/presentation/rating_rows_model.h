#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <qqmlregistration.h>

// The rows of a rating table, read from the server's rows in C++; delegates only lay them out.
class RatingRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page's state.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // How the place and total are coloured: gold for the first place, mint for the own row.
    enum class Tone { Plain, Own, Gold };
    Q_ENUM(Tone)
    enum Role { PlaceRole = Qt::UserRole + 1, NameRole, DetailRole, TotalRole, AvatarKeyRole, OwnRole, ToneRole };

    struct Row {
        QString accountId; // empty: never taken for a repeat
        QString place;
        QString name;
        QString detail;
        QString total;
        QString avatarKey;
        bool own = false;
        Tone tone = Tone::Plain;
    };
    using RowReader = Row (*)(const QJsonObject &row, const QJsonObject &me);

    explicit RatingRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row> &rows() const { return m_rows; }

    void clear();
    void reset(const QList<QJsonObject> &rows, const QJsonObject &me, RowReader reader);
    // Appends the rows whose account is not shown yet (a repeat inside rows included).
    void append(const QList<QJsonObject> &rows, const QJsonObject &me, RowReader reader);

    // The account id of a row as text; empty when it has none.
    static QString accountKey(const QJsonObject &row);

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> m_rows;
    QSet<QString> m_seen;
};
