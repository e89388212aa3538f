/*
 * Opens a window-modal dialog limited to local files and one existing image, awaits its finished
 * signal instead of running exec(), and yields the first selected path only if the user accepted.
 */
#include "screens/printer/image_file_picker.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

[[nodiscard]] QCoro::Task<std::optional<QString>> pickImageFileWithDialog(QWidget* parent) {
  QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Pilih Logo"), QString(),
                                                 QStringLiteral("Gambar (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setSupportedSchemes({QStringLiteral("file")});
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
  QCoro::Task<int> finished = qCoro(dialog.data(), &QDialog::finished);
  const int result = co_await std::move(finished);
  // If the dialog was destroyed while waiting, for example along with its parent, nothing is
  // returned and the dialog is not touched.
  if (!dialog) co_return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  dialog->deleteLater();
  if (result != QDialog::Accepted || files.isEmpty()) co_return std::nullopt;
  co_return files.first();
}
