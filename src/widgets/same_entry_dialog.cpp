/*
 * Asks, through the navigator's dialog, whether an edited form still describes the record from an
 * earlier uncertain save. It capitalises the noun for the title and buttons, builds a
 * ConfirmDialog, styles its confirm button as filled and awaits showDialog's result, which it
 * passes through unchanged. With no navigator it returns no answer at once.
 */
#include "widgets/same_entry_dialog.h"

#include <QPushButton>

#include "navigation/navigator.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "widgets/confirm_dialog.h"

[[nodiscard]] QCoro::Task<std::optional<bool>> askSameEntry(Navigator* nav, QString noun) {
  if (!nav) co_return std::nullopt;
  QString title = noun;
  // Only the first character is raised: "kas" gives the title "Kas yang Sama?" and the button "Kas
  // Lain".
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  const QString text =
      QStringLiteral(
          "Penyimpanan sebelumnya belum pasti; %1 itu mungkin sudah tercatat. Jika ini %1 yang sama "
          "(hanya diperbaiki), pilih \"Ya, Sama\" agar tidak tercatat dua kali. Pilih \"%2 Lain\" hanya "
          "bila ini %1 yang berbeda.")
          .arg(noun, title);
  auto* dialog = new ConfirmDialog(title + QStringLiteral(" yang Sama?"), text, title + QStringLiteral(" Lain"),
                                   QStringLiteral("Ya, Sama"));
  dialog->setObjectName(QStringLiteral("sameEntryDialog"));
  dialog->confirmButton()->setStyleSheet(AppStyles::dialogFilledButton(AppPalette::primary));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(dialog);
  const std::optional<bool> same = co_await std::move(asked);
  co_return same;
}
