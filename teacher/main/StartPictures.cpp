// Pictures the teacher program draws itself: background, start picture and button icons.
#include "teacher/main/StartPictures.h"

#include "platform/PictureMemory.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// An icon drawn the first time it is painted or asked for a picture, not when it is made: the
// letter i needs a font of its own, which a start that shows no such button need not load.
class DrawnOnFirstUse : public QIconEngine
{
public:
    DrawnOnFirstUse(QPixmap (*draw)(), QSize size)
        : m_draw(draw)
        , m_size(size)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }

    // As a picture of m_size answers, without drawing it: no larger than asked, in proportion.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = m_size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size}; }
    QString key() const override { return QStringLiteral("DrawnOnFirstUse"); }
    QIconEngine *clone() const override { return new DrawnOnFirstUse(*this); }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull())
            m_icon = QIcon(m_draw());
        return m_icon;
    }

    QPixmap (*m_draw)();
    QSize m_size;
    QIcon m_icon;
};

QPixmap drawInfoIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1E, 0x5A, 0xC8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    QFont font;
    font.setPixelSize(24);
    font.setBold(true);
    font.setFamily(QStringLiteral("serif"));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("i"));
    return pixmap;
}

} // namespace

namespace StartPictures {

QPixmap background(QSize size)
{
    // Drawn into memory taken for it at once: a picture this size costs more in page faults than in pixels.
    QImage image = PictureMemory::opaqueImage(size);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0.0, QColor(0xDC, 0xE8, 0xF5));
    gradient.setColorAt(1.0, QColor(0x8F, 0xB0, 0xD6));
    if (image.depth() == 32 && size.width() > 1) {
        // The gradient runs straight down, so each line is one colour: drawn into one column and
        // copied across, it is the same picture for a fraction of the work.
        QImage column(1, size.height(), image.format());
        QPainter painter(&column);
        painter.fillRect(column.rect(), gradient);
        painter.end();
        for (int y = 0; y < size.height(); ++y) {
            const quint32 colour = reinterpret_cast<const quint32 *>(column.constScanLine(y))[0];
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            std::fill(line, line + size.width(), colour);
        }
    } else {
        QPainter painter(&image);
        painter.fillRect(image.rect(), gradient);
    }
    return QPixmap::fromImage(std::move(image));
}

QSize startPictureSize()
{
    return QSize(900, 449);
}

QPixmap startPicture(QSize scaledSize)
{
    // Drawn in design coordinates and scaled by the painter, so it stays sharp at any size.
    const QSize size = startPictureSize();
    QImage image = PictureMemory::opaqueImage(scaledSize);
    image.fill(QColor(0xFF, 0xFF, 0xE1));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(qreal(scaledSize.width()) / size.width(), qreal(scaledSize.height()) / size.height());

    // Three answer cards with ticks, the emblem of a multiple-choice test.
    const QColor ink(0x1F, 0x4E, 0x8C);
    for (int i = 0; i < 3; ++i) {
        const QRectF card(120 + i * 230, 210, 200, 150);
        painter.setPen(QPen(ink, 3));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(card, 14, 14);
        const QRectF box(card.left() + 24, card.top() + 50, 44, 44);
        painter.drawRect(box);
        if (i != 1) {
            QPainterPath tick;
            tick.moveTo(box.left() + 8, box.center().y());
            tick.lineTo(box.left() + 19, box.bottom() - 8);
            tick.lineTo(box.right() - 6, box.top() + 6);
            painter.setPen(QPen(QColor(0x2E, 0x9E, 0x44), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
        painter.setPen(QPen(ink.lighter(150), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(box.right() + 18, box.top() + 12), QPointF(card.right() - 20, box.top() + 12));
        painter.drawLine(QPointF(box.right() + 18, box.bottom() - 12), QPointF(card.right() - 50, box.bottom() - 12));
    }

    QFont title;
    title.setPixelSize(96);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(ink);
    painter.drawText(QRect(0, 30, size.width(), 120), Qt::AlignCenter, QStringLiteral("Ankrix"));
    QFont subtitle;
    subtitle.setPixelSize(26);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 140, size.width(), 40), Qt::AlignCenter,
                     QStringLiteral("Multiple-Choice-Tests erstellen und auswerten"));
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QIcon infoIcon()
{
    return QIcon(new DrawnOnFirstUse(&drawInfoIcon, QSize(32, 32)));
}

QIcon forwardIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2E, 0x9E, 0x44));
    const QPointF arrow[] = {{1, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {1, 11}};
    painter.drawPolygon(arrow, 7);
    return QIcon(pixmap);
}

} // namespace StartPictures
