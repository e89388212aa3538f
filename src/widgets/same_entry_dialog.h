#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class Navigator;

// After a save whose outcome is uncertain and a change of the form since,
// asks whether the form still describes that same record (`noun`, such as
// "kas" or "order"): true for the same one (its key is kept, so it cannot be
// recorded twice), false for another one (recorded on its own, beside the
// earlier one should that stand), none when the dialog was dismissed (send
// nothing). The dialog's object name is "sameEntryDialog".
[[nodiscard]] QCoro::Task<std::optional<bool>> askSameEntry(Navigator* nav, QString noun);
