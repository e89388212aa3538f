/*
 * Builds the widget for one order-form item row and keeps it in step with the LaundryOrderForm row
 * it reaches by index. Each text field writes into that row on every change and emits edited().
 * Removal and the choice of service are only requested through signals carrying the current index.
 * refresh(), refreshServices() and setIndex() then read the row back into the widgets. The manual
 * fields and the service info box are shown one at a time, depending on whether the row has a
 * service.
 */
#include "screens/laundry/laundry_item_row_view.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "screens/laundry/laundry_order_form.h"
#include "screens/laundry/laundry_form_field.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/drop_down_field.h"
#include "widgets/rounded_box.h"

namespace {

// Keeps only what a quantity is written with.
QString quantityCharacters(const QString& text) {
  // Keeps digits, dots and commas in order: "2,5 kg" becomes "2,5".
  QString kept;
  for (const QChar c : text)
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',') kept.append(c);
  return kept;
}

// Relies on each LaundryFormField box holding exactly one caption with this object name, next to
// its edit.
QLabel* fieldCaption(QLineEdit* edit) {
  // The caption made by LaundryFormField sits just above its edit.
  return edit->parentWidget()->findChild<QLabel*>(QStringLiteral("fieldLabel"));
}

}  // namespace

LaundryItemRowView::LaundryItemRowView(LaundryOrderForm* form, int index, const QList<ServiceOption>& services,
                                       QWidget* parent)
    : QWidget(parent), form_(form), index_(index) {
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* box = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  frame->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  header_ = AppText::label(QString(), 14, QFont::Bold, AppPalette::ink, box);
  head->addWidget(header_, 1);
  remove_ = new QPushButton(QStringLiteral("Hapus"), box);
  remove_->setProperty("variant", QStringLiteral("text"));
  remove_->setCursor(Qt::PointingHandCursor);
  remove_->setStyleSheet(
      QStringLiteral("QPushButton { color: %1; padding: 4px 10px; }").arg(AppPalette::css(AppPalette::dangerDark)));
  // The lambda reads index_ when clicked, so after setIndex() renumbers the row the signal carries
  // the new index.
  connect(remove_, &QPushButton::clicked, this, [this] { emit removeRequested(index_); });
  head->addWidget(remove_);
  column->addLayout(head);

  auto* serviceCaption = AppText::label(QStringLiteral("Layanan"), 12.5, QFont::DemiBold, AppPalette::slate, box);
  column->addWidget(serviceCaption);
  serviceBox_ = new DropDownField(QStringLiteral("Layanan"), box);
  serviceBox_->setMinimumHeight(42);
  serviceCaption->setBuddy(serviceBox_);
  column->addWidget(serviceBox_);
  // activated fires only on a user's choice, so the setCurrentIndex() call in refresh() does not
  // send serviceChosen back to the page.
  connect(serviceBox_, &QComboBox::activated, this,
          [this](int i) { emit serviceChosen(index_, serviceBox_->itemData(i).toLongLong()); });

  serviceInfo_ = new RoundedBox(AppPalette::primaryTint, AppPalette::primaryLine, 10, box);
  auto* infoRow = new QHBoxLayout(serviceInfo_);
  infoRow->setContentsMargins(12, 8, 12, 8);
  serviceText_ = new QLabel(serviceInfo_);
  serviceText_->setFont(AppTheme::font(13.5));
  serviceText_->setStyleSheet(AppStyles::textColour(AppPalette::primaryDeep));
  // Rich text gives the service name its bold; refresh() escapes the name and unit before
  // inserting them.
  serviceText_->setTextFormat(Qt::RichText);
  infoRow->addWidget(serviceText_);
  column->addWidget(serviceInfo_);

  manual_ = new QWidget(box);
  auto* manual = new QVBoxLayout(manual_);
  manual->setContentsMargins(0, 0, 0, 0);
  manual->setSpacing(10);
  manual->addWidget(
      LaundryFormField::make(QStringLiteral("Nama Item"), QStringLiteral("Contoh: Bed Cover"), &name_, manual_));
  auto* unitPrice = new QHBoxLayout;
  unitPrice->setSpacing(10);
  unitPrice->addWidget(LaundryFormField::make(QStringLiteral("Satuan"), QStringLiteral("kg / pcs"), &unit_, manual_), 1);
  unitPrice->addWidget(LaundryFormField::make(QStringLiteral("Harga Satuan"), QStringLiteral("0"), &price_, manual_), 1);
  manual->addLayout(unitPrice);
  column->addWidget(manual_);

  auto* qtyNote = new QHBoxLayout;
  qtyNote->setSpacing(10);
  qtyNote->addWidget(LaundryFormField::make(QStringLiteral("Jumlah (unit)"), QStringLiteral("0"), &qty_, box), 1);
  qtyNote->addWidget(LaundryFormField::make(QStringLiteral("Catatan Item"), QStringLiteral("Opsional"), &note_, box), 1);
  column->addLayout(qtyNote);
  // Kept so refresh() can retitle the quantity caption with the row's unit.
  qtyLabel_ = fieldCaption(qty_);
  qty_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  price_->setInputMethodHints(Qt::ImhDigitsOnly);

  subtotal_ = AppText::label(QString(), 13.5, QFont::Bold, AppPalette::ink, box);
  subtotal_->setAlignment(Qt::AlignRight);
  column->addWidget(subtotal_);

  // The fields are filled before any textChanged connection exists, so loading the row neither
  // writes it back nor emits edited().
  const LaundryItemRow& r = row();
  name_->setText(r.name);
  unit_->setText(r.unit);
  price_->setText(r.price);
  qty_->setText(r.qty);
  note_->setText(r.note);

  // `textChanged`, not `textEdited`: a paste or assistive technology sets the
  // text without an edit, and the row must hold what the field shows.
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& t) {
    row().name = t;
    emit edited();
  });
  connect(unit_, &QLineEdit::textChanged, this, [this](const QString& t) {
    row().unit = t;
    emit edited();
  });
  connect(price_, &QLineEdit::textChanged, this, [this](const QString& t) {
    row().price = t;
    emit edited();
  });
  connect(note_, &QLineEdit::textChanged, this, [this](const QString& t) {
    row().note = t;
    emit edited();
  });
  connect(qty_, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString kept = quantityCharacters(t);
    if (kept != t) {
      // Setting the kept text comes back here with nothing left to drop,
      // and that call takes it into the row.
      const int cursor = qty_->cursorPosition() - int(t.size() - kept.size());
      qty_->setText(kept);
      // Clamped at 0 so a cursor that would land before the start stays at the first position.
      qty_->setCursorPosition(std::max(0, cursor));
      return;
    }
    // Only filtered text reaches the row, and edited() is emitted once per real change.
    row().qty = kept;
    emit edited();
  });
  refreshServices(services);
}

