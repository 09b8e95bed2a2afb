/*
 * Builds the orbit window of a flight, with a world map under a grey coverage overlay, 3D and 2D
 * orbit views, rows of read-only value boxes, five fire-point options, two check boxes and the
 * command buttons. Control starts at the start button, which runs a one-second countdown timer;
 * when the count runs out, the countdown starts the trace timer, and each trace tick hands control
 * to the host's traceTick. The public show and plot methods only set widgets from values they are
 * given. pauseForBurn and resumeRun stop and restart the trace, and stop toggles it. Closing stops
 * both timers and hands control back to the host, Escape does nothing, and an event filter
 * swallows Enter on options and check boxes and pulls the keyboard back just after a launch.
 */
#include "trace/frmTrace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/Colors.h"
#include "platform/NumberText.h"
#include "platform/qt/DesignControls.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/ScreenFit.h"
#include "trace/frmSatView.h"
#include "trace/viewNotes.h"
#include "state/SurfaceSizes.h"

namespace q7 {

namespace {

// Design values. Places are (left, top, width, height) in the window; the
// pictures are placed by their outer corner and sized by their inner area.
constexpr QSize kClientSize{625, 706};
constexpr QColor kRed{0xFF, 0x00, 0x00};
constexpr QColor kBlue{0x00, 0x00, 0xFF};
constexpr QColor kGreen{0x00, 0xFF, 0x00};
constexpr int kValueHeight = 15;
constexpr std::array<int, 3> kGridX = {151, 303, 454};  // longitudes −90, 0, 90
constexpr std::array<int, 3> kGridY = {73, 149, 225};   // latitudes 45, 0, −45
// The index into these captions is also the index optStage2_Click uses to look up the fire-point
// letter, so both must keep the same order.
constexpr std::array<const char*, 5> kOptionCaptions = {"即時点", "昇交点", "降交点", "遠地点", "近地点"};
// The left edges are 56 px apart, the same as each option's width, so the options sit edge to
// edge.
constexpr std::array<int, 5> kOptionLeft = {24, 80, 136, 192, 248};

/// Where a value box keeps its design tooltip, the unit of its value.
constexpr const char* kUnitProperty = "q7unit";

// The constructor also keeps this font in valueFont_, which showValue uses when it fits a value's
// text.
QFont valueFont() { return designFont(kPGothic, 8.25, true); }

/// A value box: borderless, right-aligned, button-face background, 8.25 pt bold.
QLineEdit* valueBox(QWidget* parent, const QString& name, QRect place, const char* tip, QColor colour) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setGeometry(place);
  t->setFrame(false);
  t->setReadOnly(true);
  t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  t->setFont(valueFont());
  t->setTextMargins(0, 0, 0, 0);
  // Read-only values take no keyboard focus: Tab goes from control to control.
  t->setFocusPolicy(Qt::NoFocus);
  // An empty tip sets no tooltip, but the property is still set, so showValue finds an empty unit
  // for unitless boxes such as txtE.
  if (*tip != '\0') t->setToolTip(u8(tip));
  t->setProperty(kUnitProperty, u8(tip));
  QPalette pal = t->palette();
  // Base, a line edit's background role, takes the Button colour, so the read-only box reads as a
  // face rather than as an input field.
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  pal.setColor(QPalette::Text, colour);
  t->setPalette(pal);
  return t;
}

QLabel* valueLabel(QWidget* parent, const char* name, QRect place, const char* caption) {
  auto* l = new QLabel(u8(caption), parent);
  l->setObjectName(u8(name));
  l->setGeometry(place);
  l->setFont(designFont(kPGothic, 8.25, true));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QPushButton* button(QWidget* parent, const char* name, QRect place, const char* caption, const char* tip) {
  return designButton(parent, name, place, caption, tip, designFont(kPGothic, 9, true));
}

// Line names run on across both loops, linGrid_0 to linGrid_5 with the vertical lines first; each
// line spans the picture's whole inner height or width.
void addGrid(PictureBox& pic) {
  const QSize inner = pic.innerSize();
  int n = 0;
  for (int x : kGridX) {
    auto* l = new LineItem(pic, QString("linGrid_%1").arg(n++), kBlue, true, Qt::DotLine);
    l->setEnds(x, 0, x, inner.height());
  }
  for (int y : kGridY) {
    auto* l = new LineItem(pic, QString("linGrid_%1").arg(n++), kBlue, true, Qt::DotLine);
    l->setEnds(0, y, inner.width(), y);
  }
}

QLabel* positionLabel(QWidget* parent, const char* name, QPoint at) {
  auto* l = new QLabel(parent);
  l->setObjectName(u8(name));
  l->setGeometry(at.x(), at.y(), 97, 17);
  l->setFont(designFont(kPGothic, 9, false));
  // Red text on the window colour inside a single black border.
  l->setStyleSheet("QLabel { color: #FF0000; background-color: palette(window); border: 1px solid black; }");
  return l;
}

QLabel* pictureCaption(QWidget* parent, const char* name, const char* caption) {
  auto* l = new QLabel(u8(caption), parent);
  l->setObjectName(u8(name));
  // Placed 2 px inside the picture's border; adjustSize then fits the label to its caption.
  l->move(PictureBox::kBorder + 2, PictureBox::kBorder + 2);
  l->setFont(designFont(kPGothic, 9, false));
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kRed);
  l->setPalette(pal);
  l->adjustSize();
  return l;
}

}  // namespace

