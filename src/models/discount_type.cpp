/*
 * Gives each DiscountType its text label; a value outside the enum's two cases gets the nominal
 * label.
 */
#include "models/discount_type.h"

QString toString(DiscountType type) {
  switch (type) {
    case DiscountType::percent: return QStringLiteral("DiscountType.percent");
    case DiscountType::nominal: return QStringLiteral("DiscountType.nominal");
  }
  return QStringLiteral("DiscountType.nominal");
}
