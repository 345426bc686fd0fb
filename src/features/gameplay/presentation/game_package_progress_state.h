/*
 * Declares the object that QML feeds with a state and three layout values and from which it reads
 * a ready-made grid. Inputs notify through inputsChanged() and derived values through changed(),
 * so a binding to a derived value is refreshed only after update() has finished.
 */
#pragma once

#include "features/gameplay/presentation/view_rows_model.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The grid of the question package: one row per topic (in order of first appearance) with that
// topic's questions as cells coloured by their status, and the grid's measures for the width the
// panel has. Reads the game state's "progress"; keeps nothing of its own.
class GamePackageProgressState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJsonValue state READ state WRITE setState NOTIFY inputsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY inputsChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(qreal windowHeight READ windowHeight WRITE setWindowHeight NOTIFY inputsChanged)

    Q_PROPERTY(bool hasItems READ hasItems NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(int visibleRows READ visibleRows NOTIFY changed)
    Q_PROPERTY(qreal gridHeight READ gridHeight NOTIFY changed)
    Q_PROPERTY(qreal labelWidth READ labelWidth NOTIFY changed)
    Q_PROPERTY(qreal gap READ gap NOTIFY changed)
    Q_PROPERTY(qreal cellWidth READ cellWidth NOTIFY changed)
    Q_PROPERTY(qreal cellHeight READ cellHeight NOTIFY changed)
    Q_PROPERTY(ViewRowsModel *topics READ topics CONSTANT)

public:
    // One status of the table: its mark, label and colour.
    struct Status {
        // Empty when the status has no sign of its own.
        QString mark;
        QString label;
        QColor color;
    };
    // Needs no instance and accepts any code; an unknown one gets the look of a question still
    // ahead.
    static Status status(const QString &code);

    explicit GamePackageProgressState(QObject *parent = nullptr);

    QJsonValue state() const { return m_state; }
    void setState(const QJsonValue &value);
    bool compact() const { return m_compact; }
    void setCompact(bool value);
    qreal availableWidth() const { return m_availableWidth; }
    void setAvailableWidth(qreal value);
    qreal windowHeight() const { return m_windowHeight; }
    void setWindowHeight(qreal value);

    bool hasItems() const { return m_itemCount > 0; }
    QString title() const { return QStringLiteral("Темы и вопросы"); }
    // Finished questions over all questions, such as "3/10"; an empty list gives "0/0".
    QString countText() const { return QString::number(m_doneCount) + u'/' + QString::number(m_itemCount); }
    qreal rowHeight() const { return m_compact ? 34 : 36; }
    int visibleRows() const;
    // Follows the rows shown at once, not all topics: 6 visible rows of 36 make 216, however many
    // topics there are.
    qreal gridHeight() const { return visibleRows() * rowHeight(); }
    qreal labelWidth() const;
    qreal gap() const;
    qreal cellWidth() const;
    qreal cellHeight() const { return m_compact ? 26 : 30; }
    // The model is a member of this object, so the pointer stays the same for the object's life
    // and is not for the caller to delete.
    ViewRowsModel *topics() { return &m_topics; }

Q_SIGNALS:
    void inputsChanged();
    void changed();

private:
    // Recomputes everything below the inputs and emits changed(), even if the outcome is the same
    // as before.
    void update();
    // Defined in the .cpp, so it can be used only there.
    template<typename T>
    void setInput(T &field, const T &value);

    QJsonValue m_state;
    bool m_compact = false;
    qreal m_availableWidth = 0;
    // Starts above the 650 limit in visibleRows(), so the taller grid applies until a real height
    // arrives.
    qreal m_windowHeight = 820;
    int m_itemCount = 0;
    // Questions whose status is neither UPCOMING nor CURRENT.
    int m_doneCount = 0;
    // The number of questions in the longest topic; cellWidth() divides the width by it.
    int m_widestTopic = 0;
    // Built with the role names "topic" and "cells", the same keys update() puts in each row.
    ViewRowsModel m_topics;
};