// valueFont_ is set in the initialiser list, so it already exists when the value boxes below are
// filled through showValue.
frmTrace::frmTrace(TraceHost& app, QWidget* parent) : QDialog(parent), app_(app), valueFont_(valueFont()) {
  setObjectName("frmTrace");
  setWindowTitle("Q7 SAT (orbit)");
  setFont(designFont(kPGothic, 9, true));
  setFixedSize(kClientSize);
  setModal(false);

  // World map with its tracks, markers and grid.
  picMap = new PictureBox("picMap", QSize(kPicMap.width, kPicMap.height), Qt::white, this);
  picMap->placeAt(8, 8);
  picMap->setBackPicture(QImage(":/pictures/map_political.png"));
  picMap->setToolTip(u8("青線は軌道方程式の軌跡、赤線は運動方程式の近似解軌跡"));
  addGrid(*picMap);
  shaMap = new Shape(*picMap, "shaMap", Shape::Kind::Circle, 7, 7, kRed, kRed, true);
  shaMap2 = new Shape(*picMap, "shaMap2", Shape::Kind::Circle, 5, 5, kBlue, kBlue, true);
  lblLatitude = positionLabel(picMap, "lblLatitude", {16, 232});
  lblLongitude = positionLabel(picMap, "lblLongitude", {16, 248});
  // The countdown digit sits over the map and stays hidden until start. Its text also holds the
  // count itself, which tmrCD_Timer reads back on each tick.
  lblCD = new QLabel("3", picMap);
  lblCD->setObjectName("lblCD");
  lblCD->setGeometry(272, 120, 65, 57);
  lblCD->setAlignment(Qt::AlignCenter);
  lblCD->setFont(designFont(kPGothic, 42, false));
  // A translucent background lets the map show around the digit.
  lblCD->setAttribute(Qt::WA_TranslucentBackground);
  {
    QPalette pal = lblCD->palette();
    pal.setColor(QPalette::WindowText, kRed);
    lblCD->setPalette(pal);
  }
  lblCD->hide();

  // Coverage overlay, the same size and place, grey.
  picMapR = new PictureBox("picMapR", QSize(kPicMap.width, kPicMap.height), Qt::white, this);
  picMapR->placeAt(8, 8);
  picMapR->setBackPicture(QImage(":/pictures/map_grey.png"));
  picMapR->setToolTip(u8("黒円は衛星電波の有効範囲"));
  addGrid(*picMapR);
  shaMapR = new Shape(*picMapR, "shaMapR", Shape::Kind::Circle, 7, 7, kRed, kRed, true);
  lblLatitudeR = positionLabel(picMapR, "lblLatitudeR", {16, 232});
  lblLongitudeR = positionLabel(picMapR, "lblLongitudeR", {16, 248});
  picMapR->hide();

  // 3D orbit view.
  pic3D = new PictureBox("pic3D", QSize(kPic3D.width, kPic3D.height), Qt::white, this);
  pic3D->placeAt(8, 320);
  pic3D->setToolTip(u8("地表上の赤円は打上げ地点、緑円は赤道と子午線の交点、衛星と地球の中心を結ぶ赤（青）線は動径"));
  linR = new LineItem(*pic3D, "linR", kRed, false);
  shaOO = new Shape(*pic3D, "shaOO", Shape::Kind::Circle, 5, 5, Qt::black, kGreen, true);
  shaMH = new Shape(*pic3D, "shaMH", Shape::Kind::Circle, 5, 5, Qt::black, kRed, true);
  sha3D = new Shape(*pic3D, "sha3D", Shape::Kind::Circle, 5, 5, kRed, kRed, true);
  lbl3D = pictureCaption(pic3D, "lbl3D", "3D軌道");

  // 2D orbit view.
  pic2D = new PictureBox("pic2D", QSize(kPic2D.width, kPic2D.height), Qt::white, this);
  pic2D->placeAt(320, 320);
  sha2D = new Shape(*pic2D, "sha2D", Shape::Kind::Circle, 4, 4, kRed, kRed, true);
  lbl2D = pictureCaption(pic2D, "lbl2D", "2D軌道");
  // The arrows' legend (bottom left) and the time warp (bottom right, just
  // above the time), shown only while they apply.
  lblArrows = new QLabel(pic2D);
  lblArrows->setObjectName("lblArrows");
  lblArrows->setFont(designFont(kPGothic, 8.25, false));
  lblArrows->setText(u8("<span style='color:#008000'>━▶ 速度</span>　<span style='color:#FF00FF'>━▶ 重力</span>"));
  lblArrows->setToolTip(u8("緑の矢印は衛星の速度の向き、桃色の矢印は地球の重力（衛星を引く力）の向き"));
  lblArrows->hide();
  lblWarp = new QLabel(pic2D);
  lblWarp->setObjectName("lblWarp");
  lblWarp->setFont(designFont(kPGothic, 9, true));
  lblWarp->setToolTip(u8("時間の速さ（＋で速く、−で遅く）"));
  {
    QPalette pal = lblWarp->palette();
    pal.setColor(QPalette::WindowText, kRed);
    lblWarp->setPalette(pal);
  }
  lblWarp->hide();
  // The Earth's flattening: how fast the plane and the perigee turn (top
  // right, clear of the caption).
  lblDrift = new QLabel(pic2D);
  lblDrift->setObjectName("lblDrift");
  lblDrift->setFont(designFont(kPGothic, 8.25, false));
  lblDrift->setAlignment(Qt::AlignRight | Qt::AlignTop);
  lblDrift->setToolTip(u8("地球の扁平（J2）による軌道面（昇交点）と近地点の回転の速さ"));
  {
    QPalette pal = lblDrift->palette();
    pal.setColor(QPalette::WindowText, kBlue);
    lblDrift->setPalette(pal);
  }
  lblDrift->hide();
  for (size_t i = 0; i < arrows_.size(); ++i) {
    // There are six strokes. Indices 0 to 2 are velocity, in the legend's green, and 3 to 5 are
    // gravity, in its magenta; showArrows fills them as shaft, then both head strokes.
    const QColor colour = i < 3 ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0xFF);
    arrows_[i] = new LineItem(*pic2D, QString(i < 3 ? "linVelocity_%1" : "linGravity_%1").arg(i % 3), colour, false);
  }
  // Word wrap makes the note's height depend on its width; placeViewNotes asks for that height at
  // the width it gives the note.
  arrowScale_ = new QLabel(u8(OrbitArrows::kScaleText), pic2D);
  arrowScale_->setObjectName("lblArrowScale");
  arrowScale_->setFont(designFont(kPGothic, 8, false));
  arrowScale_->setWordWrap(true);
  arrowScale_->hide();
  // Placed once now, while all notes are hidden, and again whenever the warp or drift text changes
  // size.
  placeViewNotes();

  // Running values (red) and the values of the orbit (blue).
  const auto row = [](int top) { return top; };
  // Each column gives a label's left and width, then its box's left and width. Every label ends 1
  // px before its box: 328+47=375 against 376, 424+39=463 against 464, 520+39=559 against 560.
  constexpr int c1l = 328, c1w = 47, c1b = 376, c1bw = 47;
  constexpr int c2l = 424, c2w = 39, c2b = 464, c2bw = 55;
  constexpr int c3l = 520, c3w = 39, c3b = 560, c3bw = 57;
  struct Value {
    QLineEdit** box;
    const char* name;
    const char* label;
    const char* labelName;
    int labelLeft, labelWidth, boxLeft, boxWidth, top;
    const char* tip;
    QColor colour;
  };
  // Rows step by 16 px (560, 576, 592, …) and boxes are 15 high, so rows are 1 px apart; the third
  // column skips rows 576 and 608 for the time boxes below.
  const Value values[] = {
      {&txtVelocity, "txtVelocity", "速度=", "lblVelocity", c1l, c1w, c1b, c1bw, row(560), "km/s", kRed},
      {&txtAltitude, "txtAltitude", "高度=", "lblAltitude", c1l, c1w, c1b, c1bw, row(576), "km", kRed},
      {&txtR, "txtR", "動径=", "lblR", c1l, c1w, c1b, c1bw, row(592), "km", kRed},
      {&txtAngle, "txtAngle", "真近角=", "lblAngle", c1l, c1w, c1b, c1bw, row(608), "度", kRed},
      {&txtINC, "txtINC", "傾斜角=", "lblINC", c1l, c1w, c1b, c1bw, row(624), "度", kBlue},
      {&txtLAN, "txtLAN", "昇交点=", "lblLAN", c1l, c1w, c1b, c1bw, row(640), "度", kBlue},
      {&txtE, "txtE", "離心率=", "lblE", c2l, c2w, c2b, c2bw, row(560), "", kBlue},
      {&txtA, "txtA", "長半径=", "lblA", c2l, c2w, c2b, c2bw, row(576), "km", kBlue},
      {&txtB, "txtB", "短半径=", "lblB", c2l, c2w, c2b, c2bw, row(592), "km", kBlue},
      {&txtL, "txtL", "半直弦=", "lblL", c2l, c2w, c2b, c2bw, row(608), "km", kBlue},
      {&txtQ, "txtQ", "遠距離=", "lblQ", c2l, c2w, c2b, c2bw, row(624), "km", kBlue},
      {&txtPER, "txtPER", "近点角=", "lblPER", c2l, c2w, c2b, c2bw, row(640), "度", kBlue},
      {&txtTime, "txtTime", "時間=", "lblTime", c3l, c3w, c3b, c3bw, row(560), "秒", kRed},
      {&txtPeriod, "txtPeriod", "周期=", "lblPeriod", c3l, c3w, c3b, c3bw, row(592), "秒", kBlue},
      {&txtIV, "txtIV", "初速度=", "lblIV", c3l, c3w, c3b, c3bw, row(624), "km/s", kBlue},
      {&txtRV, "txtRV", "自転=", "lblRV", c3l, c3w, c3b, c3bw, row(640), "km/s", kBlue},
      {&txtFPA, "txtFPA", "飛行経路角=", "lblFPA", 40, 78, 120, 50, row(640), "度", kRed},
      {&txtAZM, "txtAZM", "飛行方位角=", "lblAZM", 176, 78, 256, 50, row(640), "度", kRed},
  };
  // The labels are not stored; the constructor finds the two it resizes by labelName.
  for (const Value& v : values) {
    valueLabel(this, v.labelName, {v.labelLeft, v.top, v.labelWidth, kValueHeight}, v.label);
    *v.box = valueBox(this, u8(v.name), {v.boxLeft, v.top, v.boxWidth, kValueHeight}, v.tip, v.colour);
  }
  // Three boxes per row at lefts 528, 558 and 588, 28 wide. The T row at 576 sits under txtTime at
  // 560, and the P row at 608 under txtPeriod at 592; each tip doubles as the box's unit.
  const std::array<const char*, 3> hms = {"時", "分", "秒"};
  for (int i = 0; i < 3; ++i) {
    const QRect place(528 + 30 * i, 0, 28, kValueHeight);
    txtT[static_cast<size_t>(i)] =
        valueBox(this, QString("txtT_%1").arg(i), place.translated(0, 576), hms[static_cast<size_t>(i)], kRed);
    txtP[static_cast<size_t>(i)] =
        valueBox(this, QString("txtP_%1").arg(i), place.translated(0, 608), hms[static_cast<size_t>(i)], kBlue);
  }
  // The two values of row 640 at the left sit above the options.
  txtFPA->setFixedHeight(12);
  txtAZM->setFixedHeight(12);
  // The labels are found by the labelName values given in the table above.
  findChild<QLabel*>("lblFPA")->setFixedHeight(12);
  findChild<QLabel*>("lblAZM")->setFixedHeight(12);

  for (int i = 0; i < 5; ++i) {
    auto* o = new QRadioButton(u8(kOptionCaptions[static_cast<size_t>(i)]), this);
    o->setObjectName(QString("optStage2_%1").arg(i));
    o->setGeometry(kOptionLeft[static_cast<size_t>(i)], 652, 56, 12);
    // As large as the window's 9-point labels: the 6.75-point captions are
    // unreadable on a projector; a wide face narrows its letters to keep
    // clear of the next option's circle.
    o->setFont(designFont(kPGothic, 9, false));
    fitCaption(o);
    centreCaptionLetters(o);
    o->setToolTip(u8("複数段点火位置"));
    // Checking is managed by hand: optStage2_Click may refuse a click and restore the earlier
    // state, and resetOptions unchecks all five, which auto-exclusive radio buttons would not
    // allow.
    o->setAutoExclusive(false);
    optStage2[static_cast<size_t>(i)] = o;
    // i is captured by value, so each option reports its own index.
    connect(o, &QRadioButton::clicked, this, [this, i] { optStage2_Click(i); });
    // The filter lets eventFilter swallow Enter on this option.
    o->installEventFilter(this);
  }
  // All five start unchecked and blue.
  resetOptions();

  chkRange = new QCheckBox(u8("衛星電波有効範囲"), this);
  chkRange->setObjectName("chkRange");
  chkRange->setGeometry(24, 664, 130, 16);
  chkShrink = new QCheckBox(u8("衛星視点遠近処理"), this);
  chkShrink->setObjectName("chkShrink");
  chkShrink->setGeometry(24, 680, 130, 16);
  chkShrink->setChecked(true);
  chkRange->installEventFilter(this);
  chkShrink->installEventFilter(this);

  cmdSatView = button(this, "cmdSatView", {160, 664, 72, 25}, "sat view", "衛星から見た地球を表示");
  cmd3DZoom = button(this, "cmd3DZoom", {240, 664, 72, 25}, "3D zoom", "視点から見た地球と衛星を拡大表示");
  cmdStart = button(this, "cmdStart", {320, 664, 64, 25}, "start", "3 秒後に打上げ");
  cmdStop = button(this, "cmdStop", {392, 664, 64, 25}, "stop", "飛行の一時停止と再開");
  cmdClose = button(this, "cmdClose", {464, 664, 64, 25}, "close", "飛行を終えて軌道画面を閉じる");
  cmdQuit = button(this, "cmdQuit", {536, 664, 64, 25}, "quit", "プログラムを終了");
  // No default button: Enter presses only the button that has the focus,
  // so that Enter on an option or a check box never ends the flight.

  tmrCD = new QTimer(this);
  tmrCD->setObjectName("tmrCD");
  tmrCD->setInterval(1000);
  tmrTrace = new QTimer(this);
  tmrTrace->setObjectName("tmrTrace");
  // A precise timer keeps ticks close to the interval, which openFlight later replaces with the
  // flight's own.
  tmrTrace->setTimerType(Qt::PreciseTimer);
  tmrTrace->setInterval(100);

  // The instruments' commands: right click and their keys.
  addActions(app_.traceContextActions());
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(cmdStart, &QPushButton::clicked, this, &frmTrace::cmdStart_Click);
  connect(tmrCD, &QTimer::timeout, this, &frmTrace::tmrCD_Timer);
  connect(cmdStop, &QPushButton::clicked, this, &frmTrace::cmdStop_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmTrace::cmdClose_Click);
  connect(cmdQuit, &QPushButton::clicked, this, &frmTrace::cmdQuit_Click);
  connect(cmdSatView, &QPushButton::clicked, this, &frmTrace::cmdSatView_Click);
  connect(cmd3DZoom, &QPushButton::clicked, this, &frmTrace::cmd3DZoom_Click);
  connect(tmrTrace, &QTimer::timeout, this, &frmTrace::tmrTrace_Timer);
  connect(chkRange, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking uncovers the tracks at once; checking shows the overlay
    // with the tick that draws its circle, never as an empty grey map.
    if (!on) picMapR->hide();
  });
}

