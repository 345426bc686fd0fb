#pragma once

#include <QQuickPaintedItem>
#include <qqmlregistration.h>

class QPainter;

// The backdrop behind every page: a dark gradient with a soft glow, a faint grid, a scatter of
// dots and two bundles of circuit traces in opposite corners; a flat colour in high contrast.
// Children are drawn over it. The picture depends only on the size and the high-contrast flag of
// the window data.
class ArenaBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY highContrastChanged)
public:
    explicit ArenaBackground(QQuickItem *parent = nullptr);

    bool highContrast() const { return m_highContrast; }
    void paint(QPainter *painter) override;

    // The whole picture for an area of the given size.
    static void paintBackdrop(QPainter *painter, const QSizeF &size, bool highContrast);

Q_SIGNALS:
    void highContrastChanged();

private:
    void follow();
    bool m_highContrast = false;
};
