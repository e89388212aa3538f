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
  QString kept;
  for (const QChar c : text)
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u',') kept.append(c);
  return kept;
}

QLabel* fieldCaption(QLineEdit* edit) {
  // The caption made by LaundryFormField sits just above its edit.
  return edit->parentWidget()->findChild<QLabel*>(QStringLiteral("fieldLabel"));
}

}  // namespace

LaundryItemRowView::LaundryItemRowView(LaundryOrderForm* form, int index, const QList<ServiceOption>& services,
                                       QWidget* parent)
    : QWidget(parent), _form(form), _index(index) {
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* box = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  frame->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  _header = AppText::label(QString(), 14, QFont::Bold, AppPalette::ink, box);
  head->addWidget(_header, 1);
  _remove = new QPushButton(QStringLiteral("Hapus"), box);
  _remove->setProperty("variant", QStringLiteral("text"));
  _remove->setCursor(Qt::PointingHandCursor);
  _remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; padding: 4px 10px; }").arg(AppPalette::css(AppPalette::dangerDark)));
  connect(_remove, &QPushButton::clicked, this, [this] { emit removeRequested(_index); });
  head->addWidget(_remove);
  column->addLayout(head);

  auto* serviceCaption = AppText::label(QStringLiteral("Layanan"), 12.5, QFont::DemiBold, AppPalette::slate, box);
  column->addWidget(serviceCaption);
  _serviceBox = new DropDownField(QStringLiteral("Layanan"), box);
  _serviceBox->setMinimumHeight(42);
  serviceCaption->setBuddy(_serviceBox);
  column->addWidget(_serviceBox);
  connect(_serviceBox, &QComboBox::activated, this, [this](int i) {
    emit serviceChosen(_index, _serviceBox->itemData(i).toLongLong());
  });

  _serviceInfo = new RoundedBox(AppPalette::primaryTint, AppPalette::primaryLine, 10, box);
  auto* infoRow = new QHBoxLayout(_serviceInfo);
  infoRow->setContentsMargins(12, 8, 12, 8);
  _serviceText = new QLabel(_serviceInfo);
  _serviceText->setFont(AppTheme::font(13.5));
  _serviceText->setStyleSheet(AppStyles::textColour(AppPalette::primaryDeep));
  _serviceText->setTextFormat(Qt::RichText);
  infoRow->addWidget(_serviceText);
  column->addWidget(_serviceInfo);

  _manual = new QWidget(box);
  auto* manual = new QVBoxLayout(_manual);
  manual->setContentsMargins(0, 0, 0, 0);
  manual->setSpacing(10);
  manual->addWidget(LaundryFormField::make(QStringLiteral("Nama Item"), QStringLiteral("Contoh: Bed Cover"), &_name, _manual));
  auto* unitPrice = new QHBoxLayout;
  unitPrice->setSpacing(10);
  unitPrice->addWidget(LaundryFormField::make(QStringLiteral("Satuan"), QStringLiteral("kg / pcs"), &_unit, _manual), 1);
  unitPrice->addWidget(LaundryFormField::make(QStringLiteral("Harga Satuan"), QStringLiteral("0"), &_price, _manual), 1);
  manual->addLayout(unitPrice);
  column->addWidget(_manual);

  auto* qtyNote = new QHBoxLayout;
  qtyNote->setSpacing(10);
  qtyNote->addWidget(LaundryFormField::make(QStringLiteral("Jumlah (unit)"), QStringLiteral("0"), &_qty, box), 1);
  qtyNote->addWidget(LaundryFormField::make(QStringLiteral("Catatan Item"), QStringLiteral("Opsional"), &_note, box), 1);
  column->addLayout(qtyNote);
  _qtyLabel = fieldCaption(_qty);
  _qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  _price->setInputMethodHints(Qt::ImhDigitsOnly);

  _subtotal = AppText::label(QString(), 13.5, QFont::Bold, AppPalette::ink, box);
  _subtotal->setAlignment(Qt::AlignRight);
  column->addWidget(_subtotal);

  const LaundryItemRow& r = row();
  _name->setText(r.name);
  _unit->setText(r.unit);
  _price->setText(r.price);
  _qty->setText(r.qty);
  _note->setText(r.note);

  // `textChanged`, not `textEdited`: a paste or assistive technology sets the
  // text without an edit, and the row must hold what the field shows.
  connect(_name, &QLineEdit::textChanged, this, [this](const QString& t) { row().name = t; emit edited(); });
  connect(_unit, &QLineEdit::textChanged, this, [this](const QString& t) { row().unit = t; emit edited(); });
  connect(_price, &QLineEdit::textChanged, this, [this](const QString& t) { row().price = t; emit edited(); });
  connect(_note, &QLineEdit::textChanged, this, [this](const QString& t) { row().note = t; emit edited(); });
  connect(_qty, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString kept = quantityCharacters(t);
    if (kept != t) {
      // Setting the kept text comes back here with nothing left to drop,
      // and that call takes it into the row.
      const int cursor = _qty->cursorPosition() - int(t.size() - kept.size());
      _qty->setText(kept);
      _qty->setCursorPosition(std::max(0, cursor));
      return;
    }
    row().qty = kept;
    emit edited();
  });
  refreshServices(services);
}

LaundryItemRow& LaundryItemRowView::row() const { return _form->rows[_index]; }

void LaundryItemRowView::setIndex(int index, bool removable) {
  _index = index;
  _header->setText(QStringLiteral("Baris %1").arg(index + 1));
  _remove->setVisible(removable);
  _remove->setAccessibleName(QStringLiteral("Hapus Baris %1").arg(index + 1));
}

void LaundryItemRowView::refreshServices(const QList<ServiceOption>& services) {
  _serviceBox->clear();
  _serviceBox->addItem(QStringLiteral("Item manual (tulis sendiri)"), qint64(0));
  for (const ServiceOption& s : services) _serviceBox->addItem(s.label(), s.id);
  refresh();
}

void LaundryItemRowView::refresh() {
  const LaundryItemRow& r = row();
  const int at = _serviceBox->findData(r.serviceId);
  _serviceBox->setCurrentIndex(at < 0 ? 0 : at);
  _manual->setVisible(r.isManual());
  _serviceInfo->setVisible(!r.isManual());
  if (!r.isManual()) {
    _serviceText->setText(QStringLiteral("<b>%1</b> \u2014 %2 / %3")
                              .arg(r.serviceName.toHtmlEscaped(), formatRupiah(r.servicePrice),
                                   (r.serviceUnit.isEmpty() ? QStringLiteral("unit") : r.serviceUnit).toHtmlEscaped()));
  }
  const QString qtyCaption = QStringLiteral("Jumlah (") + r.unitLabel() + QLatin1Char(')');
  _qtyLabel->setText(qtyCaption);
  _qty->setAccessibleName(qtyCaption);
  _subtotal->setText(QStringLiteral("Subtotal: ") + formatRupiah(r.subtotal()));
}
