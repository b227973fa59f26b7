#pragma once
// Company logos of the demo: small Windows bitmaps (BMP) drawn with QPainter,
// so that the report header has a real picture to load. No text is drawn,
// which keeps the pictures independent of the fonts of the machine.
#include <QByteArray>

namespace korva::erpdb {

// A 240 x 80 picture, the proportions of the report's logo box; variant
// picks the colours and the emblem. Same variant, same bytes.
QByteArray demoLogoBitmap(int variant);

}  // namespace korva::erpdb