// Both roles are set, since which one draws a radio button's caption depends on the style.
void frmTrace::setOptionColour(int index, QColor colour) {
  QRadioButton* o = optStage2[static_cast<size_t>(index)];
  QPalette pal = o->palette();
  pal.setColor(QPalette::WindowText, colour);
  pal.setColor(QPalette::ButtonText, colour);
  o->setPalette(pal);
}

// Used at construction, at openFlight and at resumeRun, so no fire point stays marked into the
// next run.
void frmTrace::resetOptions() {
  for (int i = 0; i < 5; ++i) {
    optStage2[static_cast<size_t>(i)]->setChecked(false);
    setOptionColour(i, kBlue);
  }
}

void frmTrace::fitTo(const QRect& free, QSize frame) { fitWindow(this, kClientSize, free, frame); }

// visible applies alike to all six strokes, the scale note and the legend; positions are updated
// even when hiding.
void frmTrace::showArrows(const OrbitArrows& arrows, bool visible) {
  size_t i = 0;
  for (const Arrow& a : {arrows.velocity, arrows.gravity}) {
    const std::array<Arrow, 2> head = arrowHead(a);
    for (const Arrow& stroke : {a, head[0], head[1]}) {
      arrows_[i]->setEnds(stroke.x1, stroke.y1, stroke.x2, stroke.y2);
      arrows_[i]->setVisible(visible);
      ++i;
    }
  }
  arrowScale_->setVisible(visible);
  lblArrows->setVisible(visible);
}

