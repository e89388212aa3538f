#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

#include <array>

// A QLabel that lays its text out fewer times. Qt measures a one-line label
// three times over each time its text changes (for the size hint and both
// bounds of the minimum), and a wrapped one again for every width a layout
// asks about; each pass shapes the whole text. Pages with many labels, and a
// dialog that gets its texts just before it opens, spend most of their layout
// time there.
//
// - Plain one-line text: the size hint is measured once, the way QLabel
//   measures it, and kept until the text, font, alignment or margins change.
// - Wrapped text: the height for each of the last few widths is kept.
// A one-line label with a frame, an indent, a margin or a mnemonic, and any
// picture, is measured by QLabel as it is.
class MeasuredLabel : public QLabel {
 public:
  explicit MeasuredLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  explicit MeasuredLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // What a measurement depends on besides the font and the margins, whose
  // changes arrive as events.
  struct Key {
    QString text;
    int alignment = 0;
    int margin = 0;
    int indent = -1;
    int minimumWidth = 0;
    Qt::TextFormat format = Qt::AutoText;
    bool wrap = false;
    bool operator==(const Key&) const = default;
  };
  Key currentKey() const;
  bool measuresOneLine() const;
  void forgetIfChanged() const;

  mutable Key key_;
  mutable bool haveKey_ = false;
  mutable QSize oneLine_;
  struct HeightAt {
    int width = -1;
    int height = 0;
  };
  mutable std::array<HeightAt, 4> heights_{};
  mutable std::size_t nextHeight_ = 0;
};
