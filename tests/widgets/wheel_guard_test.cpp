#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

#include "widgets/drop_down_field.h"

namespace {

struct Kind {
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

const Kind kKinds[] = {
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
    column->addSpacing(80);
    column->addWidget(control);
    column->addSpacing(2000);
    scroll.setWidget(page);
    scroll.setWidgetResizable(true);
    scroll.resize(360, 300);
    scroll.show();
  }
  int scrolled() const { return scroll.verticalScrollBar()->value(); }

  QScrollArea scroll;
  QWidget* control;
};

// One notch down, as a mouse sends it: Qt hands only such events on to the
// parents, and gives focus from the wheel only for them.
void wheelDownOver(QWidget* target) {
  QWidget* window = target->window();
  const QPointF local = target->mapTo(window, target->rect().center());
  QWindowSystemInterface::handleWheelEvent<QWindowSystemInterface::SynchronousDelivery>(
      window->windowHandle(), local, window->mapToGlobal(local), QPoint(), QPoint(0, -120));
  QCoreApplication::processEvents();
}

}  // namespace

// Scrolling a form past a choice never changes it: only a drop-down or spin
// box that has focus turns with the wheel, and the wheel does not give focus.
TEST(WheelGuard, TheWheelTurnsOnlyAFocusedControlAndOtherwiseScrollsThePage) {
  for (const Kind& kind : kKinds) {
    for (const bool focused : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (focused ? ", focused" : ", not focused"));
      Form form(kind.make());
      form.scroll.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form.scroll));
      if (focused) {
        form.control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.control->hasFocus(); }));
      }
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
