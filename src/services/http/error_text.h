#pragma once

#include <QString>

#include <exception>

// The text form of a failure that screens put after their own words ("Gagal
// memuat data: ..."): the HTTP client's summary for its errors, else the
// exception's message. Never a token or a whole body.
QString errorText(const std::exception& error);
QString errorText(std::exception_ptr error);
