/*
 * Renders a small BMP logo for the demo companies. The image is 240 by 80 pixels in one of four
 * palettes, with two horizontal bands, a bull's head emblem drawn by drawBull, and three rounded
 * stripes in place of a name. The variant picks the palette and shortens the stripes, so
 * neighbouring variants look different while a given variant always draws the same picture.
 * Drawing goes through QPainter, and the image is then encoded as BMP into an in-memory buffer
 * that the caller stores as bytes.
 */
#include "erpdb/internal/demo_logo.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>

namespace korva::erpdb {

namespace {

// Background fills the image and the eyes. Band draws the two bars and the muzzle. Emblem draws
// the head, the horns and the stripes.
struct Palette {
    QColor background;
    QColor band;
    QColor emblem;
};

const std::array<Palette, 4> kPalettes = {{
    {QColor(0x7A, 0x12, 0x1C), QColor(0xD9, 0xA4, 0x41), QColor(0xFF, 0xF4, 0xE0)},
    {QColor(0x1F, 0x4E, 0x3D), QColor(0xE8, 0xD8, 0x9E), QColor(0xF5, 0xF5, 0xF0)},
    {QColor(0x2B, 0x3A, 0x67), QColor(0xB0, 0xC4, 0xDE), QColor(0xFF, 0xFF, 0xFF)},
    {QColor(0x5C, 0x3A, 0x1E), QColor(0xC8, 0x8B, 0x3A), QColor(0xFA, 0xEB, 0xD7)},
}};

// A stylised bull's head: face, two horns and the muzzle.
void drawBull(QPainter &p, const QPointF &centre, double size, const Palette &palette)
{
    // Every point is an offset from centre scaled by size. With size 44 at (40, 38), the horns
    // span x 7 to 73, which keeps the emblem left of the stripes that start at x 78.
    p.setPen(Qt::NoPen);
    p.setBrush(palette.emblem);
    const double s = size;
    QPolygonF leftHorn({centre + QPointF(-0.30 * s, -0.25 * s),
                        centre + QPointF(-0.75 * s, -0.55 * s),
                        centre + QPointF(-0.55 * s, -0.20 * s)});
    QPolygonF rightHorn({centre + QPointF(0.30 * s, -0.25 * s),
                         centre + QPointF(0.75 * s, -0.55 * s),
                         centre + QPointF(0.55 * s, -0.20 * s)});
    p.drawPolygon(leftHorn);
    p.drawPolygon(rightHorn);
    QPainterPath face;
    face.moveTo(centre + QPointF(-0.40 * s, -0.30 * s));
    face.lineTo(centre + QPointF(0.40 * s, -0.30 * s));
    face.lineTo(centre + QPointF(0.22 * s, 0.45 * s));
    face.lineTo(centre + QPointF(-0.22 * s, 0.45 * s));
    face.closeSubpath();
    p.drawPath(face);
    // The muzzle is painted after the face so that it covers the face's lower edge. The eyes come
    // last, in the background colour, so they read as holes.
    p.setBrush(palette.band);
    p.drawEllipse(centre + QPointF(0, 0.38 * s), 0.26 * s, 0.14 * s);
    p.setBrush(palette.background);
    p.drawEllipse(centre + QPointF(-0.16 * s, -0.05 * s), 0.06 * s, 0.06 * s);
    p.drawEllipse(centre + QPointF(0.16 * s, -0.05 * s), 0.06 * s, 0.06 * s);
}

}  // namespace

QByteArray demoLogoBitmap(int variant)
{
    // The index is reduced modulo the four palettes, so variants 0 and 4 share colours.
    const Palette &palette = kPalettes[static_cast<std::size_t>(variant) % kPalettes.size()];
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(palette.background);
    {
        // The painter lives in this scope so that it finishes drawing before the image is encoded
        // below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.band);
        p.drawRect(QRectF(0, 60, 240, 8));
        p.drawRect(QRectF(0, 12, 240, 3));
        drawBull(p, QPointF(40, 38), 44, palette);
        // Stripes of different lengths stand where a name would be.
        p.setBrush(palette.emblem);
        for (int i = 0; i < 3; ++i) {
            // The stripes shrink by 30 per row, plus 7 per row for each step of variant % 3. For
            // variant 4 (remainder 1), the widths are 150, 113 and 76.
            const double width = 150 - 30 * i - 7 * (variant % 3) * i;
            p.drawRoundedRect(QRectF(78, 22 + 12 * i, width, 7), 3, 3);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The writer streams the whole BMP file through buffer into bytes, which is what is returned.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    writer.write(image);
    return bytes;
}

}  // namespace korva::erpdb
