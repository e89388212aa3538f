// The new-order form: its request table, then the page against the stand-in.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include "laundry_fixture.h"
#include "laundry_store.h"
#include "screens/laundry/laundry_create_screen.h"
#include "screens/laundry/laundry_item_row_view.h"
#include "screens/laundry/laundry_order_form.h"
#include "screens/laundry/laundry_payment_method_sheet.h"
#include "widgets/progress_button.h"
#include "widgets/toggle_switch.h"

namespace {

// A catalogue row carries its service id and a numeric price and leaves name, unit and price text
// empty. Only qty and note are typed text.
LaundryItemRow catalogue(qint64 id, double price, const char* qty, const char* note = "") {
  LaundryItemRow row;
  row.serviceId = id;
  row.serviceName = "Cuci Kering";
  row.serviceUnit = "kg";
  row.servicePrice = price;
  row.qty = qty;
  row.note = note;
  return row;
}

// A manual row holds only typed texts and no service id, so it is read as a manual item.
LaundryItemRow manual(const char* name, const char* unit, const char* price, const char* qty, const char* note = "") {
  LaundryItemRow row;
  row.name = name;
  row.unit = unit;
  row.price = price;
  row.qty = qty;
  row.note = note;
  return row;
}

// These are the refusal texts for row 1. The price form they ask for uses "." for thousands and
// "," for sen.
constexpr const char* kBadPrice1 = "Harga Satuan pada Baris 1 tidak valid: tulis seperti 15.000 atau 15.000,50";
constexpr const char* kBadQuantity1 = "Jumlah pada Baris 1 tidak valid: isi angka sampai 10.000";

// build() yields either a payload or an error, while total() is worked out either way. In the
// negative-price case the invalid row adds nothing, so the total is the catalogue row's 1 × 7000 =
// 7000.
TEST(LaundryOrderFormTable, RequestsAndRefusals) {
  struct Case {
    const char* name;
    LaundryOrderForm form;
    // The expected text is compared with dump(), so key order and number form count, for example
    // 2.5 against 1.0, or amount_paid written as 0.
    const char* payload;  // compact JSON, or nullptr when refused
    const char* error;
    double total;
  };
  // Customer, phone and note default to empty, which leaves them out of the payload.
  auto form = [](QList<LaundryItemRow> rows, QString customer = {}, QString phone = {}, QString note = {}) {
    LaundryOrderForm f;
    f.rows = std::move(rows);
    f.customerName = customer;
    f.customerPhone = phone;
    f.note = note;
    return f;
  };
  // The paid variants each copy this form and change one field, so each case differs from it in
  // one thing only.
  LaundryOrderForm paidWithMethod = form({catalogue(1, 7000, "1")});
  paidWithMethod.payNow = true;
  paidWithMethod.paymentMethod = "qris";
  LaundryOrderForm paidWithoutMethod = paidWithMethod;
  // A method that was reset and a method set to "" are both refused with kNoMethod.
  paidWithoutMethod.paymentMethod.reset();
  LaundryOrderForm paidEmptyMethod = paidWithMethod;
  paidEmptyMethod.paymentMethod = "";
  LaundryOrderForm switchedOff = paidWithMethod;
  switchedOff.payNow = false;

  // Worked totals: "2,5" × 7000 = 17500; 2 × 15.5 + 15000.5 = 15031.5; 10000 × 7000 + 0.25 × 9000
  // = 70002250. The nameless manual row is refused yet still counts in the total: 7000 + 2 × 5000
  // = 17000.
  const Case cases[] = {
      {"catalogue row only sends just items", form({catalogue(3, 7000, "2,5")}),
       R"({"items":[{"service_id":3,"quantity":2.5}]})", nullptr, 17500},
      {"manual price is money", form({manual(" Bed Cover ", " pcs ", "15.000", "2", "  wangi  ")}),
       R"({"items":[{"service_name":"Bed Cover","unit":"pcs","quantity":2.0,"unit_price":15000.0,"note":"wangi"}]})",
       nullptr, 30000},
      {"manual row without unit or note", form({manual("Karpet", "", "20.000", "1")}),
       R"({"items":[{"service_name":"Karpet","quantity":1.0,"unit_price":20000.0}]})", nullptr, 20000},
      {"a price with sen", form({manual("Karpet", "", "15,5", "2"), manual("Gorden", "", "15.000,50", "1")}),
       R"({"items":[{"service_name":"Karpet","quantity":2.0,"unit_price":15.5},)"
       R"({"service_name":"Gorden","quantity":1.0,"unit_price":15000.5}]})",
       nullptr, 15031.5},
      {"an empty price is 0", form({manual("Hanger", "", "", "1")}),
       R"({"items":[{"service_name":"Hanger","quantity":1.0,"unit_price":0.0}]})", nullptr, 0},
      {"letters are no price", form({manual("Karpet", "", "abc", "1")}), nullptr, kBadPrice1, 0},
      {"nor is a negative one", form({catalogue(1, 7000, "1"), manual("Karpet", "", "-5000", "1")}), nullptr,
       "Harga Satuan pada Baris 2 tidak valid: tulis seperti 15.000 atau 15.000,50", 7000},
      {"nor one in neither number form", form({manual("Karpet", "", "20,000", "1")}), nullptr, kBadPrice1, 0},
      {"nor one beyond 15 digits", form({manual("Karpet", "", "1234567890123456", "1")}), nullptr, kBadPrice1, 0},
      {"a quantity up to the bound", form({catalogue(1, 7000, "10000"), catalogue(2, 9000, "0,25")}),
       R"({"items":[{"service_id":1,"quantity":10000.0},{"service_id":2,"quantity":0.25}]})", nullptr, 70002250},
      {"a quantity above the bound", form({catalogue(1, 7000, "10000,5")}), nullptr, kBadQuantity1, 0},
      {"a pasted 309-digit quantity", form({catalogue(1, 7000, std::string(309, '9').c_str())}), nullptr, kBadQuantity1,
       0},
      {"a quantity with two marks", form({manual("Karpet", "", "5000", "1.000,5")}), nullptr, kBadQuantity1, 0},
      {"a nameless row is named before its price", form({manual("", "", "abc", "1")}), nullptr,
       "Isi Nama Item pada Baris 1", 0},
      {"quantity 0 and empty quantity are left out",
       form({catalogue(1, 7000, "0"), catalogue(2, 9000, ""), catalogue(4, 25000, "1", " tebal ")}),
       R"({"items":[{"service_id":4,"quantity":1.0,"note":"tebal"}]})", nullptr, 25000},
      {"a nameless manual row is refused", form({catalogue(1, 7000, "1"), manual("", "kg", "5000", "2")}), nullptr,
       "Isi Nama Item pada Baris 2", 17000},
      {"an untouched manual row is skipped", form({catalogue(1, 7000, "1"), LaundryItemRow{}}),
       R"({"items":[{"service_id":1,"quantity":1.0}]})", nullptr, 7000},
      {"nothing to send", form({LaundryItemRow{}}), nullptr, LaundryOrderForm::kNoItems, 0},
      {"a nameless row with quantity 0 counts as nothing", form({manual("", "", "5000", "0")}), nullptr,
       LaundryOrderForm::kNoItems, 0},
      {"customer fields trimmed and only when given, keys in order",
       form({catalogue(1, 7000, "1")}, "  Ani ", "   ", "\n Pisahkan putih \n"),
       R"({"customer_name":"Ani","note":"Pisahkan putih","items":[{"service_id":1,"quantity":1.0}]})", nullptr, 7000},
      {"paid with a method", paidWithMethod,
       R"({"items":[{"service_id":1,"quantity":1.0}],"paid":true,"payment_method":"qris","amount_paid":0})", nullptr,
       7000},
      {"paid without a method", paidWithoutMethod, nullptr, LaundryOrderForm::kNoMethod, 7000},
      {"paid with an empty method", paidEmptyMethod, nullptr, LaundryOrderForm::kNoMethod, 7000},
      {"switch off sends no method", switchedOff, R"({"items":[{"service_id":1,"quantity":1.0}]})", nullptr, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaundryOrderForm::Outcome outcome = c.form.build();
    if (c.payload) {
      // If the payload is missing, the failure message shows the refusal text.
      ASSERT_TRUE(outcome.payload.has_value()) << outcome.error.toStdString();
      EXPECT_EQ(outcome.payload->dump(), c.payload);
    } else {
      EXPECT_FALSE(outcome.payload.has_value());
      EXPECT_EQ(outcome.error, QString::fromUtf8(c.error));
    }
    // The total is checked for refused forms as well.
    EXPECT_DOUBLE_EQ(c.form.total(), c.total);
  }
}

// removeRow refuses to remove the last row and any index out of range. chooseService moves a row
// to a catalogue service and, given 0 or an id missing from the list, back to manual, where its
// typed texts are kept.
TEST(LaundryOrderFormTable, RowsAndServiceChoice) {
  LaundryOrderForm form;
  EXPECT_FALSE(form.removeRow(0));  // the last row stays
  form.addRow();
  form.addRow();
  form.rows[2].name = "ketiga";
  // Removing the middle row moves the third row down to index 1.
  EXPECT_TRUE(form.removeRow(1));
  ASSERT_EQ(form.rows.size(), 2);
  EXPECT_EQ(form.rows[1].name, "ketiga");
  EXPECT_FALSE(form.removeRow(5));

  const QList<ServiceOption> services{{7, "Sepatu", 30000, "pasang"}};
  LaundryItemRow row = manual("Bed Cover", "pcs", "15000", "1");
  row.chooseService(7, services);
  EXPECT_EQ(row.unitLabel(), "pasang");
  // The subtotal uses the service's 30000, not the typed 15000: 1 × 30000.
  EXPECT_DOUBLE_EQ(row.subtotal(), 30000);
  // An id of 0 chooses the manual item.
  row.chooseService(0, services);
  EXPECT_TRUE(row.isManual());
  EXPECT_EQ(row.name, "Bed Cover");  // the typed texts stay
  EXPECT_DOUBLE_EQ(row.unitPrice(), 15000);
  row.chooseService(99, services);  // gone from the catalogue
  EXPECT_TRUE(row.isManual());
  // A row with no service and no unit shows "unit".
  EXPECT_EQ(LaundryItemRow{}.unitLabel(), "unit");
}

using LaundryCreateTest = LaundryFixture;

// A new page has one row, headed "Baris 1", with quantity "1" and no remove button. Its service
// box lists the manual entry first, then one entry for each loaded service.
TEST_F(LaundryCreateTest, ANewFormAndItsRows) {
  LaundryCreateScreen* page = openForm();
  ASSERT_EQ(page->rowViews().size(), 1);
  LaundryItemRowView* first = page->rowViews().at(0);
  EXPECT_EQ(first->header()->text(), "Baris 1");
  EXPECT_TRUE(first->removeButton()->isHidden());
  EXPECT_EQ(first->qtyField()->text(), "1");
  EXPECT_EQ(page->totalLabel()->text(), "Rp0");
  EXPECT_EQ(first->serviceBox()->itemText(0), "Item manual (tulis sendiri)");
  EXPECT_EQ(first->serviceBox()->count(), 1 + page->services().size());

  // After two adds there are three rows. Removing the middle one renumbers the headers, and the
  // view and the form row stay in step with each other.
  for (int i = 0; i < 2; ++i) QTest::mouseClick(page->addRowButton(), Qt::LeftButton);
  ASSERT_EQ(page->rowViews().size(), 3);
  type(page->rowViews().at(2)->nameField(), "Ketiga");
  QTest::mouseClick(page->rowViews().at(1)->removeButton(), Qt::LeftButton);
  ASSERT_EQ(page->rowViews().size(), 2);
  EXPECT_EQ(page->rowViews().at(1)->header()->text(), "Baris 2");
  EXPECT_EQ(page->rowViews().at(1)->nameField()->text(), "Ketiga");
  EXPECT_EQ(page->form().rows.at(1).name, "Ketiga");
  // Once only one row is left, its remove button is hidden again.
  QTest::mouseClick(page->rowViews().at(0)->removeButton(), Qt::LeftButton);
  ASSERT_EQ(page->rowViews().size(), 1);
  EXPECT_TRUE(page->rowViews().at(0)->removeButton()->isHidden());
}

TEST_F(LaundryCreateTest, ServiceChoiceQuantityFilterAndLiveTotal) {
  LaundryCreateScreen* page = openForm();
  LaundryItemRowView* row = page->rowViews().at(0);
  type(row->nameField(), "Bed Cover");
  type(row->unitField(), "pcs");
  type(row->priceField(), "15.000");
  EXPECT_EQ(row->qtyLabel()->text(), "Jumlah (pcs)");
  EXPECT_EQ(row->subtotalLabel()->text(), "Subtotal: Rp15.000");
  EXPECT_EQ(page->totalLabel()->text(), "Rp15.000");

  // Index 0 is the manual entry, so service 1 must be found at an index above 0.
  const int kering = row->serviceBox()->findData(qint64(1));
  ASSERT_GT(kering, 0);
  // setCurrentIndex does not emit activated, so the test emits it itself to act as the user's
  // choice.
  row->serviceBox()->setCurrentIndex(kering);
  emit row->serviceBox()->activated(kering);
  EXPECT_TRUE(row->manualFields()->isHidden());
  EXPECT_FALSE(row->serviceInfo()->isHidden());
  // The quantity filter drops the letters and keeps "2,5".
  type(row->qtyField(), "2a,5x");
  EXPECT_EQ(row->qtyField()->text(), "2,5");
  EXPECT_EQ(row->qtyLabel()->text(), "Jumlah (kg)");
  // 2.5 × 7000 from the catalogue service = 17500.
  EXPECT_EQ(row->subtotalLabel()->text(), "Subtotal: Rp17.500");
  EXPECT_EQ(page->totalLabel()->text(), "Rp17.500");

  emit row->serviceBox()->activated(0);
  EXPECT_FALSE(row->manualFields()->isHidden());
  EXPECT_EQ(row->nameField()->text(), "Bed Cover");
  EXPECT_EQ(row->priceField()->text(), "15.000");
  // Back on the manual entry, the quantity stays 2,5, so 15000 × 2.5 = 37500.
  EXPECT_EQ(page->totalLabel()->text(), "Rp37.500");
}

// Text that assistive technology sets (as a paste does, without an edit)
// reaches the order as typing does, the quantity filter included.
TEST_F(LaundryCreateTest, FieldsTakeTextSetThroughTheAccessibilityLayer) {
  LaundryCreateScreen* page = openForm();
  LaundryItemRowView* row = page->rowViews().at(0);
  auto setThroughLayer = [](QLineEdit* field, const QString& text) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(a && a->editableTextInterface() && a->textInterface());
    // Replacing from 0 to characterCount replaces the whole text, the same way setting the field
    // from outside would.
    a->editableTextInterface()->replaceText(0, a->textInterface()->characterCount(), text);
  };
  setThroughLayer(page->customerNameField(), "Budi");
  setThroughLayer(page->customerPhoneField(), "0812");
  setThroughLayer(row->nameField(), "Bed Cover");
  setThroughLayer(row->unitField(), "pcs");
  setThroughLayer(row->priceField(), "15000");
  // The quantity filter still turns "2a,5" into "2,5".
  setThroughLayer(row->qtyField(), "2a,5");
  setThroughLayer(row->noteField(), "Noda");

  EXPECT_EQ(page->form().customerName, "Budi");
  EXPECT_EQ(page->form().customerPhone, "0812");
  const LaundryItemRow& item = page->form().rows.at(0);
  EXPECT_EQ(item.name, "Bed Cover");
  EXPECT_EQ(item.unit, "pcs");
  EXPECT_EQ(item.price, "15000");
  EXPECT_EQ(row->qtyField()->text(), "2,5");
  EXPECT_EQ(item.qty, "2,5");
  EXPECT_EQ(item.note, "Noda");
  EXPECT_EQ(row->qtyLabel()->text(), "Jumlah (pcs)");
  EXPECT_EQ(row->subtotalLabel()->text(), "Subtotal: Rp37.500");
  EXPECT_EQ(page->totalLabel()->text(), "Rp37.500");
}

// The name is checked first, then the payment method, and neither of these refusals posts. A 422
// keeps the form and its texts, and the next save closes the route with true.
TEST_F(LaundryCreateTest, RefusalsSendNothingAndASaveCloses) {
  LaundryCreateScreen* page = openForm();
  LaundryItemRowView* row = page->rowViews().at(0);
  type(row->priceField(), "5000");
  QTest::mouseClick(page->submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Isi Nama Item pada Baris 1"); }));

  type(row->nameField(), "Selimut");
  page->payNowSwitch()->setChecked(true);
  EXPECT_FALSE(page->methodButton()->isHidden());
  QTest::mouseClick(page->submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Pilih metode pembayaran"); }));
  EXPECT_EQ(requests("POST", "/laundry/orders"), 0);

  QTest::mouseClick(page->methodButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
  // The sheet's first row picks cash, which is what the wait below checks.
  QTest::mouseClick(qobject_cast<LaundryPaymentMethodSheet*>(nav.top().content())->rows().at(0), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return page->form().paymentMethod == QString("cash"); }));
  // The leading and trailing spaces are trimmed in the body that is sent.
  type(page->customerNameField(), " Ani ");

  server.script("POST", "/laundry/orders", devserver::Fault::reply(422, {{"message", "Stok deterjen habis"}}), 1);
  QTest::mouseClick(page->submitButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return snacks.contains("Stok deterjen habis"); }));
  // After the refusal the form takes the next press and keeps the typed name.
  EXPECT_FALSE(page->isSubmitting());
  EXPECT_EQ(row->nameField()->text(), "Selimut");

