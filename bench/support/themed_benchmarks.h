#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "theme/app_theme.h"

namespace bench {

// Runs the registered benchmarks under an application styled as the
// program's, so a screen is measured with the fonts and style sheet it ships.
inline int runThemedBenchmarks(int argc, char** argv) {
  QApplication app(argc, argv);
  AppTheme::loadFonts();
  AppTheme::light().apply(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
