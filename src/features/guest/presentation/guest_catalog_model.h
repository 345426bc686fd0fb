#pragma once

#include <QAbstractListModel>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

// The tournaments of the public catalogue as the guest page lists them, in the answer's order:
// the title and the start line are decided here, the delegate only lays a row out.
class GuestCatalogModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The guest page's state owns its list.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { TournamentIdRole = Qt::UserRole + 1, TitleRole, StartRole };

    struct Row {
        QJsonObject tournament;
        QString title;
        QString start;
    };

    explicit GuestCatalogModel(QObject *parent = nullptr);

    // "05.03 · 09:07" in local time from an ISO 8601 "startAt", else "Время уточняется".
    static QString startText(const QJsonValue &startAt);
    // Rows that are no objects are skipped; a row without a text title reads "Турнир".
    static QList<Row> rowsOf(const QJsonObject &catalogue);

    void setCatalogue(const QJsonObject &catalogue);
    const QList<Row> &rows() const { return m_rows; }
    // The catalogue entry behind a row; empty for a row that is not there.
    QJsonObject tournamentAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> m_rows;
};
