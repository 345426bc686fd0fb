#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <qqmlregistration.h>

// The shared product labels as the views read them; each decides nothing of its own.
class ProductLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ProductLabels *create(QQmlEngine *, QJSEngine *) { return new ProductLabels; }

    Q_INVOKABLE static QString profileReadinessLine(const QJsonObject &profile);
    Q_INVOKABLE static QString trophyAsset(const QJsonValue &key);

private:
    explicit ProductLabels(QObject *parent = nullptr) : QObject(parent) {}
};
