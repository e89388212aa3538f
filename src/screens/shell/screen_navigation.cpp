#include "screens/shell/screen_navigation.h"

#include "app/navigator_key.h"
#include "app/routes.h"

Navigator* navigatorFor(const QWidget* from) {
  Navigator* nav = from ? Navigator::of(from) : nullptr;
  return nav ? nav : navigatorKey().currentState();
}

void returnToSignIn(const QWidget* from) {
  if (Navigator* nav = navigatorFor(from)) nav->clearAndPushRoute(Routes::loginScreen());
}
