/*
 * Copies a widget's enabled text, background and highlight colours into its disabled palette
 * group, so that a disabled field reads like an enabled one.
 */
#include "uikit/platform/LockedLook.h"

#include <QPalette>
#include <QWidget>

namespace LockedLook {

void KeepReadable(QWidget* w) {
  QPalette p = w->palette();
  for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base,
                                         QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  w->setPalette(p);
}

}  // namespace LockedLook