  RouteHandle route = RouteHandle::of(page);
  // The result task is taken before the click, so the route's close is not missed.
  QCoro::Task<std::optional<bool>> closed = route.result<bool>();
  QTest::mouseClick(page->submitButton(), Qt::LeftButton);
  const std::optional<bool> result = kaveron::test::runTask(std::move(closed));
  EXPECT_EQ(result, true);
  EXPECT_TRUE(snacks.contains("Kain masuk berhasil disimpan"));
  const auto sent = server.requestsTo("POST", "/laundry/orders");
  ASSERT_EQ(sent.size(), 2u);
  // The blank phone and note are left out, and the manual row with quantity "1" is sent as 1.0.
  EXPECT_EQ(sent[1].body,
            R"({"customer_name":"Ani","items":[{"service_name":"Selimut","quantity":1.0,"unit_price":5000.0}],)"
            R"("paid":true,"payment_method":"cash","amount_paid":0})");
  // The refusal settled that try (nothing was taken in): the resend is a new
  // request under a new key, which a server that keeps refusals under their
  // key would otherwise answer with the same refusal.
  EXPECT_FALSE(sent[0].header("Idempotency-Key").empty());
  EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

// What cannot be a price or a quantity stops the form with a red snack that
// names the row; the stand-in stores no order until the row reads right.
TEST_F(LaundryCreateTest, APriceOrQuantityThatIsNoneIsRefusedByRow) {
  const auto orders = [this] {
    return server.state().write([](devserver::StoreData& d) {
      return devserver::laundryTenant(d, devserver::demo::kLaundrySlug).orders.size();
    });
  };
  // Counting first means any orders already held do not upset the check at the end.
  const std::size_t before = orders();
  LaundryCreateScreen* page = openForm();
  LaundryItemRowView* row = page->rowViews().at(0);
  type(row->nameField(), "Karpet");
  struct Case {
    const char* price;
    QString qty;
    const char* refusal;
  } cases[] = {
      {"abc", "1", kBadPrice1},           {"-5000", "1", kBadPrice1},
      {"20,000", "1", kBadPrice1},        {"15.000", QString(309, u'9'), kBadQuantity1},
      {"15.000", "10001", kBadQuantity1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    snacks.clear();
    kinds.clear();
    type(row->priceField(), c.price);
    // Select-all and then insert replace the whole quantity and skip typing, the way a paste does.
    row->qtyField()->selectAll();
    row->qtyField()->insert(c.qty);  // as pasted
    // A row that does not read right adds nothing, so its subtotal and the total both show Rp0.
    EXPECT_EQ(row->subtotalLabel()->text(), "Subtotal: Rp0");
    EXPECT_EQ(page->totalLabel()->text(), "Rp0");
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !snacks.isEmpty(); }));
    EXPECT_EQ(snacks, QStringList{c.refusal});
    // Each refusal is one snack, of the Error kind.
    EXPECT_EQ(kinds, QList<SnackKind>{SnackKind::Error});
  }
  EXPECT_EQ(requests("POST", "/laundry/orders"), 0);
  EXPECT_EQ(orders(), before);

  // The Indonesian number form reads sen after ",".
  type(row->priceField(), "15.000,50");
  type(row->qtyField(), "2");
  EXPECT_EQ(page->totalLabel()->text(), "Rp30.001");
  RouteHandle route = RouteHandle::of(page);
  QCoro::Task<std::optional<bool>> closed = route.result<bool>();
  QTest::mouseClick(page->submitButton(), Qt::LeftButton);
  EXPECT_EQ(kaveron::test::runTask(std::move(closed)), true);
  // One order is stored for this save and none for the refusals before it.
  ASSERT_EQ(orders(), before + 1);
  const devserver::Json stored = server.state().write(
      [](devserver::StoreData& d) { return devserver::laundryTenant(d, devserver::demo::kLaundrySlug).orders.back(); });
  EXPECT_DOUBLE_EQ(stored["items"][0]["unit_price"].get<double>(), 15000.5);
  EXPECT_DOUBLE_EQ(stored["total"].get<double>(), 30001);
}

