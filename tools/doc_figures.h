#pragma once
// Figures of the documents, drawn at build time.
#include <QImage>
#include <QMap>
#include <QString>

namespace q7::docs {

/// The explanatory figures by file name: elements.png, azimuth.png,
/// elevation.png, coverage.png, transfer.png.
QMap<QString, QImage> figures();

/// The orbit window's picture with numbered call-outs at the places the
/// manual explains (map, 3D, 2D, values, fire points, check boxes, buttons).
QImage withCallouts(const QImage& traceWindow);

}  // namespace q7::docs
