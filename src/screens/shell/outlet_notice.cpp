#include "screens/shell/outlet_notice.h"

#include <QVBoxLayout>

#include "widgets/page_scaffold.h"

OutletNotice::OutletNotice(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Kasir"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Kasir"), false, this);
  column->addWidget(scaffold_);
  showState(ShellController::OutletState::Unknown);
}

void OutletNotice::showState(ShellController::OutletState state) {
  if (state == ShellController::OutletState::Retrying) {
    scaffold_->showLoading(QStringLiteral("Mencari outlet..."));
    return;
  }
  // Every state other than Retrying shows the message with the retry action, not only Unknown.
  scaffold_->showError(QString::fromUtf8(kMessage), [this] { emit retryRequested(); });
}
