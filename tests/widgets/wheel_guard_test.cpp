#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "widgets/drop_down_field.h"

namespace {

struct WheelKind {
  const char* name;
  std::function<QWidget*()> make;
  std::function<QVariant(QWidget*)> value;
};

QComboBox* filled(QComboBox* box) {
  box->addItems({QStringLiteral("Cuci Kering — Rp7.000 / kg"), QStringLiteral("Cuci Setrika — Rp9.000 / kg"),
                 QStringLiteral("Sepatu — Rp30.000 / pasang")});
  box->setCurrentIndex(1);
  return box;
}

QVariant comboValue(QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }

const WheelKind kWheelKinds[] = {
    {"drop-down field", [] { return filled(new DropDownField(QStringLiteral("Layanan"))); }, comboValue},
    {"plain drop-down", [] { return filled(new QComboBox); }, comboValue},
    {"editable drop-down",
     [] {
       auto* box = filled(new QComboBox);
       box->setEditable(true);
       return box;
     },
     comboValue},
    {"spin box",
     [] {
       auto* spin = new QSpinBox;
       spin->setValue(50);
       return spin;
     },
     [](QWidget* w) { return QVariant(static_cast<QSpinBox*>(w)->value()); }},
    {"decimal spin box",
     [] {
       auto* spin = new QDoubleSpinBox;
       spin->setValue(3.5);
       return spin;
     },
     [](QWidget* w) { return QVariant(static_cast<QDoubleSpinBox*>(w)->value()); }},
    {"date field", [] { return new QDateEdit(QDate(2026, 12, 17)); },
     [](QWidget* w) { return QVariant(static_cast<QDateEdit*>(w)->date()); }},
};

// A form taller than its window, with the control near the top.
struct Form {
  explicit Form(QWidget* control) : control(control) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    other = new QLineEdit;
    other->setAccessibleName(QStringLiteral("Deskripsi"));
    column->addWidget(other);
    column->addSpacing(40);
    column->addWidget(control);
    column->addSpacing(2000);
    scroll.setWidget(page);
    scroll.setWidgetResizable(true);
    scroll.resize(360, 300);
    scroll.show();
  }
  int scrolled() const { return scroll.verticalScrollBar()->value(); }

  QScrollArea scroll;
  QLineEdit* other;
  QWidget* control;
};

// One notch down, as a mouse sends it: Qt hands only such events on to the
// parents, and gives focus from the wheel only for them.
void wheelDownOver(QWidget* target) {
  const QPointF local = target->rect().center();
  QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
}

}  // namespace

// Scrolling a form past a choice never changes it: only a drop-down or spin
// box that has focus turns with the wheel, and the wheel does not give focus.
TEST(WheelGuard, TheWheelTurnsOnlyAFocusedControlAndOtherwiseScrollsThePage) {
  for (const WheelKind& kind : kWheelKinds) {
    for (const bool focused : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (focused ? ", focused" : ", not focused"));
      Form form(kind.make());
      form.scroll.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form.scroll));
      // As a cashier types the description, then scrolls on past the choice.
      (focused ? form.control : static_cast<QWidget*>(form.other))->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.control->hasFocus() == focused; }));
      const QVariant before = kind.value(form.control);

      wheelDownOver(form.control);

      if (focused) {
        EXPECT_NE(kind.value(form.control), before);
        EXPECT_EQ(form.scrolled(), 0);
      } else {
        EXPECT_EQ(kind.value(form.control), before);
        EXPECT_GT(form.scrolled(), 0) << "the page scrolls instead";
        EXPECT_FALSE(form.control->hasFocus());
      }
    }
  }
}
