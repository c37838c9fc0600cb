/*
 * Runs whole programs through RunApplication on a backend that either keeps its event loop inside
 * the entry or lets it run on afterwards. In the first case the program is destroyed before the
 * call returns; in the second it stays alive and the test drives it from outside. A flag shared
 * with the backend tells which happened, since the backend itself may be gone by then.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "support/logging_form.h"
#include "toolkit/backends/headless/headless_backend.h"
#include "toolkit/core/run_application.h"

namespace {

// A headless backend that says where its loop runs, and marks when it is destroyed (a kept
// one goes only when the next kept one replaces it, or at the test program's end).
class EntryBackend : public tk::HeadlessBackend {
 public:
  explicit EntryBackend(bool loop_after_entry)
      : loop_after_entry_(loop_after_entry), destroyed_(std::make_shared<bool>(false)) {}
  // Writes through the shared flag, which the test's own pointer keeps alive after the backend is
  // gone.
  ~EntryBackend() override { *destroyed_ = true; }
  bool RunsLoopAfterEntry() const override { return loop_after_entry_; }
  std::shared_ptr<const bool> Destroyed() const { return destroyed_; }

 private:
  const bool loop_after_entry_;
  const std::shared_ptr<bool> destroyed_;
};

const tk::Resources kResources{{{"TLoggingForm", kLoggingLayout}}, {}};

TEST(RunApplication, WhereTheLoopRunsInsideTheEntryTheProgramIsGoneWhenItReturns) {
  auto made = std::make_unique<EntryBackend>(false);
  // Taken before the move, which leaves made null.
  const std::shared_ptr<const bool> destroyed = made->Destroyed();
  bool created = false;
  EXPECT_EQ(tk::RunApplication(std::move(made), kResources,
                               [&](tk::TApplication& app) {
                                 // Local, because the form goes with the program; just the bool is
                                 // carried out.
                                 TLoggingForm* form = nullptr;
                                 app.CreateForm(form);
                                 created = form != nullptr;
                               }),
            EXIT_SUCCESS);
  EXPECT_TRUE(created);
  EXPECT_TRUE(*destroyed);
}

TEST(RunApplication, WhereTheLoopRunsAfterTheEntryTheProgramOutlivesIt) {
  auto made = std::make_unique<EntryBackend>(true);
  // Stays valid across the move, since the owner changes and the object does not; the assertion on
  // destroyed guards the later uses.
  EntryBackend& backend = *made;
  const std::shared_ptr<const bool> destroyed = made->Destroyed();
  TLoggingForm* form = nullptr;
  EXPECT_EQ(tk::RunApplication(std::move(made), kResources,
                               [&](tk::TApplication& app) { app.CreateForm(form); }),
            EXIT_SUCCESS);
  ASSERT_FALSE(*destroyed);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(backend.Focused(), form->Edit1);  // shown, the first in tab order focused
  form->Timer1->SetEnabled(true);
  backend.Click(*form->Button1);
  backend.Advance(form->Timer1->Interval());
  EXPECT_EQ(form->log, (std::vector<std::string>{"FormCreate:0", "Button1Click", "Timer1Timer"}));
}

TEST(RunApplication, AFailureCreatingTheFormsIsReportedAndAnyAnswerEndsWithAFailureStatus) {
  auto made = std::make_unique<EntryBackend>(true);
  EntryBackend& backend = *made;
  backend.answer_later = true;  // as on a page: the report is answered after main returned
  // EXIT_SUCCESS here says only that the entry returned with the report still open; the failure
  // status comes with the answer.
  EXPECT_EQ(tk::RunApplication(
                std::move(made), kResources,
                [](tk::TApplication&) { throw std::runtime_error("Resource TForm1 not found"); }),
            EXIT_SUCCESS);
  ASSERT_EQ(backend.reports.size(), 1u);
  EXPECT_EQ(backend.reports[0].text.substr(0, backend.reports[0].text.find('\n')),
            "Resource TForm1 not found.");
  backend.AnswerReport(tk::ReportAnswer::Ok);
  EXPECT_EQ(backend.ExitStatus(), EXIT_FAILURE);
}

}  // namespace
