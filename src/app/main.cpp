#include <QApplication>
#include <QCoroTask>
#include <QMainWindow>

#include "services/api_service.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Kaveron");
  QCoreApplication::setApplicationName("KaveronPOS");
  QMainWindow window;
  window.setWindowTitle("Kaveron POS");
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
