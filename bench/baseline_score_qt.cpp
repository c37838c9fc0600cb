// The yardstick for the game's idle cost a tick: a plain Qt window doing what the game shows
// at a miss, at every tick of a precise Qt timer: its line edit's number goes down by three
// and its button jumps, both native windows like the game's score box and target.
// Usage: baseline_score_qt INTERVAL_MS LEFT TOP
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: baseline_score_qt INTERVAL_MS LEFT TOP\n");
    return 2;
  }
  const int interval_ms = std::atoi(argv[1]);
  QApplication app(argc, argv);
  QWidget window;
  window.setGeometry(std::atoi(argv[2]), std::atoi(argv[3]), 260, 260);
  // Made before the button, so the button lies above it, as the game's target above its box.
  QLineEdit score("0", &window);
  score.setAttribute(Qt::WA_NativeWindow);
  score.setFocusPolicy(Qt::NoFocus);  // the game's box has no focus while it idles: no caret
  score.setGeometry(150, 0, 80, score.sizeHint().height());
  QPushButton jumper(&window);
  jumper.setAttribute(Qt::WA_NativeWindow);
  jumper.setGeometry(0, 40, 24, 23);

  int points = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    points -= 3;
    score.setText(QString::number(points));
    auto* random = QRandomGenerator::global();
    jumper.move(random->bounded(236), 40 + random->bounded(197));
  });
  window.show();
  if (interval_ms > 0) timer.start(interval_ms);
  return QApplication::exec();
}
