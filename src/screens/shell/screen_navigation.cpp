#include "screens/shell/screen_navigation.h"

#include "navigation/navigator_key.h"
#include "screens/shell/routes.h"

Navigator* navigatorFor(const QWidget* from) {
  Navigator* nav = from ? Navigator::of(from) : nullptr;
  return nav ? nav : navigatorKey().currentState();
}

void returnToSignIn(const QWidget* from) {
  if (Navigator* nav = navigatorFor(from)) nav->clearAndPushRoute(Routes::loginScreen());
}
