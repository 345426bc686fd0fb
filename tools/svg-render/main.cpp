// Build-time renderer for the pictures in assets/.
//
//   velmora-svg-render svg <in.svg> <out.(png|webp)> <width> <height>
//   velmora-svg-render pose <rig.svg> <out.png> <size> [phase]
//   velmora-svg-render sheet <out.png> <columns> <cell> <picture>...   (a contact sheet to look at)
//
// "pose" draws the three-cell bird sheet (body, then two wings) the way the animated mascot does,
// frozen at one phase, so the static logo is the very same bird.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtMath>

#include <cstdio>

namespace {

int fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "velmora-svg-render: %s: %s\n", what, qPrintable(detail));
    return 1;
}

bool save(const QImage &image, const QString &path)
{
    QImageWriter writer(path);
    // Both lossless. For WebP, 100 selects the lossless coder; for PNG, Qt reads the quality as
    // the inverse of the deflate effort (0 packs hardest) and a compression ratio as "store".
    writer.setQuality(path.endsWith(QLatin1String(".webp")) ? 100 : 0);
    if (!writer.write(image)) {
        fail("cannot write", path + QStringLiteral(" (") + writer.errorString() + u')');
        return false;
    }
    return true;
}

QImage render(QSvgRenderer &svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// Same geometry as the mascot's rig painter: wing of cell 2, wing of cell 1, then the body.
QImage pose(const QImage &sheet, int size, double phase)
{
    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double w = size, h = size, cw = sheet.width() / 3.0;
    const double theta = 2 * M_PI * phase;
    const QRectF target(0, 0, w, h);
    auto cell = [&](int k) { return QRectF(k * cw, 0, cw, sheet.height()); };
    struct Wing { int cell; double angle, fold, ax, ay, scale; };
    const Wing wings[] = {
        {2, 0.82 * std::sin(theta + 0.18) - 0.42, 0.1 * std::cos(theta + 0.18) + 0.88, 0.70, 0.63, 1.02},
        {1, 1.05 * std::sin(theta) + 0.25, 0.2 * std::cos(theta) + 0.76, 0.79, 0.68, 0.72},
    };
    for (const Wing &wing : wings) {
        p.save();
        p.translate(0.6 * w, 0.46 * h);
        p.rotate(qRadiansToDegrees(wing.angle));
        p.scale(wing.scale, wing.fold * wing.scale);
        p.translate(-wing.ax * w, -wing.ay * h);
        p.drawImage(target, sheet, cell(wing.cell));
        p.restore();
    }
    p.drawImage(target, sheet, cell(0));
    return out;
}

// The pictures side by side on the backdrop's dark blue, each also cut to a circle below its
// square, the way the avatars are shown.
QImage contactSheet(const QStringList &files, int columns, int cell)
{
    const int gap = 16, rows = int((files.size() + columns - 1) / columns);
    QImage out(columns * (cell + gap) + gap, rows * (2 * cell + 2 * gap) + gap, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0x04, 0x11, 0x26));
    QPainter p(&out);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (int i = 0; i < files.size(); ++i) {
        const QImage picture(files[i]);
        const QSizeF size = QSizeF(picture.size()).scaled(QSizeF(cell, cell), Qt::KeepAspectRatio);
        const QPointF origin(gap + (i % columns) * (cell + gap), gap + (i / columns) * (2 * cell + 2 * gap));
        p.drawImage(QRectF(origin, size), picture);
        const QRectF below(origin + QPointF(0, cell + gap), size);
        QPainterPath circle;
        circle.addEllipse(below);
        p.save();
        p.setClipPath(circle);
        p.drawImage(below, picture);
        p.restore();
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("svg")) {
        QSvgRenderer svg(args[2]);
        if (!svg.isValid())
            return fail("not a valid SVG", args[2]);
        return save(render(svg, QSize(args[4].toInt(), args[5].toInt())), args[3]) ? 0 : 1;
    }
    if (args.size() >= 5 && args[1] == QLatin1String("pose")) {
        QSvgRenderer svg(args[2]);
        if (!svg.isValid())
            return fail("not a valid SVG", args[2]);
        const int size = args[4].toInt();
        const QImage sheet = render(svg, QSize(size * 3, size));
        return save(pose(sheet, size, args.size() > 5 ? args[5].toDouble() : 0.0), args[3]) ? 0 : 1;
    }
    if (args.size() >= 6 && args[1] == QLatin1String("sheet"))
        return save(contactSheet(args.mid(5), args[3].toInt(), args[4].toInt()), args[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: velmora-svg-render svg <in.svg> <out> <width> <height>\n"
                         "       velmora-svg-render pose <rig.svg> <out> <size> [phase]\n"
                         "       velmora-svg-render sheet <out.png> <columns> <cell> <picture>...\n");
    return 2;
}
