/*
 * Exercises the app's custom controls by rendering them or reading their getters: the logo's
 * fallback drawing, the input's colour rules and restyle counter, the password eye button, and the
 * shimmer placeholder's boxes and animation. Pixel checks sample a grab of the widget through
 * centreColour. Tests that depend on focus run inside FocusWindow, which waits until its window is
 * active so that setFocus on a child takes effect. The colour test deletes each CustomInput before
 * making the next, so the window only ever holds one input beside the other line edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_logo.h"
#include "widgets/custom_input.h"
#include "widgets/product_card_shimmer.h"
#include "widgets/shimmer_loading.h"

namespace {

// Renders the widget offscreen and samples the middle pixel; integer halving picks x 38 for a
// width of 76.
QColor centreColour(QWidget& w) {
  const QImage image = w.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Gives each test its own shown 400×300 window with a vertical layout. Without the wait for
// activation, setFocus on a child would not take, and the focus expectations would fail.
class FocusWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    new QVBoxLayout(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget window;
};

}  // namespace

// The first logo uses its default image and the second a resource path that does not exist. Both
// must end up the same size, so falling back does not shift a layout.
TEST(AppLogo, AMissingImageDrawsTheGradientSquareAtTheSameSize) {
  AppLogo withImage(76, 22, {});
  AppLogo missing(76, 22, {}, nullptr, ":/assets/icons/does_not_exist.png");
  EXPECT_FALSE(withImage.usesFallback());
  EXPECT_TRUE(missing.usesFallback());
  EXPECT_EQ(missing.size(), withImage.size());
  // The fallback's top-left inside the corner is primary, its bottom-right primary dark.
  const QImage image = missing.grab().toImage();
  // Samples at one sixth and five sixths of each side, moved 4 pixels inward to stay inside the
  // rounded corner; for an image 76 wide that is x 16 and x 59.
  const QColor nearTopLeft = image.pixelColor(image.width() / 6 + 4, image.height() / 6 + 4);
  const QColor nearBottomRight = image.pixelColor(image.width() * 5 / 6 - 4, image.height() * 5 / 6 - 4);
  // Compares one channel rather than exact colours, so the check holds wherever along the gradient
  // the samples fall.
  EXPECT_GT(nearTopLeft.red(), nearBottomRight.red());
  // The storefront in the middle is white.
  EXPECT_EQ(centreColour(missing).rgb() | 0xFF000000u, QColor(Qt::white).rgb()) << "the door of the storefront";
}

// With two shadows the widget grows beyond the requested 104 to make room for them, while logoSize
// still reports the square alone.
TEST(AppLogo, ShadowsWidenTheWidgetButNotTheSquare) {
  AppLogo logo(104, 28, {{QColor::fromRgba(0x266366F1u), {0, 16}, 36}, {QColor::fromRgba(0x14000000u), {0, 4}, 10}});
  EXPECT_EQ(logo.logoSize(), 104);
  EXPECT_GT(logo.width(), 104);
}

// Error decides the label, icon and outline colours ahead of focus. Focus alone decides the fill
// (white or page) and the outline width (1.6 or 1.0).
TEST_F(FocusWindow, CustomInputColoursFollowErrorThenFocus) {
  struct Case {
    const char* name;
    bool error;
    bool focus;
    QColor label, icon, fill, outline;
    double width;
  };
  using namespace AppPalette;
  const Case cases[] = {
      {"error and focus", true, true, dangerDark, danger, white, danger, 1.6},
      {"error, no focus", true, false, dangerDark, danger, page, danger, 1.0},
      {"focus, no error", false, true, primary, primary, white, primary, 1.6},
      {"neither", false, false, inkSoft, faint, page, border, 1.0},
  };
  // The second focus target. Giving it focus is how the unfocused cases take focus away from the
  // input.
  auto* other = new QLineEdit(&window);
  window.layout()->addWidget(other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* input = new CustomInput({"Email", "nama@toko.id", "mail", false, CustomInput::Keyboard::Email}, &window);
    window.layout()->addWidget(input);
    input->show();
    if (c.error) input->setErrorText(QString("Email wajib diisi"));
    if (c.focus) {
      input->lineEdit()->setFocus();
    } else {
      other->setFocus();
    }
    // Focus changes arrive as events, so they are processed before hasFieldFocus and the colour
    // getters are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(input->hasFieldFocus(), c.focus);
    EXPECT_EQ(input->labelColour(), c.label);
    EXPECT_EQ(input->iconColour(), c.icon);
    EXPECT_EQ(input->fillColour(), c.fill);
    EXPECT_EQ(input->outlineColour(), c.outline);
    EXPECT_DOUBLE_EQ(input->outlineWidth(), c.width);
    // Deleting the input after each case means the next case starts from a fresh widget, not one
    // left in error or focus state.
    delete input;
  }
}

TEST_F(FocusWindow, CustomInputRedrawsOnlyWhenTheFocusFlagChanges) {
  auto* input = new CustomInput({"Email", "", "mail", false, CustomInput::Keyboard::Email}, &window);
  window.layout()->addWidget(input);
  input->lineEdit()->setFocus();
  QCoreApplication::processEvents();
  // This is the baseline after the first focus-in. The second FocusIn is sent straight to the line
  // edit, so any rise in restyleCount would be a restyle made without the focus flag changing.
  const int afterFocus = input->restyleCount();
  // A second focus-in (for example the window regaining activation) changes nothing.
  QFocusEvent again(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(input->lineEdit(), &again);
  EXPECT_EQ(input->restyleCount(), afterFocus);
}

TEST(CustomInput, PasswordStartsHiddenAndTheEyeSwitchesIt) {
  CustomInput input({"Password", "Masukkan password", "lock", true, CustomInput::Keyboard::Text});
  ASSERT_NE(input.eyeButton(), nullptr);
  EXPECT_TRUE(input.isObscured());
  EXPECT_EQ(input.lineEdit()->echoMode(), QLineEdit::Password);
  // The closed-eye icon is kept so that the later comparison proves the icon changes, not only the
  // echo mode.
  const QImage hiddenIcon = input.eyeButton()->icon().pixmap(20, 20).toImage();
  input.eyeButton()->click();
  EXPECT_FALSE(input.isObscured());
  EXPECT_EQ(input.lineEdit()->echoMode(), QLineEdit::Normal);
  EXPECT_NE(input.eyeButton()->icon().pixmap(20, 20).toImage(), hiddenIcon);
  input.eyeButton()->click();
  EXPECT_TRUE(input.isObscured());

  // A field made with the obscure flag false has no eye button at all.
  CustomInput plain({"Email", "", "mail", false, CustomInput::Keyboard::Email});
  EXPECT_EQ(plain.eyeButton(), nullptr);
}

TEST(ShimmerLoading, AnUnboundedBoxFillsTheCardAndTheSweepMoves) {
  ProductCardShimmer card;
  card.resize(180, 220);
  card.show();
  QCoreApplication::processEvents();
  // The image block across the card inside its outline, then the three bars.
  const QList<QRect> boxes = card.boxes();
  ASSERT_EQ(boxes.size(), 4);
  // For a 180×220 card the image block is inset by 1 pixel on each side: 180 - 2 gives 178 wide,
  // starting at (1, 1), and 120 tall.
  EXPECT_EQ(boxes[0], QRect(1, 1, 178, 120));
  const QList<QSize> bars = {boxes[1].size(), boxes[2].size(), boxes[3].size()};
  EXPECT_EQ(bars, (QList<QSize>{{100, 14}, {60, 12}, {80, 16}}));
  // The first bar sits at x 11 and y 131, which is 10 pixels below the image block's last row (1 +
  // 120 = 121).
  EXPECT_EQ(boxes[1].topLeft(), QPoint(11, 131));
  // QRect::bottom is top + height - 1, so bottom() + 1 is the first row below a box. With the
  // first bar at 131 and 14 tall, the second starts at 145 + 6 = 151.
  EXPECT_EQ(boxes[2].top(), boxes[1].bottom() + 1 + 6);
  EXPECT_EQ(boxes[3].top(), boxes[2].bottom() + 1 + 8);
  EXPECT_TRUE(card.findChildren<QWidget*>().isEmpty()) << "the card draws its boxes itself";

  const double before = card.sweep();
  // Waits up to 2000 ms for the animation to move the sweep value, which must stay within -1.0 to
  // 2.0.
  EXPECT_TRUE(QTest::qWaitFor([&] { return card.sweep() != before; }, 2000)) << "the sweep moves";
  EXPECT_GE(card.sweep(), -1.0);
  EXPECT_LE(card.sweep(), 2.0);

  // A box of its own with no width fills its parent's width.
  QWidget parent;
  auto* column = new QVBoxLayout(&parent);
  column->setContentsMargins(0, 0, 0, 0);
  // A width of 0 fixes no width, so with zero margins the box takes the parent's full 240 while
  // keeping its height of 40.
  auto* box = new ShimmerLoading(0, 40, 8, &parent);
  column->addWidget(box);
  parent.resize(240, 100);
  parent.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(box->size(), QSize(240, 40));
  const double own = box->sweep();
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->sweep() != own; }, 2000));
}
