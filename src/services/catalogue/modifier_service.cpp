#include "services/catalogue/modifier_service.h"

#include <QDebug>

#include "models/record_list.h"
#include "services/api/api_service.h"

QCoro::Task<QList<ModifierGroup>> ModifierService::getForProduct(qint64 productId) {
  try {
    const QString path = QStringLiteral("/products/%1/modifier-groups").arg(productId);
    const HttpResponse response = co_await ApiService::instance().client()->get(path);
    co_return _readGroups(response);
  } catch (const HttpError& e) {
    // 403: the tenant has no add-ons; nothing worth a line.
    if (e.status() != 403) qDebug().noquote() << "[ModifierService] Error fetching modifiers:" << e.what();
  } catch (const std::exception& e) {
    qDebug().noquote() << "[ModifierService] Unexpected error:" << e.what();
  }
  co_return {};
}

QList<ModifierGroup> ModifierService::_readGroups(const HttpResponse& response) {
  if (!response.body) return {};
  const Json& body = *response.body;
  const Json* list = nullptr;
  if (body.is_object()) {
    auto it = body.find("data");
    if (it != body.end()) list = &*it;
  } else if (body.is_array()) {
    list = &body;
  }
  if (!list || !list->is_array()) return {};
  QList<ModifierGroup> active;
  for (auto& group : RecordList::fromArray<ModifierGroup>(*list, "data"))
    if (group.isActive) active.append(std::move(group));
  return active;
}
