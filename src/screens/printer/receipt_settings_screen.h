/*
 * Declares the receipt settings page widget, which builds its cards, forwards edits to a
 * ReceiptSettingsForm and shows that form's state. The image picker is passed in and defaults to a
 * dialog, so the logo flow can also run without one. Getters expose each control so tests can
 * drive the page without searching its widget tree.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QWidget>

#include "screens/printer/image_file_picker.h"
#include "screens/printer/receipt_settings_form.h"

class ChoiceTile;
class PageScaffold;
class ProgressButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ReceiptPreview;
class ToggleSwitch;

// "Pengaturan Struk": what receipts show, with a live preview laid out by the
// printed receipt's own layout. The state lives in ReceiptSettingsForm.
class ReceiptSettingsScreen : public QWidget {
  Q_OBJECT

 public:
  // The picker is called with this widget and yields a chosen path, or nothing when the pick was
  // cancelled.
  explicit ReceiptSettingsScreen(ImageFilePicker picker = pickImageFileWithDialog, QWidget* parent = nullptr);

  ReceiptSettingsForm& form() { return *form_; }

  // The page's controls, for tests and screenshots.
  PageScaffold* scaffold() const { return scaffold_; }
  ReceiptPreview* preview() const { return preview_; }
  QLineEdit* storeNameField() const { return storeName_; }
  QPlainTextEdit* addressField() const { return address_; }
  QLineEdit* phoneField() const { return phone_; }
  QLineEdit* footerField() const { return footer_; }
  QPlainTextEdit* policyField() const { return policy_; }
  // By the label shown beside it ("Tampilkan Logo", ..., "Tampilkan Kebijakan").
  ToggleSwitch* switchFor(const QString& label) const { return switches_.value(label); }
  ChoiceTile* paperTile(int millimetres) const { return paperTiles_.value(millimetres); }
  QPushButton* pickLogoButton() const { return pickLogo_; }
  QPushButton* changeLogoButton() const { return changeLogo_; }
  QPushButton* removeLogoButton() const { return removeLogo_; }
  ProgressButton* saveButton() const { return save_; }

  // Public so a test can drive it; it is a task, meant to be started through the form's scope as
  // the logo buttons do.
  [[nodiscard]] QCoro::Task<> chooseLogo();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildPreviewCard();
  QWidget* buildLogoCard();
  QWidget* buildStoreCard();
  QWidget* buildContentCard();
  QWidget* buildFooterCard();
  QWidget* buildPaperCard();
  void addSwitch(QVBoxLayout* column, const ReceiptSettingsForm::Switch& spec);
  void fillTexts();
  void sync();
  void placePreview();
  void showMessage(const QString& text, SnackKind kind);

  ImageFilePicker picker_;
  // A child of this widget, created first in the constructor before any card is built.
  ReceiptSettingsForm* form_;
  PageScaffold* scaffold_;
  QScrollArea* formScroll_ = nullptr;
  QVBoxLayout* formColumn_ = nullptr;
  QWidget* sidePane_ = nullptr;
  QVBoxLayout* sideColumn_ = nullptr;
  QWidget* previewCard_ = nullptr;
  // Where the preview card sits now; placePreview acts only when the wanted side differs from
  // this.
  bool previewAtSide_ = false;
  ReceiptPreview* preview_ = nullptr;
  QLabel* logoImage_ = nullptr;
  QWidget* logoEmpty_ = nullptr;
  QWidget* logoChosen_ = nullptr;
  // Path of the thumbnail last drawn, empty when there is no logo.
  QString shownLogo_;
  QPushButton* pickLogo_ = nullptr;
  QPushButton* changeLogo_ = nullptr;
  QPushButton* removeLogo_ = nullptr;
  // True while the picker coroutine awaits a file.
  bool picking_ = false;
  QLineEdit* storeName_ = nullptr;
  QPlainTextEdit* address_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* footer_ = nullptr;
  QWidget* footerRow_ = nullptr;
  QPlainTextEdit* policy_ = nullptr;
  QWidget* policyRow_ = nullptr;
  QMap<QString, ToggleSwitch*> switches_;
  // Each toggle with the record field it mirrors, in the order added.
  QList<QPair<ToggleSwitch*, bool ReceiptSettings::*>> switchFields_;
  // Keyed by each paper option's millimetres.
  QMap<int, ChoiceTile*> paperTiles_;
  ProgressButton* save_ = nullptr;
};
