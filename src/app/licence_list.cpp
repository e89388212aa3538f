/*
 * A process-wide registry: add queues a package with its reader, and entries runs the readers not
 * yet run and keeps their texts.
 */
#include "app/licence_list.h"

LicenceList& LicenceList::instance() {
  static LicenceList registry;
  return registry;
}

void LicenceList::add(const QString& package, std::function<QString()> readText) {
  pending_.append({package, std::move(readText)});
}

QList<LicenceList::Entry> LicenceList::entries() {
  // An empty reader gives an empty text.
  for (auto& p : pending_) collected_.append({p.package, p.readText ? p.readText() : QString()});
  pending_.clear();
  return collected_;
}
