#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <qqmlregistration.h>

// The shared product labels as the views read them; each decides nothing of its own.
class ProductLabels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The shell's four sections in order: "label", "icon" and "outlinedIcon" of each.
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
public:
    static ProductLabels *create(QQmlEngine *, QJSEngine *) { return new ProductLabels; }

    Q_INVOKABLE static QString profileReadinessLine(const QJsonObject &profile);
    Q_INVOKABLE static QString trophyAsset(const QJsonValue &key);
    static QVariantList sections();

private:
    explicit ProductLabels(QObject *parent = nullptr) : QObject(parent) {}
};