void frmTrace::showWarp(int factor) {
  // Factor 1 is normal speed: plain title and hidden label. Any other factor, say 10, adds the
  // same text to the title as the label shows.
  const bool warped = factor != 1;
  const QString text = QString::fromUtf8("時間×%1").arg(factor);
  setWindowTitle(warped ? "Q7 SAT (orbit) " + text : QString("Q7 SAT (orbit)"));
  lblWarp->setText(text);
  // The notes are re-placed after the text changes and before the label is shown, so the layout
  // already uses the new text's size.
  placeViewNotes();
  lblWarp->setVisible(warped);
}

void frmTrace::placeViewNotes() {
  // Hidden labels still report a size hint, so every note gets its box whether or not it is
  // showing.
  const auto size = [](const QLabel* l) { return NoteSize{l->sizeHint().width(), l->sizeHint().height()}; };
  // The 2D picture's inner area, offset by its border, is the frame view2DNotes lays the four
  // notes out in.
  const NoteBox inner{PictureBox::kBorder, PictureBox::kBorder, kPic2D.width, kPic2D.height};
  const View2DNotes notes = view2DNotes(inner, size(lblArrows), size(lblWarp),
                                        arrowScale_->heightForWidth(scaleNoteWidth(inner.width)), size(lblDrift));
  for (const auto& [label, box] : {std::pair{lblArrows, notes.legend}, std::pair{lblWarp, notes.warp},
                                   std::pair{arrowScale_, notes.scale}, std::pair{lblDrift, notes.drift}}) {
    label->setGeometry(box.x, box.y, box.width, box.height);
  }
}

