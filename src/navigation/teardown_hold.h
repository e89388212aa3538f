#pragma once

#include <QPointer>

class Navigator;

// Keeps the pages closed on a navigator from being taken apart until
// released: for a change of screen whose next state follows in a moment.
// Destroying a large page costs as much as building the next one, and done
// in between it competes with the work that brings that state (reading the
// answer, building the dialog); after the release it runs once the new state
// has been painted.
class TeardownHold {
 public:
  explicit TeardownHold(Navigator* navigator);
  ~TeardownHold();
  TeardownHold(const TeardownHold&) = delete;
  TeardownHold& operator=(const TeardownHold&) = delete;

  void release();

 private:
  QPointer<Navigator> navigator_;
};
