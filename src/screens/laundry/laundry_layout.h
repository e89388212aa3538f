#pragma once

class QWidget;

// The laundry pages' one column: cards, and the controls of the bars above
// them, at most this wide and centred.
constexpr int kLaundryColumnWidth = 860;

// Lays `bar` out as a full-width band whose controls stand in a centred
// column as wide as the cards below; the caller fills the returned column.
QWidget* laundryBarColumn(QWidget* bar);