// Readies the window for a new run. The interval is set before anything starts the timer, zoom and
// stop stay disabled until the countdown ends, and the markers are shown lit.
void frmTrace::openFlight(const std::string& iv, const std::string& rv, int intervalMs) {
  showValue(txtRV, rv);
  showValue(txtIV, iv);
  tmrTrace->setInterval(intervalMs);
  resetOptions();
  showInSunlight(true);
  cmd3DZoom->setEnabled(false);
  cmdStop->setEnabled(false);
  cmdClose->setEnabled(true);
  cmdQuit->setEnabled(true);
}

void frmTrace::showSpeeds(const std::string& iv, const std::string& rv) {
  showValue(txtIV, iv);
  showValue(txtRV, rv);
}

void frmTrace::showMapMarkers(bool ellipse) {
  shaMap->setVisible(ellipse);
  shaMap2->setVisible(ellipse);
  shaMapR->setVisible(ellipse);
}

// Only the satellite markers of the map, the overlay and the 3D view dim; shaMap2 and sha2D are
// left as they are.
void frmTrace::showInSunlight(bool lit) {
  shaMap->setDim(!lit);
  shaMapR->setDim(!lit);
  sha3D->setDim(!lit);
}

void frmTrace::showElements(const ElementTexts& e) {
  showValue(txtE, e.txtE);
  showValue(txtA, e.txtA);
  showValue(txtB, e.txtB);
  showValue(txtL, e.txtL);
  showValue(txtQ, e.txtQ);
  showValue(txtINC, e.txtINC);
  showValue(txtLAN, e.txtLAN);
  showValue(txtPER, e.txtPER);
  showValue(txtPeriod, e.txtPeriod);
  for (size_t i = 0; i < 3; ++i) showValue(txtP[i], e.txtP[i]);
}

