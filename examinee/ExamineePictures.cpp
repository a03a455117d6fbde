// Pictures the examinee program draws itself.
#include "examinee/ExamineePictures.h"

#include "platform/PictureMemory.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace Examinee::Pictures {

namespace {

// Paints the program's backgrounds, landscape and arrow icons with QPainter at run time, so no
// picture files are loaded. Both backgrounds share one gradient helper, and both arrows one
// outline. The large pictures are painted into an opaque image and then turned into a pixmap;
// their first fill covers the whole area. Nothing is kept between calls, but pixmaps need the GUI
// application to exist first.
QPixmap gradient(QSize size, const QColor &light, const QColor &dark)
{
    // Drawn into memory taken for it at once: a picture the size of the window costs more in page
    // faults than in pixels.
    QImage image = PictureMemory::opaqueImage(size);
    QPainter painter(&image);
    // The axis slants: for 1000 x 500 it runs from (0,0) to (300,500), so the top right corner is
    // already about 88 % of the way to dark. Beyond the end the dark colour simply continues.
    QLinearGradient fill(0, 0, size.width() * 0.3, size.height());
    fill.setColorAt(0.0, light);
    fill.setColorAt(1.0, dark);
    painter.fillRect(image.rect(), fill);
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QIcon arrow(bool forward)
{
    QPixmap pixmap(24, 24);
    // A new pixmap has undefined content, so it is cleared before the arrow is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x9E, 0x44));
    QPointF points[] = {{2, 8}, {12, 8}, {12, 2}, {22, 12}, {12, 22}, {12, 16}, {2, 16}};
    if (!forward) {
        // Mirrors in the 24 pixel width: the tip at x = 22 moves to 2, the tail from 2 to 22. The
        // outline is symmetric about y = 12, so y stays.
        for (QPointF &point : points)
            point.setX(24 - point.x());
    }
    painter.drawPolygon(points, 7);
    return QIcon(pixmap);
}

} // namespace

QPixmap blueBackground(QSize size)
{
    return gradient(size, QColor(0xE3, 0xEE, 0xFA), QColor(0x1D, 0x4E, 0x89));
}

QPixmap greenBackground(QSize size)
{
    return gradient(size, QColor(0xE6, 0xF5, 0xE1), QColor(0x2A, 0x6B, 0x2E));
}

QPixmap startPicture()
{
    const QSize size(800, 337);
    QImage image = PictureMemory::opaqueImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0.0, QColor(0x6F, 0xA8, 0xE0));
    // The last stop lies at 0.7 * 337, about 236, so the sky reaches its palest just above the
    // lake's edge at 240.
    sky.setColorAt(0.7, QColor(0xCF, 0xE6, 0xF7));
    painter.fillRect(image.rect(), sky);

    QRadialGradient sun(QPointF(640, 80), 60);
    sun.setColorAt(0.0, QColor(0xFF, 0xF6, 0xC0));
    sun.setColorAt(0.5, QColor(0xFF, 0xE0, 0x6A));
    // Same colour with alpha 0, so the glow fades out at radius 60 instead of ending in a hard
    // rim.
    sun.setColorAt(1.0, QColor(0xFF, 0xE0, 0x6A, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(640, 80), 60, 60);

    // Mountains far away, then two hills with a lake between them.
    painter.setBrush(QColor(0x8A, 0x9B, 0xB5));
    // Layers are painted back to front. The ridge's ends, at 220 and 230, stay above 240, so the
    // lake drawn later meets mountain and no strip of sky shows between them.
    QPainterPath mountains;
    mountains.moveTo(0, 220);
    mountains.lineTo(120, 110);
    mountains.lineTo(210, 180);
    mountains.lineTo(330, 70);
    mountains.lineTo(470, 190);
    mountains.lineTo(560, 130);
    mountains.lineTo(800, 230);
    mountains.lineTo(800, 337);
    mountains.lineTo(0, 337);
    painter.drawPath(mountains);
    painter.setBrush(Qt::white);
    // The cap starts at the 330,70 peak, and its outer corners lie on the two slopes; moving that
    // peak means moving these points too.
    QPainterPath snow;
    snow.moveTo(330, 70);
    snow.lineTo(300, 98);
    snow.lineTo(320, 92);
    snow.lineTo(335, 104);
    snow.lineTo(352, 89);
    snow.closeSubpath();
    painter.drawPath(snow);

    painter.setBrush(QColor(0x4F, 0x8F, 0xC9));
    painter.drawRect(QRectF(0, 240, 800, 97));

    QLinearGradient meadow(0, 230, 0, 337);
    meadow.setColorAt(0.0, QColor(0x7C, 0xB3, 0x42));
    meadow.setColorAt(1.0, QColor(0x3E, 0x7A, 0x22));
    painter.setBrush(meadow);
    // Two closed shapes in one path share the meadow gradient; the gap from x = 360 to 480 leaves
    // the lake visible.
    QPainterPath hills;
    hills.moveTo(0, 250);
    hills.cubicTo(150, 210, 260, 240, 360, 290);
    hills.lineTo(360, 337);
    hills.lineTo(0, 337);
    hills.closeSubpath();
    hills.moveTo(480, 300);
    hills.cubicTo(580, 230, 700, 220, 800, 245);
    hills.lineTo(800, 337);
    hills.lineTo(480, 337);
    hills.closeSubpath();
    painter.drawPath(hills);

    // A few trees on the left hill.
    for (int i = 0; i < 4; ++i) {
        // Trees stand at x = 60, 115, 170 and 225, each 6 lower than the last to follow the slope.
        // The crown is drawn after the trunk and overlaps its top by 2.
        const qreal x = 60 + i * 55;
        const qreal base = 252 + i * 6;
        painter.setBrush(QColor(0x5B, 0x3A, 0x1E));
        painter.drawRect(QRectF(x - 3, base - 10, 6, 14));
        painter.setBrush(QColor(0x1F, 0x5E, 0x2A));
        const QPointF tree[] = {{x, base - 55}, {x - 16, base - 8}, {x + 16, base - 8}};
        painter.drawPolygon(tree, 3);
    }
    // The painter must let go of the image before it is moved away.
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QIcon forwardArrow()
{
    return arrow(true);
}

QIcon backwardArrow()
{
    return arrow(false);
}

} // namespace Examinee::Pictures
