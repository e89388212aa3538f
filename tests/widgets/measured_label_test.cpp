/*
 * Checks that MeasuredLabel reports the same sizeHint, minimumSizeHint and height-for-width as a
 * plain QLabel that is set up the same way. Each Case applies its setUp to both labels, and
 * expectAlike compares them. A fixed series of changes is then applied to both in turn, with a
 * comparison after each, so a measurement that fails to follow a later change shows up.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include <functional>

#include "theme/app_theme.h"
#include "widgets/measured_label.h"

namespace {

// The same set-up applied to a plain QLabel and to a MeasuredLabel: the two
// must measure alike, or pages would lay out differently.
struct Case {
  const char* name;
  QString text;
  // Takes a QLabel&, so one lambda configures both the reference and the MeasuredLabel.
  std::function<void(QLabel&)> setUp;
};

// Plain format stops markup from being parsed. The one case without it, "<b>Total</b>", relies on
// the default AutoText detecting rich text.
void plain(QLabel& l) { l.setTextFormat(Qt::PlainText); }

std::vector<Case> cases() {
  const QString longText = QStringLiteral("Nasi Goreng Spesial Telur Dadar dengan Kerupuk dan Acar Timun Segar");
  return {
      {"short plain", QStringLiteral("Rp20.000"), plain},
      {"invoice in a bold font", QStringLiteral("INV-20261216-0001"),
       [](QLabel& l) {
         plain(l);
         l.setFont(AppTheme::font(13, QFont::DemiBold));
       }},
      {"chip padding as margins", QStringLiteral("INV-1"),
       [](QLabel& l) {
         plain(l);
         l.setContentsMargins(12, 4, 12, 4);
       }},
      {"centred and right-aligned", QStringLiteral("Transaksi Berhasil!"),
       [](QLabel& l) {
         plain(l);
         l.setFont(AppTheme::font(22, QFont::Bold));
         l.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
       }},
      {"style sheet padding", QStringLiteral("Terkirim"),
       [](QLabel& l) {
         plain(l);
         // Padding set through a style sheet only takes effect once the label is polished, which
         // is why both labels are polished before measuring.
         l.setStyleSheet(QStringLiteral("background: #eee; border-radius: 8px; padding: 2px 8px;"));
       }},
      {"auto format that is rich", QStringLiteral("<b>Total</b>"), [](QLabel&) {}},
      {"a frame and an indent", QStringLiteral("Kembalian"),
       [](QLabel& l) {
         plain(l);
         l.setFrameShape(QFrame::Box);
         l.setIndent(6);
       }},
      {"empty", QString(), plain},
      {"wrapped", longText,
       [](QLabel& l) {
         plain(l);
         l.setWordWrap(true);
       }},
      {"wrapped rich paragraph", QStringLiteral("<div style=\"line-height:150%;\">") + longText + QStringLiteral("</div>"),
       [](QLabel& l) {
         l.setTextFormat(Qt::RichText);
         l.setWordWrap(true);
         // The rich paragraph case sets a line height and a small minimum width, so word wrapping
         // and minimumSizeHint are both in play.
         l.setMinimumWidth(40);
       }},
  };
}

void expectAlike(const QLabel& reference, const MeasuredLabel& measured, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(measured.sizeHint(), reference.sizeHint());
  EXPECT_EQ(measured.minimumSizeHint(), reference.minimumSizeHint());
  EXPECT_EQ(measured.hasHeightForWidth(), reference.hasHeightForWidth());
  if (reference.hasHeightForWidth()) {
    // The widths 180 and 60 come back after larger ones, so an answer left over from an earlier
    // width would be caught. 999 is wider than any of the texts.
    for (int width : {60, 180, 420, 180, 60, 999})
      EXPECT_EQ(measured.heightForWidth(width), reference.heightForWidth(width)) << width;
  }
}

}  // namespace

TEST(MeasuredLabel, MeasuresEveryKindOfLabelAsQLabelDoesAndFollowsItsChanges) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    QLabel reference(c.text);
    MeasuredLabel measured(c.text);
    c.setUp(reference);
    c.setUp(measured);
    // Polishing applies the style and any style sheet before the first measurement, so neither
    // label is measured unstyled.
    reference.ensurePolished();
    measured.ensurePolished();
    expectAlike(reference, measured, "as made");

    // Each change a screen makes after the first measurement.
    const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> changes = {
        {"new text", [](QLabel& l) { l.setText(l.text() + QStringLiteral(" Rp1.250.000")); }},
        {"new font", [](QLabel& l) { l.setFont(AppTheme::font(17, QFont::Bold)); }},
        {"new margins", [](QLabel& l) { l.setContentsMargins(3, 1, 5, 2); }},
        {"new alignment", [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"a margin", [](QLabel& l) { l.setMargin(4); }},
        {"a minimum width", [](QLabel& l) { l.setMinimumWidth(250); }},
        {"back to a short text", [](QLabel& l) { l.setText(QStringLiteral("Rp5")); }},
    };
    // The changes accumulate: each one starts from the state the last one left, for example the
    // 17-point bold font stays for every later step.
    for (const auto& [what, change] : changes) {
      change(reference);
      change(measured);
      expectAlike(reference, measured, what);
    }
  }
}