void frmTrace::showRunning(const TraceTexts& texts) {
  const auto qs = [](const std::string& s) { return QString::fromStdString(s); };
  lblLatitude->setText(qs(texts.latitude));
  lblLatitudeR->setText(qs(texts.latitude));
  lblLongitude->setText(qs(texts.longitude));
  lblLongitudeR->setText(qs(texts.longitude));
  showValue(txtVelocity, texts.velocity);
  showValue(txtAltitude, texts.altitude);
  showValue(txtR, texts.radius);
  showValue(txtAngle, texts.angle);
  showValue(txtFPA, texts.fpa);
  showValue(txtAZM, texts.azm);
  showValue(txtTime, texts.time);
  for (size_t i = 0; i < 3; ++i) showValue(txtT[i], texts.t[i]);
}

void frmTrace::plot(const OrbitPlot& plot, double centre) {
  // c is stamped at the point in the map, 3D and 2D pictures while the markers move on top of it.
  // The 3D stamp is skipped while the satellite is behind the Earth, which leaves a gap in that
  // track.
  const QColor c = QColor::fromRgb(colorOf(plot.colour));
  picMap->pset(plot.map.x, plot.map.y, c);
  shaMap->centreOn(plot.map.x, plot.map.y);
  if (plot.blueMarker) shaMap2->centreOn(plot.blue.x, plot.blue.y);
  // The overlay marker follows only while range is checked; while it is unchecked the marker keeps
  // its last place.
  if (chkRange->isChecked()) shaMapR->centreOn(plot.map.x, plot.map.y);
  if (plot.behind) {
    sha3D->setVisible(false);
    linR->setVisible(false);
  } else {
    const QColor marker = QColor::fromRgb(colorOf(plot.markerColour));
    pic3D->pset(plot.x3, plot.y3, c);
    sha3D->centreOn(plot.x3, plot.y3);
    sha3D->setColors(marker, marker);
    sha3D->setVisible(true);
    // The radius line runs from the view's centre pixel (centre, centre) to the satellite.
    linR->setEnds(centre, centre, plot.x3, plot.y3);
    linR->setColor(marker);
    linR->setVisible(true);
  }
  pic2D->pset(plot.x2, plot.y2, c);
  sha2D->centreOn(plot.x2, plot.y2);
}

