#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/receipt_settings.h"
#include "navigation/snack_bar_host.h"

// The state and rules of the receipt settings page, without widgets. The
// switches, the logo and the paper size change the record at once; the five
// texts stay apart while they are edited and go into the record on save.
// `shown` answers whether the page is still on screen.
class ReceiptSettingsForm : public QObject {
  Q_OBJECT

 public:
  enum class Text { StoreName, StoreAddress, StorePhone, Footer, Policy };

  // One switch of the page: its label and the field it sets.
  struct Switch {
    const char* label;
    bool ReceiptSettings::*field;
  };
  // The content card's ten switches, in the order shown.
  static const QList<Switch>& contentSwitches();
  static const Switch kFooterSwitch;
  static const Switch kPolicySwitch;

  static constexpr const char* kDefaultFooter = "Terima kasih atas kunjungan Anda!";
  static constexpr const char* kDefaultPolicy = "Barang yang sudah dibeli tidak dapat dikembalikan";

  explicit ReceiptSettingsForm(std::function<bool()> shown = {}, QObject* parent = nullptr);

  bool isLoading() const { return loading_; }
  bool isSaving() const { return saving_; }
  // The record being edited (texts as last loaded or saved).
  const ReceiptSettings& settings() const { return settings_; }
  QString text(Text which) const;
  void setText(Text which, const QString& text);
  void setSwitch(bool ReceiptSettings::*field, bool on);
  void setPaperSize(const QString& paperSize);

  // The record as a save would send it now: the texts trimmed, an empty
  // footer or policy back to its default, the paper size normalised. The
  // preview shows this, so it shows what will print.
  ReceiptSettings resolved() const;

  // Why a picked file cannot be the logo, or nothing when it can: only a
  // readable image in a regular file on this computer is taken.
  static std::optional<QString> logoProblem(const QString& path);
  // Takes a picked file as the logo (and switches the logo on), or says why
  // not; answers whether it was taken.
  bool useLogo(const QString& path);
  void clearLogo();

  [[nodiscard]] QCoro::Task<> load();
  [[nodiscard]] QCoro::Task<> save();

  template <typename T>
  void start(QCoro::Task<T> task) const {
    scope_.start(std::move(task));
  }

  static constexpr const char* kTag = "[ReceiptSettings]";

 signals:
  void changed();
  // The load filled the five texts (the page copies them into its fields).
  void textsLoaded();
  void message(const QString& text, SnackKind kind);

 private:
  // Asked only after the coroutine's token said this object still exists:
  // even a member call on a destroyed object is out of bounds.
  bool shown() const { return !shown_ || shown_(); }
  // The field of one text, const or not with the form.
  template <typename Form>
  static auto& slotOf(Form& form, Text which);

  std::function<bool()> shown_;
  TaskScope scope_{QStringLiteral("ReceiptSettings")};
  ReceiptSettings settings_;
  bool loading_ = true;
  bool saving_ = false;
  QString storeName_, storeAddress_, storePhone_, footer_, policy_;
};
