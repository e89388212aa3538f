#include <gtest/gtest.h>

#include <QPushButton>

#include "navigation/navigator.h"
#include "screens/entry/register_screen.h"
#include "screens/entry/registration_pending_screen.h"
#include "support/screen_fixture.h"
#include "widgets/custom_input.h"
#include "widgets/inline_error_box.h"
#include "widgets/progress_button.h"

using devserver::Fault;

// Each run of characters that are not ASCII letters or digits becomes one hyphen, and hyphens at
// either end are dropped. For example, "  Kopi & Teh  " gives "kopi-teh" and "&&&" gives an empty
// slug. Accented letters count as separators, so "Café Ñusa 2" gives "caf-usa-2".
TEST(RegisterScreen, SlugifyTurnsAnyRunOfOtherCharactersIntoOneHyphen) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"Toko Sembako Jaya", "toko-sembako-jaya"},
                        {"  Kopi & Teh  ", "kopi-teh"},
                        {"&&&", ""},
                        {"Café Ñusa 2", "caf-usa-2"},
                        {"--Toko--1--", "toko-1"}};
  for (const auto& c : cases) {
    // Labels any failing expectation with the input that produced it.
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RegisterScreen::slugify(QString::fromUtf8(c.in)), c.out);
  }
}

TEST(RegisterScreen, AutofillFollowsTheNameUntilTheUserWritesASlugAndResumesWhenItIsEmptied) {
  RegisterScreen screen;
  screen.businessName()->setText("Toko Sembako Jaya");
  EXPECT_EQ(screen.slug()->text(), "toko-sembako-jaya");
  // A slug filled in by autofill does not count as the user's own.
  EXPECT_FALSE(screen.slugTouched());

  // Writing the slug directly marks it touched, so the next change of name leaves it alone.
  screen.slug()->setText("tokoku");
  screen.businessName()->setText("Toko Lain");
  EXPECT_EQ(screen.slug()->text(), "tokoku");

  // Emptying the slug clears the touched flag, so the following name change fills it again.
  screen.slug()->setText("");
  EXPECT_FALSE(screen.slugTouched());
  screen.businessName()->setText("Toko Lain Lagi");
  EXPECT_EQ(screen.slug()->text(), "toko-lain-lagi");
}

TEST(RegisterScreen, TheFormCheckSetsEveryFailingFieldAtOnce) {
  struct Case {
    const char* name;
    const char* business;
    const char* slug;
    const char* owner;
    const char* phone;
    const char* email;
    const char* password;
    // Pointer to the accessor of the field expected to carry the error. It is null when no field's
    // text is checked.
    CustomInput* (RegisterScreen::*field)() const;
    std::optional<QString> error;
  };
  const QString pattern = "Hanya huruf kecil, angka, dan tanda hubung (cth: toko-saya)";
  const Case valid = {"valid", "Toko", "toko-1", "Budi", "0812", "a@b.co", "12345678", nullptr, std::nullopt};
  // Copies the valid case and overwrites one member through a pointer-to-member, so each case
  // fails on exactly one field.
  auto with = [&](const char* name, auto member, const char* value, CustomInput* (RegisterScreen::*field)() const,
                  std::optional<QString> error) {
    Case c = valid;
    c.name = name;
    c.*member = value;
    c.field = field;
    c.error = error;
    return c;
  };
  const Case cases[] = {
      valid,
      with("short name", &Case::business, " T ", &RegisterScreen::businessName, QString("Minimal 2 karakter")),
      with("capital slug", &Case::slug, "Toko-1", &RegisterScreen::slug, pattern),
      with("double hyphen", &Case::slug, "toko--1", &RegisterScreen::slug, pattern),
      with("leading hyphen", &Case::slug, "-toko", &RegisterScreen::slug, pattern),
      with("trailing hyphen", &Case::slug, "toko-", &RegisterScreen::slug, pattern),
      with("one-letter slug", &Case::slug, "t", &RegisterScreen::slug, QString("Minimal 2 karakter")),
      with("no phone", &Case::phone, "  ", &RegisterScreen::phone, QString("Nomor HP wajib diisi")),
      with("no e-mail", &Case::email, " ", &RegisterScreen::email, QString("Email wajib diisi")),
      with("no dot after the at", &Case::email, "a@b", &RegisterScreen::email, QString("Format email tidak valid")),
      with("seven characters", &Case::password, "1234567", &RegisterScreen::password,
           QString("Password minimal 8 karakter")),
      with("eight blanks pass", &Case::password, "        ", nullptr, std::nullopt),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterScreen screen;
    screen.businessName()->setText(c.business);
    screen.slug()->setText(c.slug);
    screen.ownerName()->setText(c.owner);
    screen.phone()->setText(c.phone);
    screen.email()->setText(c.email);
    screen.password()->setText(c.password);
    // validate succeeds only in the cases where no error is expected. These include eight blanks
    // as a password, which shows the password is not trimmed.
    EXPECT_EQ(screen.validate(), !c.error.has_value());
    if (c.field) {
      EXPECT_EQ((screen.*c.field)()->errorText(), c.error);
    }
  }
  // On an empty form a single validate call leaves an error on all six fields, not just the first.
  RegisterScreen empty;
  EXPECT_FALSE(empty.validate());
  for (CustomInput* input :
       {empty.businessName(), empty.slug(), empty.ownerName(), empty.phone(), empty.email(), empty.password()}) {
    EXPECT_TRUE(input->errorText().has_value());
  }
}

