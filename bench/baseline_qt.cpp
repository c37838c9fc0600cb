// The yardstick for the game's start-up and memory: a plain Qt Widgets window with the same
// five controls at the same places, built in code, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Form1");

  auto* image_area = new QLabel(&window);
  image_area->setGeometry(-32, 0, 690, 544);
  auto* edit = new QLineEdit("0", &window);
  edit->setGeometry(504, 0, 80, edit->sizeHint().height());
  auto* target = new QPushButton("Button1", &window);
  target->setGeometry(512, 504, 24, 23);
  auto* start = new QPushButton("Button2", &window);
  start->setGeometry(584, 0, 75, 25);
  auto* label = new QLabel("Интервал: ", &window);
  label->move(504, 24);

  window.resize(139, 353);
  window.move(301, 160);
  window.show();
  return QApplication::exec();
}