// resumeRun undoes each step here and also clears the fire-point options.
void frmTrace::pauseForBurn() {
  cmdStop->setEnabled(false);
  cmd3DZoom->setEnabled(false);
  tmrTrace->stop();
}

void frmTrace::resumeRun() {
  resetOptions();
  cmdStop->setEnabled(true);
  cmd3DZoom->setEnabled(true);
  cmdStop->setFocus();  // a second Enter pauses; it never closes the flight
  tmrTrace->start();
}

void frmTrace::showDrift(const std::string& node, const std::string& perigee) {
  // An empty node text hides the note. Otherwise perigee goes on a second line, and the notes are
  // re-placed for the new size.
  lblDrift->setText(node.empty() ? QString() : QString::fromStdString(node + "\n" + perigee));
  lblDrift->setVisible(!node.empty());
  placeViewNotes();
}

void frmTrace::showValue(QLineEdit* box, const std::string& text) {
  const QString unit = box->property(kUnitProperty).toString();
  // The unit stored on the box at creation is passed in both of setFittedText's unit arguments.
  setFittedText(box, QString::fromStdString(text), valueFont_, unit, unit);
}

void frmTrace::cmdStart_Click() {
  // The focus moves to a harmless button before start is disabled, so that
  // no key press lands on close; stop takes it once it is enabled.
  if (cmdStart->hasFocus() || focusWidget() == nullptr) cmdSatView->setFocus();
  cmdStart->setEnabled(false);
  // Every start counts down again from 3.
  lblCD->setText("3");
  lblCD->show();
  tmrCD->start();
}

