/*
 * Turns the three known role codes into display names; any other string, empty included, comes
 * back unchanged.
 */
#include "screens/shell/role_label.h"

QString roleLabel(const QString& role) {
  if (role == QLatin1String("super_admin")) return QStringLiteral("Super Admin");
  if (role == QLatin1String("admin_outlet")) return QStringLiteral("Admin Outlet");
  if (role == QLatin1String("cashier")) return QStringLiteral("Kasir");
  return role;
}
