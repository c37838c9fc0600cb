// The yardstick for tick precision and for the click's latency: a plain Qt window whose one
// button, a native window like the game's target, jumps when clicked and at every tick of a
// precise Qt timer (none when INTERVAL_MS is 0), and nothing else.
// Usage: baseline_timer_qt INTERVAL_MS LEFT TOP
#include <QApplication>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: baseline_timer_qt INTERVAL_MS LEFT TOP\n");
    return 2;
  }
  const int interval_ms = std::atoi(argv[1]);
  QApplication app(argc, argv);
  QWidget window;
  window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 120, 120);
  QPushButton jumper(&window);
  jumper.setAttribute(Qt::WA_NativeWindow);
  jumper.setGeometry(0, 0, 24, 23);

  const auto jump = [&jumper] {
    auto* random = QRandomGenerator::global();
    jumper.move(random->bounded(96), random->bounded(97));
  };
  QObject::connect(&jumper, &QPushButton::clicked, jump);
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, jump);
  window.show();
  if (interval_ms > 0) timer.start(interval_ms);
  return QApplication::exec();
}
