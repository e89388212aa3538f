/*
 * Pairs the navigator's holdTeardown() with at most one releaseTeardown(). Exchanging the pointer
 * for null makes a later release or the destructor do nothing.
 */
#include "navigation/teardown_hold.h"

#include <utility>

#include "navigation/navigator.h"

TeardownHold::TeardownHold(Navigator* navigator) : navigator_(navigator) {
  if (navigator) navigator->holdTeardown();
}

TeardownHold::~TeardownHold() { release(); }

void TeardownHold::release() {
  if (Navigator* navigator = std::exchange(navigator_, nullptr)) navigator->releaseTeardown();
}
