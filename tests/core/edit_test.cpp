/*
 * Checks when an edit box calls its change handler, for writes from code and for edits by the
 * user. The form logs each call with the text of that moment, and the tests compare the log's
 * order and content. Tests that compare the whole log clear it first, because building the form
 * has already logged its creation.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "logging_fixture.h"

namespace {

using Log = std::vector<std::string>;

TEST(EditChange, CodeWriteRaisesOnceAndRunsBeforeTheSetterReturns) {
  LoggingFixture probe;
  auto& form = *probe.form;
  form.log.clear();
  form.Edit1->SetText("5");
  form.log.push_back("after write");
  EXPECT_EQ(form.log, (Log{"Edit1Change:5", "after write"}));
}

TEST(EditChange, WritingTheSameTextRaisesNothing) {
  LoggingFixture probe;
  probe.form->log.clear();
  // The box starts with "0" from the layout, so both the write and the user's edit repeat what is
  // there.
  probe.form->Edit1->SetText("0");
  probe.backend.Edit(*probe.form->Edit1, "0");
  EXPECT_TRUE(probe.form->log.empty());
  EXPECT_EQ(probe.backend.NativeTextWrites(*probe.form->Edit1), 0);
}

TEST(EditChange, EachUserEditRaisesOnce) {
  LoggingFixture probe;
  probe.form->log.clear();
  probe.backend.Edit(*probe.form->Edit1, "2");
  probe.backend.Edit(*probe.form->Edit1, "20");
  probe.backend.Edit(*probe.form->Edit1, "");
  EXPECT_EQ(probe.form->log, (Log{"Edit1Change:2", "Edit1Change:20", "Edit1Change:"}));
}

TEST(EditChange, NestedWriteFromTheChangeHandlerRunsToItsEnd) {
  LoggingFixture probe;
  auto& form = *probe.form;
  // The inner write runs while the outer SetText is still going on and calls this handler again.
  // The test for "1" ends the recursion at the second call.
  form.on_change = [&form] {
    if (form.Edit1->Text() == "1") form.Edit1->SetText("2");
  };
  form.log.clear();
  form.Edit1->SetText("1");
  EXPECT_EQ(form.log, (Log{"Edit1Change:1", "Edit1Change:2"}));
  EXPECT_EQ(form.Edit1->Text(), "2");
}

TEST(EditChange, FailureInChangeHandlerIsReportedAndTheWriterGoesOn) {
  LoggingFixture probe;
  auto& form = *probe.form;
  // The exception is reported inside SetText and does not reach its caller, so the click handler
  // goes on to its next line with the new text in place.
  form.on_change = [] { throw std::runtime_error("bad change"); };
  form.on_click1 = [&form] {
    form.Edit1->SetText("9");
    form.log.push_back("click went on");
  };
  probe.backend.Click(*form.Button1);
  EXPECT_EQ(form.log.back(), "click went on");
  ASSERT_EQ(probe.backend.reports.size(), 1u);
  EXPECT_EQ(probe.backend.reports[0].text.substr(0, 11), "bad change.");
  EXPECT_EQ(form.Edit1->Text(), "9");
}

TEST(EditChange, AShortTextKeepsNoRoomOfAHugeOneBefore) {
  LoggingFixture probe;
  // This is 1,048,576 characters. Assigning a short text to the same string could keep that
  // buffer, which the capacity check below would show.
  probe.backend.Edit(*probe.form->Edit1, std::string(1 << 20, '7'));
  probe.backend.Edit(*probe.form->Edit1, "5");
  EXPECT_EQ(probe.form->Edit1->Text(), "5");
  EXPECT_LT(probe.form->Edit1->Text().capacity(), 1000u);
}

}  // namespace
