#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ShellTabScreen;

// One tab of the shell: what it is called and shows, the menu permissions of
// which any one lets it show (none: always shown), and how its screen is made.
struct ShellTab {
  QString id;
  QStringList menuKeys;
  QString label;
  QString icon;
  bool showClaimBadge = false;
  // Builds a work tab's screen. Null for the settings tab, which talks back to
  // the shell and so is built by the shell itself.
  ShellTabScreen* (*create)() = nullptr;
};

// Every tab of the shell in bar order, whether it shows or not. The controller,
// the rail, the bottom bar and the shell all read this one list: a new tab is
// one more row here.
const QList<ShellTab>& shellTabs();
