#include "platform/qt/ScreenFit.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QWheelEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace q7 {

namespace {
constexpr const char* kAreaName = "scrollFit";

/// A scroll area that moves only by its scroll bars: it takes no focus, and
/// the wheel and the paging keys never scroll the window's buttons out of
/// view (they reach the window instead).
class BarOnlyScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  void wheelEvent(QWheelEvent* event) override { event->accept(); }
  void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};
}  // namespace

void moveControlsInto(QWidget* window, QWidget* into, const QWidget* keep) {
  for (QObject* child : window->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w == nullptr || w == keep || w == into || w->isWindow()) continue;
    const bool hidden = w->isHidden();
    const QRect place = w->geometry();
    w->setParent(into);
    w->setGeometry(place);
    if (!hidden) w->show();
  }
}

bool fitWindow(QWidget* window, QSize design, QRect free, QSize frame) {
  const QSize room = free.size() - frame;
  auto* area = window->findChild<QScrollArea*>(kAreaName, Qt::FindDirectChildrenOnly);
  const bool fits = design.width() <= room.width() && design.height() <= room.height();
  if (fits && area == nullptr) {
    window->setFixedSize(design);
    return false;
  }
  if (area == nullptr) {
    area = new BarOnlyScrollArea(window);
    area->setObjectName(kAreaName);
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName("scrollFitContent");
    content->setFixedSize(design);
    moveControlsInto(window, content, area);
    area->setWidget(content);
    area->show();
  }
  // Room for the scroll bars a cut side needs.
  const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const bool cutHeight = design.height() > room.height();
  const bool cutWidth = design.width() + (cutHeight ? bar : 0) > room.width();
  const QSize size(std::min(design.width() + (cutHeight ? bar : 0), std::max(room.width(), 1)),
                   std::min(design.height() + (cutWidth ? bar : 0), std::max(room.height(), 1)));
  // A side that fits shows no bar: the other side's bar then leaves exactly
  // the room computed here, whatever width the style gives it.
  area->setHorizontalScrollBarPolicy(cutWidth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(cutHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  window->setFixedSize(size);
  area->setGeometry(0, 0, size.width(), size.height());
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  return !fits;
}

}  // namespace q7
