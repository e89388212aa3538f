#pragma once

class QWidget;

// What this machine could not keep (StorageProblems), shown once as a
// warning over whatever page is open: on the sign-in page, after sign-in and
// sign-out, and on the printer settings.
namespace StorageNotice {

// Shows the problems not shown yet, through the navigator `page` stands on
// (or the global one); nothing when there are none.
void showPending(QWidget* page);

// The same, once `page` is on screen (from a constructor).
void showPendingSoon(QWidget* page);

}  // namespace StorageNotice