namespace {

// Pushes a plain widget as the page below, then the form, and fills every required field except
// the slug. The slug autofills to "warung-baru" from "Warung Baru".
class RegisterFlowTest : public kaveron::test::StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    nav.resize(800, 900);
    nav.show();
    login = new QWidget;
    nav.pushRoute(login);
    screen = new RegisterScreen;
    nav.pushRoute(screen);
    screen->businessName()->setText("Warung Baru");
    screen->ownerName()->setText("Siti");
    screen->phone()->setText("081234567890");
    screen->email()->setText("siti@warungbaru.test");
    screen->password()->setText("rahasia123");
  }
  Navigator nav;
  QWidget* login = nullptr;
  RegisterScreen* screen = nullptr;
};

}  // namespace

TEST_F(RegisterFlowTest, ABlankAddressIsNotSentAndSuccessLeadsToTheStatusPageAboveSignIn) {
  screen->address()->setText("   ");
  screen->submitButton()->click();
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<RegistrationPendingScreen*>(nav.currentContext()) != nullptr; }));
  // A depth of two with the placeholder first means the pending page replaced the form rather than
  // stacking on it.
  EXPECT_EQ(nav.depth(), 2);
  EXPECT_EQ(nav.routes().first().content(), login);
  const auto sent = server.requestsTo("POST", "/owner-registration/register");
  ASSERT_EQ(sent.size(), 1u);
  const Json body = Json::parse(sent[0].body);
  // An address of only blanks is left out of the request body.
  EXPECT_FALSE(body.contains("address"));
  EXPECT_EQ(body["slug"], "warung-baru");
  EXPECT_EQ(body["admin_password"], "rahasia123");
}

TEST_F(RegisterFlowTest, ARefusalShowsTheServersTextAndKeepsTheForm) {
  struct Case {
    const char* name;
    Fault fault;
    const char* expected;
  };
  // Three refusals are tested. An error field is shown when there is no message. Blank message and
  // error fall back to fixed text. A 201 that lacks data is treated as an invalid response.
  const Case cases[] = {
      {"error without message", Fault::reply(429, {{"error", "Terlalu sering"}}), "Terlalu sering"},
      {"blank message and error", Fault::reply(422, {{"message", " "}, {"error", ""}}),
       "Registrasi gagal. Silakan coba lagi."},
      {"success without data", Fault::reply(201, {{"success", true}}),
       "Terjadi kesalahan: Invalid response from server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass scripts exactly one fault, so its submission meets only its own refusal.
    server.clearFaults();
    server.script("POST", "/owner-registration/register", c.fault, 1);
    screen->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(screen->errorBox()->message(), c.expected);
    EXPECT_TRUE(screen->errorBox()->isVisible());
    // After a refusal the form stays current and keeps what was typed.
    EXPECT_EQ(nav.currentContext(), screen);
    EXPECT_EQ(screen->email()->text(), "siti@warungbaru.test");
  }
}
