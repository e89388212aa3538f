#pragma once

#include <QString>

// How a line discount's value is meant: a percentage or an amount in rupiah.
enum class DiscountType { percent, nominal };

// "DiscountType.percent" or "DiscountType.nominal".
QString toString(DiscountType type);
