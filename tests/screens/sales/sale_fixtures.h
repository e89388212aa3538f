#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QString>

#include <ctime>
#include <optional>
#include <string>

#include "dev_server.h"
#include "models/sale_response.h"
#include "pos_store.h"

// Sales as the server writes them, for the back-office screen tests.
namespace sale_fixtures {

inline Json saleJson(long long id, const std::string& status, const std::string& method, double total,
                     std::optional<std::string> createdAt, int lines = 1) {
  Json items = Json::array();
  for (int i = 0; i < lines; ++i) {
    items.push_back(Json{{"id", id * 10 + i},
                         {"product_id", 2},
                         {"product_name", "Produk " + std::to_string(i + 1)},
                         {"quantity", 1},
                         {"unit_price", 10000},
                         {"subtotal", 10000},
                         {"modifiers", Json::array()}});
  }
  return Json{{"id", id},
              {"invoice_number", "INV-" + std::to_string(id)},
              {"outlet_id", devserver::demo::kMainOutletId},
              {"status", status},
              {"subtotal", total},
              {"discount_amount", 0},
              {"tax_amount", 0},
              {"grand_total", total},
              {"payment_method", method},
              {"amount_paid", total},
              {"change_amount", 0},
              {"points_earned", 0},
              {"created_at", createdAt ? Json(*createdAt) : Json(nullptr)},
              {"items", items}};
}

inline SaleResponse sale(long long id, const std::string& status, const std::string& method, double total,
                         std::optional<std::string> createdAt = std::nullopt, int lines = 1) {
  return SaleResponse::fromJson(saleJson(id, status, method, total, std::move(createdAt), lines));
}

// The stand-in's demo tenant holds exactly `sales`.
template <typename List>
void replaceSales(devserver::DevServer& server, const List& sales) {
  server.state().write([&](devserver::StoreData& d) {
    auto& pos = devserver::posTenant(d, devserver::demo::kOwnerSlug);
    pos.sales.clear();
    for (const Json& s : sales) pos.sales.push_back(s);
  });
}

// Local time is Jakarta's for the rest of the test process.
inline void useJakartaTime() {
  qputenv("TZ", QByteArray("Asia/Jakarta"));
  tzset();
}

// The texts of the labels named `name` under `root` (every label for an empty name).
inline QStringList textsOf(QWidget* root, const QString& name) {
  QStringList texts;
  for (QLabel* label : root->findChildren<QLabel*>(name)) texts << label->text();
  return texts;
}

// The values of `role` for every row of `view`'s model, in order.
inline QStringList rowTexts(const QAbstractItemView* view, int role) {
  QStringList texts;
  const QAbstractItemModel* model = view->model();
  for (int row = 0; model && row < model->rowCount(); ++row) texts << model->index(row, 0).data(role).toString();
  return texts;
}

// The names of `view`'s items as the accessibility layer reports them.
inline QStringList accessibleRowNames(QAbstractItemView* view) {
  QStringList names;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
  for (int i = 0; list && i < list->childCount(); ++i) {
    QAccessibleInterface* item = list->child(i);
    if (item && item->role() == QAccessible::ListItem) names << item->text(QAccessible::Name);
  }
  return names;
}

// Screens redraw by replacing widgets with deleteLater; tests look only at
// what is on screen now.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace sale_fixtures
