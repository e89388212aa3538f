/*
 * Holds a navigator's teardown from construction until release or destruction; std::exchange
 * clears the pointer, so releasing more than once does nothing more.
 */
#include "app/teardown_hold.h"

#include <utility>

#include "app/navigator.h"

TeardownHold::TeardownHold(Navigator* navigator) : navigator_(navigator) {
  if (navigator) navigator->holdTeardown();
}

TeardownHold::~TeardownHold() { release(); }

void TeardownHold::release() {
  if (Navigator* navigator = std::exchange(navigator_, nullptr)) navigator->releaseTeardown();
}
