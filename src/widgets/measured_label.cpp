#include "widgets/measured_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>

MeasuredLabel::Key MeasuredLabel::currentKey() const {
  return Key{text(), static_cast<int>(alignment()), margin(), indent(), minimumWidth(), textFormat(), wordWrap()};
}

void MeasuredLabel::forgetIfChanged() const {
  Key now = currentKey();
  if (haveKey_ && now == key_) return;
  key_ = std::move(now);
  haveKey_ = true;
  oneLine_ = QSize();
  heights_.fill(HeightAt{});
}

bool MeasuredLabel::measuresOneLine() const {
  // Qt::AutoText counts as rich when the text looks like markup.
  const bool plain = textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
  return plain && !wordWrap() && !text().isEmpty() && margin() == 0 && indent() < 0 && frameWidth() == 0 && !buddy() &&
         pixmap().isNull() && !movie();
}

QSize MeasuredLabel::sizeHint() const {
  if (!measuresOneLine()) return QLabel::sizeHint();
  forgetIfChanged();
  if (!oneLine_.isValid()) {
    // As QLabel measures: centring is left out so that halving cannot round,
    // and one line's box does not depend on the width offered.
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QMargins m = contentsMargins();
    const QRect box = fontMetrics().boundingRect(0, 0, 2000 - m.left() - m.right(), 2000, flags, text());
    oneLine_ = box.size() + QSize(m.left() + m.right(), m.top() + m.bottom());
  }
  return oneLine_.expandedTo(minimumSize());
}

QSize MeasuredLabel::minimumSizeHint() const {
  // One line is as narrow and as tall as it is long.
  return measuresOneLine() ? sizeHint() : QLabel::minimumSizeHint();
}

int MeasuredLabel::heightForWidth(int width) const {
  if (!wordWrap() || !pixmap().isNull() || movie()) return QLabel::heightForWidth(width);
  forgetIfChanged();
  for (const HeightAt& known : heights_) {
    if (known.width == width) return known.height;
  }
  const int height = QLabel::heightForWidth(width);
  heights_[nextHeight_] = HeightAt{width, height};
  nextHeight_ = (nextHeight_ + 1) % heights_.size();
  return height;
}

void MeasuredLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange: haveKey_ = false; break;
    default: break;
  }
  QLabel::changeEvent(event);
}