void frmTrace::tmrCD_Timer() {
  // The label's text is the count. It goes from 3 to 2, 1 and 0 on the first three ticks and
  // reaches -1 on the fourth, which launches. That is four seconds after start, and -1 is hidden
  // in the same handler, so it never shows.
  const double n = leadingNumber(lblCD->text().toStdString()) - 1;
  lblCD->setText(QString::fromStdString(plainNumber(n)));
  if (n < 0) {
    tmrCD->stop();
    lblCD->hide();
    cmd3DZoom->setEnabled(true);
    cmdStop->setEnabled(true);
    // Stop takes the focus only from sat view (where start put it), from nowhere, or from a
    // disabled widget; a focus the user moved elsewhere stays put.
    if (cmdSatView->hasFocus() || focusWidget() == nullptr || !focusWidget()->isEnabled()) cmdStop->setFocus();
    tmrTrace->start();
    shaMap->setVisible(true);
    shaMapR->setVisible(true);
    app_.dialogs().beep();
  }
}

void frmTrace::cmdStop_Click() {
  // The caption holds the state: any caption other than stop means paused.
  if (cmdStop->text() != "stop") {
    cmdStop->setText("stop");
    tmrTrace->start();
  } else {
    tmrTrace->stop();
    cmdStop->setText("resume");
  }
}

void frmTrace::cmdClose_Click() { close(); }

bool frmTrace::eventFilter(QObject* watched, QEvent* event) {
  // An activation of the launcher within one double-click interval of takeKeyboardFrom, while
  // start is still enabled, brings this window back to the front with start focused. Invalidating
  // the clock limits this to once per launch, and the event still goes on to the launcher.
  if (watched == launcher_ && event->type() == QEvent::WindowActivate && sinceLaunch_.isValid() &&
      sinceLaunch_.elapsed() <= QApplication::doubleClickInterval() && isVisible() && cmdStart->isEnabled()) {
    sinceLaunch_.invalidate();
    raise();
    activateWindow();
    cmdStart->setFocus();
    return false;
  }
  // Enter on a fire-point option or a check box does nothing: no button of
  // the window stands in as a default for them.
  if (event->type() == QEvent::KeyPress && watched != launcher_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmTrace::takeKeyboardFrom(QWidget* launcher) {
  // The filter moves from the old launcher to the new one and is never installed twice. The clock
  // restarts on every call, even with the same launcher.
  if (launcher_ != launcher) {
    if (launcher_) launcher_->removeEventFilter(this);
    launcher_ = launcher;
    if (launcher_) launcher_->installEventFilter(this);
  }
  sinceLaunch_.start();
  raise();
  activateWindow();
  cmdStart->setFocus();
}

void frmTrace::closeEvent(QCloseEvent* event) {
  event->accept();
  // Both timers stop before the host unloads the flight windows, so no tick or countdown arrives
  // after the close.
  tmrTrace->stop();
  tmrCD->stop();
  app_.enableFirstStageControls();
  app_.unloadFlightWindows();
}

void frmTrace::reject() {
  // Escape must not end a flight.
}

bool frmTrace::event(QEvent* event) {
  // Every activation is reported to the host before the normal handling.
  if (event->type() == QEvent::WindowActivate) app_.traceActivated();
  return QDialog::event(event);
}

void frmTrace::cmdQuit_Click() { app_.quit(); }

void frmTrace::optStage2_Click(int index) {
  Flight& flight = app_.flight();
  // arm decides. On refusal, the clicked option is set back to match the flight's fire point,
  // compared with the letter at the same index of the five-letter string: index 2 checks for "D".
  if (!flight.arm(index)) {
    // A click changes nothing while the further-stage window is open.
    optStage2[static_cast<size_t>(index)]->setChecked(flight.state().fire_point == std::string(1, "IADFN"[index]));
    return;
  }
  // On success exactly one option is checked and red, and the rest are unchecked and blue.
  for (int i = 0; i < 5; ++i) {
    optStage2[static_cast<size_t>(i)]->setChecked(i == index);
    setOptionColour(i, i == index ? kRed : kBlue);
  }
}

void frmTrace::cmdSatView_Click() {
  app_.showSatView();
}

void frmTrace::cmd3DZoom_Click() {
  app_.showZoom();
}

void frmTrace::tmrTrace_Timer() {
  // A tick never runs inside another (a message box runs the event loop).
  if (inTick_) return;
  inTick_ = true;
  app_.traceTick();
  inTick_ = false;  // an unloaded window is deleted only later
}

}  // namespace q7
