#pragma once

#include <QWidget>

#include "screens/shell/shell_controller.h"

class PageScaffold;

// What the cashier tab shows while the shell does not know the outlet to
// work in: without one, every tracked product would read "Stok habis". It
// says so and offers "Coba Lagi", which asks the shell to look again.
class OutletNotice : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kMessage =
      "Outlet belum diketahui: data akun belum dapat dimuat, jadi produk dan stok belum bisa ditampilkan.";

  explicit OutletNotice(QWidget* parent = nullptr);

  // Unknown: the message with "Coba Lagi"; Retrying: the loading state.
  void showState(ShellController::OutletState state);
  PageScaffold* scaffold() const { return scaffold_; }

 signals:
  void retryRequested();

 private:
  PageScaffold* scaffold_;
};
