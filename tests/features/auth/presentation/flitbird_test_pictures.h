#pragma once

#include "features/auth/presentation/auth_assets.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

// A stand-in for the bundle's mascot pictures: a 3 x 200 by 200 sheet whose body is a red disc
// at (0.3, 0.3), whose cell-1 wing is a green disc and whose cell-2 wing a wider blue disc, each
// wing centred on its own anchor so that it lands on the pivot; and a plain yellow logo.
class FlitbirdTestPictures {
public:
    static constexpr int kCell = 200;
    static inline const QColor kBody = QColor(220, 40, 40);
    static inline const QColor kNearWing = QColor(40, 200, 60);
    static inline const QColor kFarWing = QColor(40, 80, 230);
    static inline const QColor kLogo = QColor(240, 200, 40);

    enum Contents { SheetAndLogo, LogoOnly, Nothing };

    explicit FlitbirdTestPictures(Contents contents = SheetAndLogo)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("assets/production_visuals/v4"));
        if (contents == SheetAndLogo)
            sheet().save(QDir(m_dir.path()).filePath(AuthAssets::kSheet));
        if (contents != Nothing) {
            QImage logo(190, 150, QImage::Format_ARGB32);
            logo.fill(kLogo);
            logo.save(QDir(m_dir.path()).filePath(AuthAssets::kLogo));
        }
        AuthAssets::setRootForTesting(m_dir.path());
    }
    ~FlitbirdTestPictures() { AuthAssets::setRootForTesting({}); }

    static QImage sheet()
    {
        QImage image(3 * kCell, kCell, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBody);
        p.drawEllipse(QPointF(0.3 * kCell, 0.3 * kCell), 0.2 * kCell, 0.2 * kCell);
        p.setBrush(kNearWing);
        p.drawEllipse(QPointF(kCell + 0.79 * kCell, 0.68 * kCell), 0.08 * kCell, 0.08 * kCell);
        p.setBrush(kFarWing);
        p.drawEllipse(QPointF(2 * kCell + 0.70 * kCell, 0.63 * kCell), 0.16 * kCell, 0.16 * kCell);
        return image;
    }

private:
    QTemporaryDir m_dir;
};
