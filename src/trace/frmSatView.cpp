/*
 * Builds the two small companion dialogs of a flight, the satellite view and the 3D close-up, on
 * one fixed layout of a picture, two labels and a close button. Both are modeless, and closing by
 * the button, by Escape (reject is routed to close) or from the title bar reaches closeEvent,
 * which tells the Flight the window is gone through setSatViewOpen or setZoomOpen. frm3DZoom also
 * takes each plotted point through plot, which moves its marker and radius line, hides them while
 * the satellite is behind the Earth, and adds a projection dot when the point asks for one.
 */
#include "trace/frmSatView.h"

#include <QCloseEvent>

#include "platform/Colors.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "trace/flight_run.h"
#include "state/SurfaceSizes.h"

namespace q7 {

namespace {

// Design values of the two small windows: the picture, two labels, close.
constexpr QSize kClientSize{217, 289};
// The picture's outer corner; its inner size comes from kPicSatView, which both windows share.
constexpr QPoint kPicturePlace{8, 8};
constexpr QRect kFirstLabel{8, 214, 201, 17};
constexpr QRect kSecondLabel{8, 232, 201, 17};
constexpr QRect kClose{72, 256, 73, 25};
constexpr QColor kSky{0xC0, 0xC0, 0xFF};
constexpr QColor kRed{0xFF, 0x00, 0x00};
constexpr QColor kGreen{0x00, 0xFF, 0x00};

// Labels start with no text; they are public members, so whoever owns the window sets their texts.
QLabel* label(QWidget* parent, const char* name, QRect place) {
  return designLabel(parent, name, place, "", designFont(kGothic, 9, false));
}

QPushButton* closeButton(QDialog* parent) {
  // As the default button it is pressed by Enter, so Enter closes either small window just as a
  // click does.
  QPushButton* b = designButton(parent, "cmdClose", kClose, "close", "", designFont(kPGothic, 9, true));
  b->setDefault(true);
  return b;
}

PictureBox* picture(QWidget* parent, const char* name, const char* tip) {
  auto* p = new PictureBox(u8(name), QSize(kPicSatView.width, kPicSatView.height), kSky, parent);
  p->placeAt(kPicturePlace.x(), kPicturePlace.y());
  p->setToolTip(u8(tip));
  return p;
}

}  // namespace

frmSatView::frmSatView(Flight& flight, QWidget* parent) : QDialog(parent), flight_(flight) {
  setObjectName("frmSatView");
  setWindowTitle("Q7 SAT (satellite view)");
  setFixedSize(kClientSize);
  setModal(false);
  picSatView = picture(this, "picSatView",
                       "衛星からの眺め、地表上の赤円は打上げ地点、緑円は赤道と子午線の交点、白円は衛星電波の有効範囲");
  shaOO = new Shape(*picSatView, "shaOO", Shape::Kind::Circle, 7, 7, Qt::black, kGreen, false);
  shaMH = new Shape(*picSatView, "shaMH", Shape::Kind::Circle, 7, 7, Qt::black, kRed, false);
  lblSatVelocity = label(this, "lblSatVelocity", kFirstLabel);
  lblSatAltitude = label(this, "lblSatAltitude", kSecondLabel);
  cmdClose = closeButton(this);
  connect(cmdClose, &QPushButton::clicked, this, &frmSatView::cmdClose_Click);
}

void frmSatView::cmdClose_Click() { close(); }

// A dialog's Escape would only hide it, leaving the flight drawing into a
// window nobody sees.
void frmSatView::reject() { close(); }

void frmSatView::closeEvent(QCloseEvent* event) {
  // Accepting lets the close go ahead; the flight then learns the view is no longer open.
  event->accept();
  flight_.setSatViewOpen(false);
}

frm3DZoom::frm3DZoom(Flight& flight, QWidget* parent) : QDialog(parent), flight_(flight) {
  setObjectName("frm3DZoom");
  setWindowTitle("Q7 SAT (3D zoom)");
  setFixedSize(kClientSize);
  setModal(false);
  pic3DZoom = picture(this, "pic3DZoom",
                      "地表上の赤円は打上げ地点、緑円は赤道と子午線の交点、黒円は衛星の射影点、白円は衛星電波の有効範囲、赤（青）線は動径");
  linR = new LineItem(*pic3DZoom, "linR", kRed, false);
  shaOO = new Shape(*pic3DZoom, "shaOO", Shape::Kind::Circle, 7, 7, Qt::black, kGreen, true);
  shaMH = new Shape(*pic3DZoom, "shaMH", Shape::Kind::Circle, 7, 7, Qt::black, kRed, true);
  sha3Z = new Shape(*pic3DZoom, "sha3Z", Shape::Kind::Circle, 7, 7, kRed, kRed, true);
  lblRArea = label(this, "lblRArea", kFirstLabel);
  lblARatio = label(this, "lblARatio", kSecondLabel);
  cmdClose = closeButton(this);
  connect(cmdClose, &QPushButton::clicked, this, &frm3DZoom::cmdClose_Click);
}

void frm3DZoom::cmdClose_Click() { close(); }

void frm3DZoom::reject() { close(); }

void frm3DZoom::closeEvent(QCloseEvent* event) {
  event->accept();
  flight_.setZoomOpen(false);
}

void frm3DZoom::plot(const OrbitPlot& plot, double centre) {
  // Behind the Earth, the marker and the radius line are hidden and nothing else of this point is
  // drawn, not even the projection dot.
  if (plot.behind) {
    sha3Z->setVisible(false);
    linR->setVisible(false);
    return;
  }
  // A point not meant for the close-up changes nothing, so the window keeps showing the last point
  // it drew.
  if (!plot.zoom) return;
  const QColor marker = QColor::fromRgb(colorOf(plot.markerColour));
  sha3Z->centreOn(plot.xz, plot.yz);
  // The marker's fill and outline, and the radius line below, all take the point's marker colour,
  // so line and marker always match.
  sha3Z->setColors(marker, marker);
  sha3Z->setVisible(true);
  // The line starts at (centre, centre), the view's centre pixel, and ends on the satellite
  // marker.
  linR->setEnds(centre, centre, plot.xz, plot.yz);
  linR->setColor(marker);
  linR->setVisible(true);
  if (plot.zoomDot) drawProjection(plot.dotX, plot.dotY);
}

void frm3DZoom::drawProjection(double x, double y) {
  // Fill and circle colour are both black, with a radius of 2 px.
  pic3DZoom->setFillColor(Qt::black);
  pic3DZoom->circle(x, y, 2, Qt::black);
}

}  // namespace q7
