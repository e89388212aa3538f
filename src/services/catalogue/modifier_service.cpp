/*
 * Fetches a product's modifier groups and keeps the active ones. Every HTTP or standard failure is
 * logged and turned into an empty list.
 */
#include "services/catalogue/modifier_service.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/record_list.h"
#include "services/api/api_service.h"

QCoro::Task<QList<ModifierGroup>> ModifierService::getForProduct(qint64 productId) {
  try {
    const QString path = QStringLiteral("/products/%1/modifier-groups").arg(productId);
    const HttpResponse response = co_await ApiService::instance().client()->get(path);
    co_return readGroups(response);
  } catch (const HttpError& e) {
    // 403: the tenant has no add-ons; nothing worth a line.
    if (e.status() != 403) qCDebug(lcCatalogue).noquote() << "[ModifierService] Error fetching modifiers:" << e.what();
  } catch (const std::exception& e) {
    qCDebug(lcCatalogue).noquote() << "[ModifierService] Unexpected error:" << e.what();
  }
  // Reached only after a caught failure, since the try block returns on success.
  co_return {};
}

QList<ModifierGroup> ModifierService::readGroups(const HttpResponse& response) {
  if (!response.body) return {};
  QList<ModifierGroup> active;
  // Inactive groups are dropped, so only groups the server marks active remain, in the order they
  // were read.
  for (auto& group : RecordList::readFound<ModifierGroup>(*response.body, {"data"}))
    if (group.isActive) active.append(std::move(group));
  return active;
}
