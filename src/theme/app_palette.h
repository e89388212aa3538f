#pragma once

#include <QColor>
#include <QString>

// The fixed colours every screen draws with, by role. Screens use these
// directly for their own cards, badges and texts; nothing else defines colours.
namespace AppPalette {

inline const QColor primary = QColor::fromRgba(0xFF6366F1u);
inline const QColor primaryDark = QColor::fromRgba(0xFF4F46E5u);
// A filled button under the pointer, between primary and primaryDark.
inline const QColor primaryHover = QColor::fromRgba(0xFF5A5DE9u);
inline const QColor primaryDeep = QColor::fromRgba(0xFF4338CAu);
inline const QColor primaryTint = QColor::fromRgba(0xFFEEF2FFu);
inline const QColor primaryLine = QColor::fromRgba(0xFFC7D2FEu);
// The light end of the indigo gradient behind the store profile's header.
inline const QColor primaryLight = QColor::fromRgba(0xFF818CF8u);
inline const QColor ink = QColor::fromRgba(0xFF0F172Au);
inline const QColor inkSoft = QColor::fromRgba(0xFF334155u);
inline const QColor slate = QColor::fromRgba(0xFF475569u);
inline const QColor muted = QColor::fromRgba(0xFF64748Bu);
inline const QColor faint = QColor::fromRgba(0xFF94A3B8u);
inline const QColor lineStrong = QColor::fromRgba(0xFFCBD5E1u);
inline const QColor border = QColor::fromRgba(0xFFE2E8F0u);
inline const QColor softSurface = QColor::fromRgba(0xFFF1F5F9u);
inline const QColor page = QColor::fromRgba(0xFFF8FAFCu);
inline const QColor white = QColor::fromRgba(0xFFFFFFFFu);
inline const QColor danger = QColor::fromRgba(0xFFEF4444u);
inline const QColor dangerDark = QColor::fromRgba(0xFFDC2626u);
inline const QColor dangerDeep = QColor::fromRgba(0xFFB91C1Cu);
inline const QColor dangerTint = QColor::fromRgba(0xFFFEF2F2u);
inline const QColor dangerSoft = QColor::fromRgba(0xFFFEE2E2u);
inline const QColor dangerLine = QColor::fromRgba(0xFFFECACAu);
inline const QColor success = QColor::fromRgba(0xFF22C55Eu);
inline const QColor successDark = QColor::fromRgba(0xFF16A34Au);
inline const QColor successDeep = QColor::fromRgba(0xFF166534u);
inline const QColor successTint = QColor::fromRgba(0xFFDCFCE7u);
inline const QColor emerald = QColor::fromRgba(0xFF10B981u);
inline const QColor warning = QColor::fromRgba(0xFFF59E0Bu);
inline const QColor warningText = QColor::fromRgba(0xFF92400Eu);
inline const QColor warningTint = QColor::fromRgba(0xFFFEF3C7u);
inline const QColor warningLine = QColor::fromRgba(0xFFFDE68Au);
// A bronze membership.
inline const QColor bronze = QColor::fromRgba(0xFFB45309u);
// A refunded sale.
inline const QColor orange = QColor::fromRgba(0xFFF97316u);
inline const QColor info = QColor::fromRgba(0xFF1D4ED8u);
inline const QColor infoText = QColor::fromRgba(0xFF1E3A8Au);
inline const QColor infoTint = QColor::fromRgba(0xFFEFF6FFu);
inline const QColor infoLine = QColor::fromRgba(0xFFBFDBFEu);
inline const QColor violet = QColor::fromRgba(0xFF8B5CF6u);
// E-wallet payments.
inline const QColor sky = QColor::fromRgba(0xFF0EA5E9u);
// Thermal paper, behind receipt previews.
inline const QColor paper = QColor::fromRgba(0xFFFFFDF7u);

// A palette colour at the given opacity (0 to 1), as in "primary at 35 %".
inline QColor withOpacity(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

// The colour as a style-sheet value ("rgba(r, g, b, a)").
inline QString css(const QColor& colour) {
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

}  // namespace AppPalette
