/*
 * Builds and shows the game for one test, returning once its window is exposed.
 */
#include "qt_game.h"

#include <gtest/gtest.h>

#include <QTest>

#include "program_resources.h"
#include "support/game_start.h"
#include "unit1.h"

QtGame::QtGame() {
  app = std::make_unique<tk::TApplication>(TestQtBackend(), ProgramResources());
  StartGame(*app);
  window = dynamic_cast<tk::QtFormPeer*>(Form1->Peer());
  Form1->Show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
}

QtGame::~QtGame() {
  app.reset();
  // Cleared last, since the global would otherwise outlive this game's form.
  Form1 = nullptr;
}

QLineEdit* QtGame::Box() const { return qobject_cast<QLineEdit*>(window->NativeOf(*Form1->Edit1)); }
