#pragma once

#include <QString>

// How a stored user role reads on screen; an unknown role shows as stored.
QString roleLabel(const QString& role);
