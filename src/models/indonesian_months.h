#pragma once

#include <QString>

// Indonesian month names, January = 1. A month outside 1..12 gives "".
QString indonesianMonthAbbreviation(int month);  // "Jan" ... "Agt" ... "Des"
QString indonesianMonthName(int month);          // "Januari" ... "Desember"
