#pragma once
// Figures of the documents, drawn at build time, and the labels laid over
// the pictures of the windows.
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QString>
#include <vector>

namespace q7::docs {

/// Pictures are drawn at this many pixels per layout pixel, so that they
/// print at more than 250 dots per inch.
inline constexpr int kFigureScale = 3;

/// The explanatory figures by file name: elements.png, azimuth.png,
/// elevation.png, coverage.png, transfer.png.
QMap<QString, QImage> figures();

/// Numbered red circles (1, 2, …, or the numbers given) at points of a
/// picture, in its layout pixels.
QImage numbered(const QImage& picture, const std::vector<QPointF>& at, const std::vector<int>& numbers = {});

/// A label in the margin beside a picture, with a leader line to a point of
/// the picture (layout pixels).
struct Label {
  QPointF at;
  QString text;
  bool left = false;  ///< in the left margin, else the right one
};

/// The picture between two white margins holding the labels, stacked in the
/// order of their points so that leader lines do not cross.
QImage labelled(const QImage& picture, const std::vector<Label>& labels, int leftMargin, int rightMargin);

/// The 2D view with the scales of its arrows written below it.
QImage vectorsWithScales(const QImage& view2D);

/// Pictures side by side, top-aligned, with a gap between them.
QImage sideBySide(const std::vector<QImage>& pictures, int gap);

}  // namespace q7::docs
