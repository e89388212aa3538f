// The customer page's controller against the stand-in, without widgets.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/pos/checkout/customer_controller.h"
#include "support/stand_in_fixture.h"

using devserver::Fault;

namespace {

class CustomerControllerTest : public StandInFixture {
 protected:
  // The submit tasks below are started through this scope rather than awaited, and the test then
  // waits on the controller's signals.
  TaskScope scope;
};

// A plain test: validate is static, so it needs neither the server nor a controller.
TEST(CustomerForm, NameAndPhoneAreRequired) {
  struct Case {
    const char* name;
    const char* phone;
    std::optional<QString> nameError;
    // nullopt means that field should report no error.
    std::optional<QString> phoneError;
  };
  // clang-format off
  const Case cases[] = {
      {"Budi", "0812", std::nullopt, std::nullopt},
      {"  ", "0812", "Nama wajib diisi", std::nullopt},
      {" B ", "0812", "Nama minimal 2 karakter", std::nullopt},
      {"Budi", "   ", std::nullopt, "No. telepon wajib diisi"},
      {"", "", "Nama wajib diisi", "No. telepon wajib diisi"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.phone);
    // Whitespace-only "  " counts as a missing name, and " B " is too short once trimmed. An empty
    // form reports both fields at once. The last two form fields stay empty.
    const CustomerController::FormErrors errors = CustomerController::validate({c.name, c.phone, {}, {}});
    EXPECT_EQ(errors.name, c.nameError);
    EXPECT_EQ(errors.phone, c.phoneError);
    // ok() holds exactly when neither field has an error.
    EXPECT_EQ(errors.ok(), !c.nameError && !c.phoneError);
  }
}

// A registration's refusal is told in the page's order: no access, the
// answer's "errors", its "message", the fixed text.
TEST_F(CustomerControllerTest, ARefusedRegistrationSaysWhy) {
  using J = nlohmann::ordered_json;
  struct Case {
    const char* name;
    // No fault means nothing is scripted; the phone alone decides the outcome.
    std::optional<Fault> fault;
    const char* phone;
    QString shown;
  };
  // clang-format off
  const Case cases[] = {
      {"no digits: nothing sent", std::nullopt, "+-", CustomerController::kPhoneDigitsText},
      {"no access", Fault::reply(403, {{"message", "Forbidden"}}), "0812", CustomerController::kForbiddenText},
      {"errors as text", Fault::reply(422, {{"errors", "Telepon sudah dipakai"}}), "0812", "Telepon sudah dipakai"},
      {"errors as a list", Fault::reply(422, {{"errors", J::array({"Pertama", "Kedua"})}}), "0812", "Pertama"},
      {"errors by field", Fault::reply(422, {{"errors", {{"phone", J::array({"Nomor tidak valid"})}}}}), "0812",
       "Nomor tidak valid"},
      {"a message", Fault::reply(409, {{"message", "Sudah terdaftar"}}), "0812", "Sudah terdaftar"},
      {"nothing readable", Fault::raw(500, "<html></html>", "text/html"), "0812", CustomerController::kCreateFailedText},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round gets a fresh controller, so the spies see only that round's signals.
    CustomerController customers;
    QSignalSpy failed(&customers, &CustomerController::failed);
    QSignalSpy finished(&customers, &CustomerController::submitFinished);
    QSignalSpy created(&customers, &CustomerController::created);
    // The server keeps counting across rounds, so the POST count is read first.
    const int before = server.count("POST", "/customers");
    if (c.fault) server.script("POST", "/customers", *c.fault, 1);
    scope.start(customers.submit({QStringLiteral("Budi"), QString::fromUtf8(c.phone), {}, {}}));
    // For "+-" the refusal can arrive before any wait, since no request goes out. So an already
    // fired `submitFinished` is accepted.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    ASSERT_EQ(failed.count(), 1);
    // With a list of errors only the first item is shown. With errors by field, the field's first
    // message is shown.
    EXPECT_EQ(failed.at(0).at(0).toString(), c.shown);
    EXPECT_EQ(created.count(), 0);
    EXPECT_FALSE(customers.isSaving());
    // A request leaves only when a fault is scripted; a phone without digits is refused before
    // sending.
    EXPECT_EQ(server.count("POST", "/customers"), before + (c.fault ? 1 : 0));
  }
}

TEST_F(CustomerControllerTest, ARegisteredCustomerIsChosenWithThePhonesDigits) {
  CustomerController customers;
  QSignalSpy created(&customers, &CustomerController::created);
  scope.start(customers.submit({QStringLiteral(" Budi Santoso "), QStringLiteral("0812-3456 789"), {}, {}}));
  ASSERT_TRUE(created.wait(5000));
  // `created` carries the new customer, with the name's outer spaces dropped.
  EXPECT_EQ(created.at(0).at(0).value<Customer>().name, "Budi Santoso");
  const auto posted = server.requestsTo("POST", "/customers");
  ASSERT_EQ(posted.size(), 1u);
  // Only the digits are sent: "0812-3456 789" goes out as "08123456789".
  EXPECT_EQ(posted[0].json()["phone"], "08123456789");
}

}  // namespace
