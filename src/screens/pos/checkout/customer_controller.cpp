/*
 * Holds the customer page's data without its widgets: the customer list, loaded through
 * CustomerService behind a debounced search, and the registration of a new customer. Each load
 * takes a number from a RequestGeneration, so only the newest search's answer replaces the list;
 * the loading and saving flags are announced with changed(). submit sends the phone's digits and
 * reports success through created() or an error text through failed(), built by createErrorText
 * from the HTTP error's body.
 */
#include "screens/pos/checkout/customer_controller.h"

#include "services/http/http_error.h"

namespace {

// Cap on the characters shown from a server value, so a long body does not fill the snack bar.
constexpr int kMaxShownChars = 300;

// A JSON value as the user reads it: a text as it is, anything else in its
// JSON form; cut short either way.
QString asText(const Json& value) {
  // A JSON string gives its text unquoted; a number 5 gives "5"; an object or array gives its
  // compact dump.
  const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                         : QString::fromStdString(value.dump());
  return text.left(kMaxShownChars);
}

}  // namespace

CustomerController::CustomerController(QObject* parent) : QObject(parent) {
  searchTimer_.setSingleShot(true);
  searchTimer_.setInterval(kSearchDelayMs);
  // The timer restarts on each edit, so a search goes out only after 350 ms without typing; an
  // empty field searches with no filter.
  connect(&searchTimer_, &QTimer::timeout, this, [this] {
    scope_.start(loadCustomers(pendingSearch_.isEmpty() ? std::nullopt : std::optional<QString>(pendingSearch_)));
  });
}

CustomerController::FormErrors CustomerController::validate(const NewCustomer& form) {
  FormErrors errors;
  const QString name = form.name.trimmed();
  // Checked after trimming: "  A " becomes "A" and fails the two-character minimum.
  if (name.isEmpty()) errors.name = QStringLiteral("Nama wajib diisi");
  else if (name.size() < 2) errors.name = QStringLiteral("Nama minimal 2 karakter");
  if (form.phone.trimmed().isEmpty()) errors.phone = QStringLiteral("No. telepon wajib diisi");
  return errors;
}

QString CustomerController::createErrorText(const HttpError& error) {
  // A 403 wins over anything the body says.
  if (error.status() == 403) return QString::fromUtf8(kForbiddenText);
  const auto& response = error.response();
  if (response && response->body && response->body->is_object()) {
    const Json& body = *response->body;
    // "errors" is read as a string, the first element of an array, or the first member of an
    // object, that member's first element when it is an array: {"errors":{"phone":["taken"]}}
    // gives "taken".
    if (auto it = body.find("errors"); it != body.end()) {
      if (it->is_string()) {
        const QString text = asText(*it).trimmed();
        // A blank string falls through to "message".
        if (!text.isEmpty()) return text;
      } else if (it->is_array() && !it->empty()) {
        return asText(it->front());
      } else if (it->is_object() && !it->empty()) {
        const Json& first = it->begin().value();
        if (first.is_array() && !first.empty()) return asText(first.front());
        return asText(first);
      }
    }
    // A null "message" is skipped and the fixed text is used.
    if (auto it = body.find("message"); it != body.end() && !it->is_null()) return asText(*it);
  }
  return QString::fromUtf8(kCreateFailedText);
}

QCoro::Task<> CustomerController::loadCustomers(std::optional<QString> search) {
  const TaskScope::Token alive = scope_.token();
  // Searches overlap while the cashier types: only the newest one's answer counts.
  const quint64 load = loads_.next();
  loading_ = true;
  emit changed();
  try {
    QCoro::Task<QList<Customer>> task = service_.getCustomers(search);
    QList<Customer> answer = co_await std::move(task);
    // A stale answer is dropped and leaves loading_ as it is; the newest load clears it.
    if (!alive || !loads_.isCurrent(load)) co_return;
    customers_ = std::move(answer);
    emit customersChanged();
  } catch (const std::exception&) {
    if (!alive || !loads_.isCurrent(load)) co_return;
    // The last list stays; the page says nothing.
  }
  loading_ = false;
  emit changed();
  emit customersLoaded();
}

void CustomerController::onSearchChanged(const QString& text) {
  pendingSearch_ = text;
  searchTimer_.start();
}

QCoro::Task<> CustomerController::submit(NewCustomer form) {
  // A second submit while one is saving does nothing.
  if (saving_) co_return;
  const TaskScope::Token alive = scope_.token();
  saving_ = true;
  emit changed();
  QString digits;
  // Only ASCII digits are kept: "0812-345 678" becomes "0812345678".
  for (const QChar c : form.phone)
    if (c >= u'0' && c <= u'9') digits += c;
  // With no digit at all the request is not sent and failed() reports it.
  if (digits.isEmpty()) {
    emit failed(QString::fromUtf8(kPhoneDigitsText));
  } else {
    const QString email = form.email.trimmed();
    const QString address = form.address.trimmed();
    try {
      QCoro::Task<Customer> task = service_.createCustomer(
          form.name.trimmed(), digits, email.isEmpty() ? std::nullopt : std::optional<QString>(email),
          address.isEmpty() ? std::nullopt : std::optional<QString>(address));
      Customer customer = co_await std::move(task);
      // Success returns here, skipping the shared tail below.
      if (!alive) co_return;
      saving_ = false;
      emit submitFinished();
      emit created(customer);
      co_return;
    } catch (const HttpError& error) {
      if (!alive) co_return;
      emit failed(createErrorText(error));
    }
  }
  // Shared tail for the no-digit and failed-request cases.
  if (!alive) co_return;
  saving_ = false;
  emit changed();
  emit submitFinished();
}
