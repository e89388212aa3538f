/*
 * Takes the pending storage notice once from StorageProblems and shows it as a 12-second warning
 * snack bar, on the page's navigator or the global one.
 */
#include "widgets/storage_notice.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "base/storage_problems.h"
#include "navigation/navigator.h"
#include "navigation/navigator_key.h"

namespace StorageNotice {

void showPending(QWidget* page) {
  const QString text = StorageProblems::instance().takeNotice();
  if (text.isEmpty()) return;
  // Long enough to be read; it is said only once.
  const SnackBarOptions options{SnackKind::Warning, std::chrono::seconds(12), true};
  if (Navigator* nav = page ? Navigator::of(page) : nullptr) nav->showSnackBar(text, options);
  else navigatorKey().showSnackBar(text, options);
}

void showPendingSoon(QWidget* page) {
  // The QPointer drops the call if the page is deleted before the queued timer fires.
  QTimer::singleShot(0, page, [guard = QPointer<QWidget>(page)] {
    if (guard) showPending(guard);
  });
}

}  // namespace StorageNotice
