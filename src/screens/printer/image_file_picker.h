#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Asks the user for one image file; nothing when the user cancels. Screens
// take one of these so that tests can answer in place of the dialog.
using ImageFilePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget* parent)>;

// The platform's open-file dialog for one picture (common image formats),
// opened without a nested event loop.
[[nodiscard]] QCoro::Task<std::optional<QString>> pickImageFileWithDialog(QWidget* parent);