// The catalogue fetch fails once with 500. The page still loads, offers only the manual entry and
// shows no snack.
TEST_F(LaundryCreateTest, AFailedCatalogueLeavesManualItemsOnly) {
  server.script("GET", "/services", devserver::Fault::reply(500, {{"message", "x"}}), 1);
  LaundryCreateScreen* page = openForm();
  EXPECT_TRUE(page->services().isEmpty());
  EXPECT_EQ(page->rowViews().at(0)->serviceBox()->count(), 1);
  EXPECT_TRUE(snacks.isEmpty());
}

}  // namespace

// "Tandai lunas" is the program's switch, and its text turns it as the switch
// does: the form marks the order paid and asks for the method.
TEST_F(LaundryCreateTest, TheTextOfTandaiLunasTurnsItsSwitch) {
  // Clicking the label text turns the switch on, marks the form paid and shows the method button.
  // A second click turns it off again.
  LaundryCreateScreen* page = openForm();
  ToggleSwitch* payNow = page->payNowSwitch();
  ASSERT_NE(payNow, nullptr);
  QLabel* title = nullptr;
  // The label is found by its text among the page's children.
  for (QLabel* label : page->findChildren<QLabel*>())
    if (label->text() == QStringLiteral("Tandai lunas")) title = label;
  ASSERT_NE(title, nullptr);
  QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, title->rect().center());
  EXPECT_TRUE(payNow->isChecked());
  EXPECT_TRUE(page->form().payNow);
  EXPECT_FALSE(page->methodButton()->isHidden());
  QTest::mouseClick(title, Qt::LeftButton, Qt::NoModifier, title->rect().center());
  EXPECT_FALSE(page->form().payNow);
}
