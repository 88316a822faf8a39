/*
 * Collects one line for each caption, tab, toolbar or window title that does not fit where it
 * stands. The entry function checks the window's own title, walks the widgets showing now, then
 * brings up the other pages of each tab control in view and walks those. The walk hands a widget
 * to the check for its kind, and the checks share nothing but the list they append to. Sizes come
 * from the widgets' present geometry and fonts, so the window must be shown and laid out before
 * the call.
 */
#include "support/WholeTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "uikit/platform/WindowTitle.h"

namespace WholeTexts {

namespace {

// An ampersand marks a mnemonic and is not drawn, so "&Save" is measured and reported as "Save".
QString plain(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char('&'));
  return t;
}

QString describe(const QWidget* w, const QString& text, const QString& what) {
  // The four values go in through one arg call: a "%1" inside a caption is then not taken for a
  // place marker.
  return QStringLiteral("%1 %2 「%3」: %4").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text, what);
}

void labelCut(QLabel* l, QStringList* out) {
  // Rich text is laid out as a document, so plain font metrics would give a wrong size for it.
  if (l->text().isEmpty() || Qt::mightBeRichText(l->text())) return;
  const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const QFontMetrics fm = l->fontMetrics();
  // 100000 stands for no limit. Without word wrap the text takes its full width; with it the lines
  // break at the room's width and the height tells whether they fit.
  QRect need = fm.boundingRect(QRect(0, 0, l->wordWrap() ? room.width() : 100000, 100000),
                               int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0), l->text());
  // A single line shows whole when its letters do: the line's spacing above and below them
  // may be cut.
  if (!l->wordWrap() && !l->text().contains(QLatin1Char('\n'))) need.setHeight(fm.tightBoundingRect(l->text()).height());
  if (need.width() > room.width() || need.height() > room.height())
    out->append(describe(l, l->text(), QStringLiteral("needs %1×%2, has %3×%4")
                                           .arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height())));
}

void buttonCut(QAbstractButton* b, QStringList* out) {
  if (b->text().isEmpty()) return;
  if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
    return;  // a picture, its text a tooltip
  // A check box or an option button needs its mark and its text; a push button its text.
  QSize need;
  if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) need = b->sizeHint();
  else need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()) + QSize(4, 0);
  if (need.width() > b->width() || need.height() > b->height())
    out->append(describe(b, plain(b->text()), QStringLiteral("needs %1×%2, has %3×%4")
                                                  .arg(need.width()).arg(need.height()).arg(b->width()).arg(b->height())));
}

void tabsCut(QTabBar* bar, QStringList* out) {
  // The bar's scroll arrows are tool buttons, shown when the tabs do not fit. One visible arrow is
  // enough, so the bar is reported once.
  for (QToolButton* scroll : bar->findChildren<QToolButton*>())
    if (scroll->isVisible()) {
      out->append(describe(bar, QString(), QStringLiteral("its tabs scroll")));
      break;
    }
  for (int i = 0; i < bar->count(); ++i) {
    const QRect r = bar->tabRect(i);
    const int need = bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i)));
    // In a bar 200 wide, a tab starting at 150 and 80 wide reaches 230 and is reported even if its
    // text fits the 80.
    if (!bar->rect().contains(r) || r.width() < need)
      out->append(describe(bar, plain(bar->tabText(i)), QStringLiteral("tab %1 of the bar's %2")
                                                            .arg(QDebug::toString(r), QDebug::toString(bar->rect()))));
  }
}

// The texts of what shows now under a widget of the window.
void shownCut(QWidget* root, QStringList* out) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // isVisibleTo asks about the widget relative to root. The window test leaves out child
    // dialogs, which findChildren also returns.
    if (!w->isVisibleTo(root) || w->window() != root->window()) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) labelCut(l, out);
    else if (auto* tb = qobject_cast<QTabBar*>(w)) tabsCut(tb, out);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->objectName() != QLatin1String("qt_toolbar_ext_button") && !qobject_cast<QTabBar*>(b->parentWidget()))
        buttonCut(b, out);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      // Two font heights are allowed beside the title: a text of 60 at height 15 needs 90.
      const int need = g->fontMetrics().horizontalAdvance(plain(g->title())) + 2 * g->fontMetrics().height();
      if (!g->title().isEmpty() && need > g->width())
        out->append(describe(g, plain(g->title()), QStringLiteral("needs %1, has %2").arg(need).arg(g->width())));
    } else if (auto* bar = qobject_cast<QToolBar*>(w)) {
      // Buttons that do not fit move to the toolbar's extension menu.
      if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")); more && more->isVisible())
        out->append(describe(bar, QString(), QStringLiteral("hides buttons")));
    }
  }
}

}  // namespace

QStringList cut(QWidget* window) {
  QStringList out;
  if (window->isWindow() && !window->windowTitle().isEmpty() &&
      window->width() < WindowTitle::minimumWidth(window->windowTitle()))
    out << describe(window, window->windowTitle(), QStringLiteral("title needs %1, the window is %2 wide")
                                                       .arg(WindowTitle::minimumWidth(window->windowTitle()))
                                                       .arg(window->width()));
  shownCut(window, &out);
  // Every tab of every tab control, in turn.
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      // The walk of the whole window above has already covered the current page.
      if (i == current) continue;
      tabs->setCurrentIndex(i);
      // The page's pending layout is done now; otherwise its widgets could be measured at their
      // old sizes.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QStringList more;
      shownCut(tabs->widget(i), &more);
      out << more;
    }
    tabs->setCurrentIndex(current);
  }
  // Widgets alike in class, name, text and sizes give equal lines, and one of them stays.
  out.removeDuplicates();
  return out;
}

}  // namespace WholeTexts
