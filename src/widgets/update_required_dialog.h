#pragma once

#include <QCoroTask>
#include <QUrl>
#include <QWidget>

#include <functional>

#include "services/app/app_update_info.h"

class QPushButton;

// The update dialog: mandatory (no way to close it) or optional ("Nanti Saja").
class UpdateRequiredDialog : public QWidget {
  Q_OBJECT

 public:
  explicit UpdateRequiredDialog(AppUpdateInfo info, QWidget* parent = nullptr);

  // Opens the dialog over the navigator that `context` stands on and finishes
  // when it is closed. (Named so as not to hide QWidget::show.)
  [[nodiscard]] static QCoro::Task<> showOver(QWidget* context, AppUpdateInfo info);

  // Opens the store link in the default browser or store application. Only an
  // http or https link with a host is opened; anything else is ignored.
  void openStore();
  static bool isOpenableStoreUrl(const QString& text);

  static constexpr const char* kStoreFailedText = "Tidak bisa membuka Play Store. Buka manual, ya.";

  const AppUpdateInfo& info() const { return info_; }
  QPushButton* updateButton() const { return update_; }
  QPushButton* laterButton() const { return later_; }

  // Tests: how links are opened (answers whether the platform managed it).
  static void setUrlOpenerForTesting(std::function<bool(const QUrl&)> opener);

 private:
  AppUpdateInfo info_;
  QPushButton* update_ = nullptr;
  QPushButton* later_ = nullptr;
};
