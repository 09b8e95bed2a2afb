#pragma once
#include <memory>

namespace q7 {

/// Unloads a window: hidden at once, deleted once control has left its
/// handlers; the next touch builds it afresh.
template <typename W>
void unload(std::unique_ptr<W>& w) {
  if (!w) return;
  w->hide();
  w.release()->deleteLater();
}

}  // namespace q7
