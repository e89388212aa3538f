// The floor of the start-up and memory figures: a bare Qt Widgets program
// built in the same tree that shows one window of the program's size and
// waits, as the program does once its first window is up.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
