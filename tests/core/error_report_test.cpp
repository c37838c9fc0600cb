/*
 * Checks how a failure in a running program becomes a report and what the answer to it does. The
 * first tests build the report's text, copy and title directly; the fixture tests throw from a
 * form's handlers on the headless backend, which records the reports and is answered through a
 * callback or, in one test, by a later call. Ok lets a started program go on and Cancel ends it
 * with status 0, while a failed start ends with a failure status under either answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "logging_fixture.h"
#include "toolkit/core/application.h"
#include "toolkit/core/int_text.h"
#include "toolkit/core/report_text.h"

namespace {

TEST(ErrorReport, TextAddsAFullStopOnlyWhenMissing) {
  const std::string tail =
      "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
  EXPECT_EQ(tk::ErrorReportText("\"abc\" is an invalid integer"),
            "\"abc\" is an invalid integer." + tail);
  EXPECT_EQ(tk::ErrorReportText("Done."), "Done." + tail);
  // An empty message has no last character to look at and still gets the stop.
  EXPECT_EQ(tk::ErrorReportText(""), "." + tail);
}

TEST(ErrorReport, CopyHoldsTitleTextAndButtonsAndTheWholeTextOfAShortenedReport) {
  const std::string line = "---------------------------\n";
  const tk::ErrorReport short_report = tk::MakeErrorReport("aimclick", "it broke");
  EXPECT_EQ(short_report.details, "");
  EXPECT_EQ(short_report.copy, line + "aimclick\n" + line + tk::ErrorReportText("it broke") + "\n" +
                                   line + "OK   Cancel   \n" + line);

  const std::string message(5000, '9');
  const tk::ErrorReport long_report = tk::MakeErrorReport("aimclick", message);
  const std::string whole = tk::ErrorReportText(message);
  EXPECT_EQ(long_report.text, tk::ShownReportText(whole));
  EXPECT_EQ(long_report.details, tk::ShownDetailsText(whole));
  // The copy then carries both texts, the shown one above the buttons and the whole one below
  // them, so what the dialog cut can still be pasted.
  EXPECT_EQ(long_report.copy, line + "aimclick\n" + line + long_report.text + "\n" + line +
                                  "OK   Cancel   \n" + line + whole + "\n" + line);
}

TEST(ErrorReport, TitleIsTheExecutableNameWithoutFolderOrExtension) {
  EXPECT_EQ(tk::TitleFromExecutablePath("/usr/games/aimclick"), "aimclick");
  // The last dot of the file name starts the extension: the dot in the folder x.y is ignored, and
  // only .exe is cut.
  EXPECT_EQ(tk::TitleFromExecutablePath("/opt/x.y/aim.click.exe"), "aim.click");
  EXPECT_EQ(tk::TitleFromExecutablePath("aimclick"), "aimclick");
  // A dot that opens the name starts no extension; cutting there would leave an empty title.
  EXPECT_EQ(tk::TitleFromExecutablePath("/home/u/.hidden"), ".hidden");
}

// The references are bound from probe, so it must stay declared first. Its constructor has already
// created and run the form, so the pointer can be dereferenced here.
struct ReportTest : testing::Test {
  LoggingFixture probe;
  TLoggingForm& form = *probe.form;
  tk::HeadlessBackend& backend = probe.backend;
};

TEST_F(ReportTest, FailureEndsTheHandlerAndShowsTheReport) {
  form.on_click1 = [this] {
    form.Label1->SetCaption("step done");
    throw std::runtime_error("it broke");
    form.Label1->SetCaption("never");  // NOLINT: unreachable on purpose
  };
  backend.Click(*form.Button1);
  ASSERT_EQ(backend.reports.size(), 1u);
  EXPECT_EQ(backend.reports[0].title, "aimclick");
  EXPECT_EQ(backend.reports[0].text, tk::ErrorReportText("it broke"));
  EXPECT_EQ(form.Label1->Caption(), "step done");  // nothing is undone
  EXPECT_FALSE(backend.ExitStatus());
}

TEST_F(ReportTest, FailureOfAnyKindReachesTheReport) {
  form.on_click1 = [] { throw 42; };
  backend.Click(*form.Button1);
  ASSERT_EQ(backend.reports.size(), 1u);
  EXPECT_EQ(backend.reports[0].text.substr(0, 16), "Unknown failure.");
}

TEST_F(ReportTest, MessageReachesTheReportWholeEvenWithANul) {
  // The explicit length keeps all three characters; built from the literal alone, the string would
  // end at the NUL and hold just "1".
  const std::string text("1\0x", 3);
  form.on_click1 = [&text] { tk::StrToInt(text); };
  backend.Click(*form.Button1);
  ASSERT_EQ(backend.reports.size(), 1u);
  EXPECT_EQ(backend.reports[0].text, tk::ErrorReportText("\"" + text + "\" is an invalid integer"));
}

TEST_F(ReportTest, CancelEndsTheProcessAtOnceWithStatusZero) {
  backend.answer = [](const auto&) { return tk::ReportAnswer::Cancel; };
  form.on_change = [] { throw std::runtime_error("bad"); };
  form.on_click1 = [this] {
    // Changing the text runs on_change inside this click handler, so Cancel has to end the outer
    // handler as well: the caption line below must not run.
    form.Edit1->SetText("1");
    form.Label1->SetCaption("ran after the end");
  };
  // A countdown is running beforehand, so the zero count below shows that ending the program
  // stopped it.
  form.Timer1->SetEnabled(true);
  backend.Click(*form.Button1);
  EXPECT_EQ(backend.ExitStatus(), 0);
  EXPECT_EQ(form.Label1->Caption(), "Label1 caption");
  EXPECT_EQ(backend.RunningCountdowns(), 0u);
  form.log.clear();
  backend.Advance(1000);
  backend.Click(*form.Button1);
  EXPECT_TRUE(form.log.empty());
}

// A page's dialog is answered after what opened it has returned: the program goes on
// meanwhile, and the answer decides later.
TEST_F(ReportTest, ReportAnsweredLaterLetsTheProgramGoOnUntilItsAnswer) {
  for (const tk::ReportAnswer given : {tk::ReportAnswer::Ok, tk::ReportAnswer::Cancel}) {
    LoggingFixture later;
    TLoggingForm& f = *later.form;
    later.backend.answer_later = true;
    f.on_change = [] { throw std::runtime_error("bad"); };
    f.on_click1 = [&f] {
      f.Edit1->SetText(f.Edit1->Text() + "1");
      f.Label1->SetCaption("went on");
    };
    f.on_timer = [] { throw std::runtime_error("tick failed"); };
    f.Timer1->SetEnabled(true);
    later.backend.Click(*f.Button1);
    EXPECT_EQ(f.Label1->Caption(), "went on") << "the report held the click up";
    EXPECT_TRUE(later.app.ReportOpen());
    f.log.clear();
    // With an interval of 40 ms, 100 ms hold the ticks at 40 and 80; both fail, yet the open
    // report stays the only one.
    later.backend.Advance(100);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Timer1Timer", "Timer1Timer"}));
    EXPECT_EQ(later.backend.reports.size(), 1u) << "a failure under the open report stacked";
    later.backend.AnswerReport(given);
    EXPECT_FALSE(later.app.ReportOpen());
    if (given == tk::ReportAnswer::Cancel) {
      EXPECT_EQ(later.backend.ExitStatus(), 0);
      EXPECT_EQ(later.backend.RunningCountdowns(), 0u);
    } else {
      EXPECT_FALSE(later.backend.ExitStatus());
      // 100 ms have passed since the timer was enabled, so the next tick falls at 120 and these 40
      // ms hold just that one.
      later.backend.Advance(40);  // the next failing tick brings up a report again
      EXPECT_EQ(later.backend.reports.size(), 2u);
    }
  }
}

TEST_F(ReportTest, TicksGoOnWhileTheReportIsOpenAndFurtherFailuresNeverStack) {
  int ticks_seen_while_open = 0;
  form.on_timer = [this, &ticks_seen_while_open] {
    // The first tick runs before its own report opens, so it is not counted.
    if (backend.ReportOpen()) ++ticks_seen_while_open;
    throw std::runtime_error("tick failed");
  };
  form.Timer1->SetEnabled(true);
  int open = 0;
  int open_max = 0;
  backend.answer = [&](const auto&) {
    open_max = std::max(open_max, ++open);
    // Runs nested in the outer Advance, from inside the first tick's report: 1000 / 40 gives 25
    // further ticks, which fail without a new report.
    backend.Advance(1000);  // the user takes a second to answer
    --open;
    return tk::ReportAnswer::Ok;
  };
  backend.Advance(40);  // one interval of the layout's timer
  EXPECT_EQ(ticks_seen_while_open, 25);
  EXPECT_EQ(open_max, 1) << "a report came up over the open one";
  EXPECT_EQ(backend.reports.size(), 1u);
  EXPECT_FALSE(probe.app.ReportOpen());
  // Once answered, the next failure brings up a report again.
  backend.answer = nullptr;
  backend.Advance(40);
  EXPECT_EQ(backend.reports.size(), 2u);
}

TEST_F(ReportTest, CloseEndsTheLoopWithoutAnotherTick) {
  form.Timer1->SetEnabled(true);
  // Half an interval has passed, so a countdown left running would tick 20 ms after the close.
  backend.Advance(20);
  backend.Close(form);
  EXPECT_TRUE(backend.LoopQuit());
  EXPECT_TRUE(probe.app.Terminated());
  form.log.clear();
  backend.Advance(1000);
  EXPECT_TRUE(form.log.empty());
  EXPECT_TRUE(backend.reports.empty());
}

TEST_F(ReportTest, CloseWhileAReportIsOpenEndsWithoutFurtherTicks) {
  form.on_click1 = [] { throw std::runtime_error("x"); };
  form.Timer1->SetEnabled(true);
  backend.answer = [this](const auto&) {
    // The close comes from within the answer, so Ok returns to a program already terminated and
    // must not bring its ticks back.
    backend.Close(form);
    return tk::ReportAnswer::Ok;
  };
  backend.Click(*form.Button1);
  form.log.clear();
  backend.Advance(1000);
  EXPECT_TRUE(form.log.empty());
  EXPECT_TRUE(probe.app.Terminated());
}

// Without its form the program cannot run: the report says why, and whatever the answer, the
// program ends with a failure status.
TEST(StartFailure, AnyAnswerEndsTheProgramWithAFailureStatus) {
  for (const tk::ReportAnswer given : {tk::ReportAnswer::Ok, tk::ReportAnswer::Cancel}) {
    tk::HeadlessBackend backend;
    backend.answer = [given](const auto&) { return given; };
    const tk::Resources no_layouts;
    tk::TApplication app(backend, no_layouts);
    app.Initialize();
    TLoggingForm* form = nullptr;
    // Stays empty if either expected exception is not thrown, so the comparison with EXIT_FAILURE
    // also proves that both were.
    std::optional<int> status;
    try {
      app.CreateForm(form);
    } catch (const tk::ELayoutError& failure) {
      try {
        app.ShowStartFailure(failure.what());
      } catch (const tk::ProcessExit& exit) {
        status = exit.status;
      }
    }
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(app.MainForm(), nullptr) << "a half-built form was left behind";
    EXPECT_EQ(status, EXIT_FAILURE);
    ASSERT_EQ(backend.reports.size(), 1u);
    EXPECT_EQ(backend.reports[0].text,
              tk::ErrorReportText("No stored layout for the form class TLoggingForm"));
  }
}

}  // namespace
