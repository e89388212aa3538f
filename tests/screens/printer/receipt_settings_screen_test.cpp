/*
 * Tests the receipt settings page against the fixture's test server with real clicks and typing.
 * Each test signs in and builds a ReceiptSettingsScreen through open(), which waits for the form's
 * load to finish. The logo file dialog is replaced by a callback that returns pickerAnswer, so a
 * test sets that member before clicking a pick or change button. Messages from the form are
 * collected into messages and kinds. Saves are checked in three places: the POST body the server
 * recorded, the service's cached settings, and what a later open shows. The last test calls
 * ReceiptSettingsForm::resolved directly, with no screen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "screens/printer/receipt_preview.h"
#include "screens/printer/receipt_settings_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/printing/receipt_layout.h"
#include "services/printing/receipt_settings_service.h"
#include "widgets/choice_tile.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/toggle_switch.h"

using kaveron::test::runTask;

namespace {

// Returns an already finished coroutine, so the screen can await the picker without a real dialog;
// nullopt plays the part of a cancelled dialog.
QCoro::Task<std::optional<QString>> answerWith(std::optional<QString> answer) { co_return answer; }

class ReceiptSettingsScreenTest : public SignedInFixture {
 protected:
  // The temporary directory must be valid because imageFile and the refusal cases write their
  // files into it.
  void SetUp() override {
    SignedInFixture::SetUp();
    signIn();
    ASSERT_TRUE(files.isValid());
  }
  void TearDown() override {
    // Replacing the stack with a bare widget removes the pushed screen while the fixture's
    // navigator still exists.
    nav.clearAndPushRoute(new QWidget);
    SignedInFixture::TearDown();
  }

  ReceiptSettingsScreen* open() {
    // The lambda reads pickerAnswer when the page calls it, not when the page is built, so one
    // page can get different answers across clicks.
    auto* page = new ReceiptSettingsScreen([this](QWidget*) { return answerWith(pickerAnswer); });
    // Connected before pushRoute so messages emitted during the load are recorded too. The page is
    // the context object, so the connection ends when the page is destroyed.
    QObject::connect(&page->form(), &ReceiptSettingsForm::message, page, [this](const QString& text, SnackKind kind) {
      messages << text;
      kinds << kind;
    });
    nav.pushRoute(page);
    nav.show();
    // These two checks only pass if the load has not yet completed when pushRoute returns.
    EXPECT_TRUE(page->form().isLoading());
    EXPECT_EQ(page->scaffold()->state(), PageScaffold::State::Loading);
    // ASSERT_* cannot be used in a function that returns a value, so a timeout is recorded as a
    // failure and the page is still returned.
    EXPECT_TRUE(waitFor([&] { return !page->form().isLoading(); }));
    return page;
  }

  QString imageFile(const QString& name) {
    // A solid 200x80 image saved with a .png suffix gives a real, readable file for the cases
    // where the logo must be accepted.
    QImage image(200, 80, QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QString path = files.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  // mouseClick sends a press and release, so the button reacts just as it would to a user's click.
  static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  QTemporaryDir files;
  // Answer for the next picker call; an empty value means the dialog was cancelled.
  std::optional<QString> pickerAnswer;
  // messages and kinds are filled together, so the same index in each refers to one emitted
  // message.
  QStringList messages;
  QList<SnackKind> kinds;
};

TEST_F(ReceiptSettingsScreenTest, TheLoadFillsEveryField) {
  // Saving through the service first means open() loads these values instead of the defaults. Only
  // tax, customer and policy are switched off, so the discount and footer switches are expected to
  // stay on.
  ReceiptSettings saved;
  saved.storeName = "Kopi Senja Pusat";
  saved.storeAddress = "Jl. Braga No. 7\nBandung";
  saved.storePhone = "0812-3456-789";
  saved.footerText = "Sampai jumpa lagi";
  saved.policyText = "Tukar barang maksimal 3 hari";
  saved.showTax = false;
  saved.showCustomer = false;
  saved.showPolicy = false;
  saved.paperSize = "80mm";
  runTask(ReceiptSettingsService::instance().saveSettings(saved));

  ReceiptSettingsScreen* page = open();
  EXPECT_EQ(page->scaffold()->state(), PageScaffold::State::Content);
  EXPECT_EQ(page->storeNameField()->text(), "Kopi Senja Pusat");
  EXPECT_EQ(page->addressField()->toPlainText(), "Jl. Braga No. 7\nBandung");
  EXPECT_EQ(page->phoneField()->text(), "0812-3456-789");
  EXPECT_EQ(page->footerField()->text(), "Sampai jumpa lagi");
  EXPECT_EQ(page->policyField()->toPlainText(), "Tukar barang maksimal 3 hari");
  EXPECT_FALSE(page->switchFor("Tampilkan Pajak")->isChecked());
  EXPECT_FALSE(page->switchFor("Tampilkan Pelanggan")->isChecked());
  EXPECT_FALSE(page->switchFor("Tampilkan Kebijakan")->isChecked());
  // With showPolicy off the policy field is hidden. With no logo path the pick button is shown
  // instead of the change button.
  EXPECT_FALSE(page->policyField()->isVisible());
  EXPECT_TRUE(page->switchFor("Tampilkan Diskon")->isChecked());
  EXPECT_TRUE(page->switchFor("Tampilkan Footer")->isChecked());
  EXPECT_TRUE(page->paperTile(80)->isSelected());
  EXPECT_FALSE(page->paperTile(58)->isSelected());
  EXPECT_TRUE(page->pickLogoButton()->isVisible());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ReceiptSettingsScreenTest, SaveTrimsAndAClearedFooterSavesTheDefault) {
  ReceiptSettingsScreen* page = open();
  page->storeNameField()->setText("   Toko Baru  ");
  page->phoneField()->setText(" 0811 ");
  // A footer of only spaces and an emptied policy are both saved as their default texts, as the
  // POST body and the cache below show.
  page->footerField()->setText("   ");
  page->policyField()->setPlainText("");
  click(page->paperTile(76));
  click(page->saveButton());
  // The button is still busy right after the click, so the save must not finish inside the click
  // handler.
  EXPECT_TRUE(page->saveButton()->isBusy());
  ASSERT_TRUE(waitFor([&] { return !page->form().isSaving(); }));
  EXPECT_EQ(messages.last(), "Pengaturan struk berhasil disimpan");
  EXPECT_EQ(kinds.last(), SnackKind::Success);

  const auto posts = server.requestsTo("POST", "/receipt-settings");
  // Exactly one POST is expected. The name and phone arrive trimmed even though the fields keep
  // the spaces the user typed.
  ASSERT_EQ(posts.size(), 1u);
  const auto body = posts[0].json();
  EXPECT_EQ(body.value("store_name", ""), "Toko Baru");
  EXPECT_EQ(body.value("store_phone", ""), "0811");
  EXPECT_EQ(body.value("footer_text", ""), "Terima kasih atas kunjungan Anda!");
  const ReceiptSettings cached = ReceiptSettingsService::instance().getCachedSettings();
  // The policy default is checked in the service cache, not in the POST body.
  EXPECT_EQ(cached.policyText, "Barang yang sudah dibeli tidak dapat dikembalikan");
  EXPECT_EQ(cached.paperSize, "76mm");
  // What the user typed stays in the fields.
  EXPECT_EQ(page->storeNameField()->text(), "   Toko Baru  ");

  // The next opening shows the default footer in the field.
  nav.clearAndPushRoute(new QWidget);
  // Opening the page again loads from the service, so the fields now show the trimmed name and the
  // default footer that were saved.
  ReceiptSettingsScreen* again = open();
  EXPECT_EQ(again->footerField()->text(), "Terima kasih atas kunjungan Anda!");
  EXPECT_EQ(again->storeNameField()->text(), "Toko Baru");
}

TEST_F(ReceiptSettingsScreenTest, APickedFileSetsTheLogoAndHapusClearsItWithItsSwitch) {
  ReceiptSettingsScreen* page = open();
  EXPECT_FALSE(page->form().settings().showLogo);
  pickerAnswer = imageFile("logo.png");
  click(page->pickLogoButton());
  // The pick is awaited through a coroutine, so the test polls until logoPath is set. Accepting a
  // file also turns showLogo on, switches to the change button and makes the preview draw the
  // image.
  ASSERT_TRUE(waitFor([&] { return page->form().settings().logoPath.has_value(); }));
  EXPECT_EQ(page->form().settings().logoPath, pickerAnswer);
  EXPECT_TRUE(page->form().settings().showLogo);
  EXPECT_TRUE(page->switchFor("Tampilkan Logo")->isChecked());
  EXPECT_TRUE(page->changeLogoButton()->isVisible());
  EXPECT_EQ(page->preview()->logo(), ReceiptPreview::Logo::Image);

  // A cancelled dialog changes nothing.
  pickerAnswer.reset();
  click(page->changeLogoButton());
  EXPECT_TRUE(page->form().settings().logoPath.has_value());

  // Removing the logo clears the path and showLogo together, which also turns the logo switch off.
  click(page->removeLogoButton());
  EXPECT_FALSE(page->form().settings().logoPath.has_value());
  EXPECT_FALSE(page->form().settings().showLogo);
  EXPECT_FALSE(page->switchFor("Tampilkan Logo")->isChecked());
  EXPECT_TRUE(page->pickLogoButton()->isVisible());
  EXPECT_EQ(page->preview()->logo(), ReceiptPreview::Logo::None);

  // The switch alone shows where the logo would go; no logo prints.
  click(page->switchFor("Tampilkan Logo"));
  // The switch is on but no path is set, so the preview draws a placeholder while wantsLogo is
  // false for printing.
  EXPECT_EQ(page->preview()->logo(), ReceiptPreview::Logo::Placeholder);
  EXPECT_FALSE(ReceiptLayout::wantsLogo(page->form().resolved()));
}

TEST_F(ReceiptSettingsScreenTest, AFileThatIsNoLocalImageIsRefused) {
  QFile text(files.filePath("notes.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture");
  text.close();
  // A text file and a directory both named with .png, so neither the suffix nor the file's
  // existence is enough to pass.
  QDir(files.path()).mkdir("folder.png");
  struct Case {
    QString path;
    const char* message;
  };
  // Each case gets its own error: a directory, a missing file, a web URL, a file URL that points
  // to a real image, a network-share path, and content that cannot be decoded. Only a plain local
  // path to a readable image is accepted.
  const Case cases[] = {
      {files.filePath("folder.png"), "Logo harus berupa file gambar"},
      {files.filePath("missing.png"), "File logo tidak ditemukan"},
      {"https://cdn.example.com/logo.png", "Logo harus berupa file gambar di komputer ini"},
      {"file://" + imageFile("real.png"), "Logo harus berupa file gambar di komputer ini"},
      {"//fileserver/share/logo.png", "Logo harus berupa file gambar di komputer ini"},
      {files.filePath("notes.png"), "File tersebut bukan gambar yang dapat dibaca"},
  };
  ReceiptSettingsScreen* page = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Cleared on each round so the waitFor below sees only the message from this pick.
    messages.clear();
    pickerAnswer = c.path;
    click(page->pickLogoButton());
    ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.last(), c.message);
    EXPECT_EQ(kinds.last(), SnackKind::Error);
    // After every refusal neither logoPath nor showLogo is set.
    EXPECT_FALSE(page->form().settings().logoPath.has_value());
    EXPECT_FALSE(page->form().settings().showLogo);
  }
}

TEST_F(ReceiptSettingsScreenTest, AFailedSaveShowsTheErrorKeepsTheEditsAndTheCacheHasThem) {
  ReceiptSettingsScreen* page = open();
  // The POST answers with a 503 and a message. The fault is scripted with a count of 1.
  server.script("POST", "/receipt-settings", devserver::Fault::reply(503, {{"message", "Server sedang sibuk"}}), 1);
  page->storeNameField()->setText("Warung Baru");
  // Tax was on after the load, so this click turns it off.
  click(page->switchFor("Tampilkan Pajak"));
  click(page->saveButton());
  ASSERT_TRUE(waitFor([&] { return !page->form().isSaving(); }));
  ASSERT_FALSE(messages.isEmpty());
  // The message is a fixed prefix followed by the server's own message text.
  EXPECT_TRUE(messages.last().startsWith("Gagal menyimpan: ")) << messages.last().toStdString();
  EXPECT_TRUE(messages.last().contains("Server sedang sibuk")) << messages.last().toStdString();
  EXPECT_EQ(kinds.last(), SnackKind::Error);
  EXPECT_EQ(page->storeNameField()->text(), "Warung Baru");
  EXPECT_FALSE(page->switchFor("Tampilkan Pajak")->isChecked());
  // The edits stay in the fields and the save button is enabled again, so the user can retry.
  EXPECT_TRUE(page->saveButton()->isEnabled());
  // The service cache holds the edited values even though the POST failed.
  const ReceiptSettings cached = ReceiptSettingsService::instance().getCachedSettings();
  EXPECT_EQ(cached.storeName, "Warung Baru");
  EXPECT_FALSE(cached.showTax);
}

TEST_F(ReceiptSettingsScreenTest, ASaveThatEndsAfterThePageClosedTouchesNothing) {
  using namespace std::chrono_literals;
  ReceiptSettingsScreen* page = open();
  // Cleared first, so the checks at the end see only what the late save could have shown.
  nav.snackBars().clear();
  // A 300 ms delay keeps the request in flight while the page is closed.
  server.script("POST", "/receipt-settings", devserver::Fault::delay(300ms), 1);
  page->storeNameField()->setText("Toko Sore");
  click(page->saveButton());
  RouteHandle::of(page).close();
  // The service still finishes the save and caches it; the page says nothing.
  ASSERT_TRUE(waitFor([] { return ReceiptSettingsService::instance().getCachedSettings().storeName == "Toko Sore"; }));
  ASSERT_TRUE(waitFor([&] { return server.count("POST", "/receipt-settings") == 1; }));
  // Runs any events queued after the save ended before the checks that nothing was shown.
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_FALSE(nav.snackBars().isShowing());
  EXPECT_EQ(nav.snackBars().queuedCount(), 0);
}

TEST_F(ReceiptSettingsScreenTest, ThePreviewIsTheReceiptLayoutAndFollowsSwitchesAndTyping) {
  ReceiptSettingsScreen* page = open();
  // Builds the expected lines from the same ReceiptLayout, using the resolved settings and the
  // preview's sample sale and time, so the preview has to match what would be printed.
  auto layoutLines = [&] {
    return ReceiptLayout::saleLines(page->form().resolved(), ReceiptPreview::sampleSale(), ReceiptPreview::sampleTime());
  };
  EXPECT_EQ(page->preview()->lines(), layoutLines());
  EXPECT_TRUE(page->preview()->lines().contains("Kasir       : Andi"));
  // The default footer is one character too long for 58 mm: the preview
  // shows where the receipt breaks it, and no line is wider than the paper.
  const QStringList shown = page->preview()->lines();
  const qsizetype footer = shown.indexOf("Terima kasih atas kunjungan");
  ASSERT_GE(footer, 0);
  EXPECT_EQ(shown[footer + 1], "Anda!");
  // 32 is the column count for 58 mm paper, the default size here.
  for (const QString& line : shown) EXPECT_LE(line.size(), 32) << line.toStdString();

  page->storeNameField()->clear();
  // The leading spaces are typed, but the first line holds the trimmed name centred in 32 columns.
  QTest::keyClicks(page->storeNameField(), "  Warung Bu Sri");
  EXPECT_EQ(page->preview()->lines().first(), ReceiptLayout::centerText("Warung Bu Sri", 32));
  // The accented letter is expected to show as a plain letter in the preview.
  page->storeNameField()->insert(QString::fromUtf8(" Caf\u00e9"));
  EXPECT_EQ(page->preview()->lines().first(), ReceiptLayout::centerText("Warung Bu Sri Cafe", 32))
      << "letters as the printer prints them";
  // Turning the cashier switch off removes the cashier line from the preview.
  click(page->switchFor("Tampilkan Kasir"));
  EXPECT_FALSE(page->preview()->lines().contains("Kasir       : Andi"));
  // 80 mm paper gives 48 columns, and the separator row widens to 48 '=' characters.
  click(page->paperTile(80));
  EXPECT_EQ(page->preview()->columns(), 48);
  EXPECT_TRUE(page->preview()->lines().contains(QString(48, u'=')));
  EXPECT_EQ(page->preview()->lines(), layoutLines());
}

TEST(ReceiptSettingsResolved, TextsAreTrimmedAndEmptyFooterAndPolicyTakeTheirDefaults) {
  using Text = ReceiptSettingsForm::Text;
  ReceiptSettingsForm form;
  form.setText(Text::StoreName, "  A  ");
  form.setText(Text::StoreAddress, "\n Jl. B \n");
  form.setText(Text::Footer, " \t ");
  form.setText(Text::Policy, " Tidak ada retur ");
  // Paper size is trimmed and lower-cased: " 80MM " resolves to "80mm".
  form.setPaperSize(" 80MM ");
  const ReceiptSettings r = form.resolved();
  EXPECT_EQ(r.storeName, "A");
  // Leading and trailing newlines and spaces are trimmed from the address, not just spaces.
  EXPECT_EQ(r.storeAddress, "Jl. B");
  EXPECT_EQ(r.footerText, "Terima kasih atas kunjungan Anda!");
  EXPECT_EQ(r.policyText, "Tidak ada retur");
  EXPECT_EQ(r.paperSize, "80mm");
  // The record itself keeps its texts until a save.
  EXPECT_EQ(form.settings().storeName, "");
}

}  // namespace