// Looked up afresh on each call, so index_ must match the row's current position in form_->rows.
LaundryItemRow& LaundryItemRowView::row() const { return form_->rows[index_]; }

void LaundryItemRowView::setIndex(int index, bool removable) {
  index_ = index;
  // Rows are numbered from 1 on screen: index 0 is "Baris 1", matching the numbers refusal() uses.
  header_->setText(QStringLiteral("Baris %1").arg(index + 1));
  remove_->setVisible(removable);
  remove_->setAccessibleName(QStringLiteral("Hapus Baris %1").arg(index + 1));
}

void LaundryItemRowView::refreshServices(const QList<ServiceOption>& services) {
  // Clearing and refilling the box emits no activated, so the row's service is not changed here;
  // the manual entry always comes first, with id 0.
  serviceBox_->clear();
  serviceBox_->addItem(QStringLiteral("Item manual (tulis sendiri)"), qint64(0));
  for (const ServiceOption& s : services) serviceBox_->addItem(s.label(), s.id);
  // Reselects the row's service in the refilled list and redraws the derived texts.
  refresh();
}

void LaundryItemRowView::refresh() {
  const LaundryItemRow& r = row();
  // An id not among the items selects the first entry.
  const int at = serviceBox_->findData(r.serviceId);
  serviceBox_->setCurrentIndex(at < 0 ? 0 : at);
  manual_->setVisible(r.isManual());
  serviceInfo_->setVisible(!r.isManual());
  if (!r.isManual()) {
    // Shows, for example, "<b>Cuci Kering</b> — Rp… / kg", with "unit" when the service has no
    // unit.
    serviceText_->setText(QStringLiteral("<b>%1</b> \u2014 %2 / %3")
                              .arg(r.serviceName.toHtmlEscaped(), formatRupiah(r.servicePrice),
                                   (r.serviceUnit.isEmpty() ? QStringLiteral("unit") : r.serviceUnit).toHtmlEscaped()));
  }
  // The caption and the accessible name follow the unit: a manual unit of "kg" gives "Jumlah
  // (kg)".
  const QString qtyCaption = QStringLiteral("Jumlah (") + r.unitLabel() + QLatin1Char(')');
  qtyLabel_->setText(qtyCaption);
  qty_->setAccessibleName(qtyCaption);
  subtotal_->setText(QStringLiteral("Subtotal: ") + formatRupiah(r.subtotal()));
}
