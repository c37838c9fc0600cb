/*
 * Tests layout text at three depths: parsed into nodes, built into a real form, and checked
 * without the form's class. A fault surfaces as an ELayoutError, which a helper turns into a
 * string for comparison. The parser's messages are compared whole, while the two tables about
 * forms look for a part of the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "logging_fixture.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/layout.h"

using testing::HasSubstr;

namespace {

// Only layout errors are turned into text; other exceptions pass through and fail the test. The
// closing string equals none of the expected messages, so a layout accepted by mistake shows up as
// a mismatch.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const tk::ELayoutError& e) {
    return e.what();
  }
  return "no failure";
}

TEST(ParseLayout, ReadsNestedBlocksAndValueKinds) {
  const tk::LayoutNode root = tk::ParseLayout(
      "# comment\r\nform F: TF {\n  A = -5\n  B = \"say \\\"hi\\\" \\\\ Интервал\"\n  C = clAqua\n"
      "  X: TButton {\n    Left = 4294967295\n  }\n}\n\n");
  EXPECT_EQ(root.name, "F");
  EXPECT_EQ(root.class_name, "TF");
  ASSERT_EQ(root.properties.size(), 3u);
  EXPECT_EQ(root.properties[0].value.integer, -5);
  EXPECT_EQ(root.properties[1].value.text, "say \"hi\" \\ Интервал");
  EXPECT_EQ(root.properties[2].value.kind, tk::LayoutValue::Kind::Identifier);
  EXPECT_EQ(root.properties[2].line, 5);
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].line, 6);
  // This value exceeds a signed 32-bit integer, so the parsed number has to be held in a wider
  // type.
  EXPECT_EQ(root.children[0].properties[0].value.integer, 4294967295);
}

// A faulty layout and its expected error, which is the whole message or a part of it depending on
// the test that reads it.
struct Malformed {
  std::string text;
  std::string message;
};

class ParseLayoutRejects : public testing::TestWithParam<Malformed> {};

TEST_P(ParseLayoutRejects, NamesTheLineAndTheReason) {
  EXPECT_EQ(FailureOf([&] { tk::ParseLayout(GetParam().text); }), GetParam().message);
}

// An unclosed block is reported at the line that opens it, not where the text ends, and a repeated
// property at its second setting. The two numbers out of range lie one above 4294967295 and one
// below -2147483648.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseLayoutRejects,
    testing::Values(
        Malformed{"", "layout line 1: no form in the layout"},
        Malformed{"window F: TF {\n}",
                  "layout line 1: a layout starts with \"form Name: Class {\""},
        Malformed{"form F TF {\n}", "layout line 1: expected ':'"},
        Malformed{"form F: TF\n}", "layout line 1: expected '{'"},
        Malformed{"form F: TF {\n  A = 1\n", "layout line 1: block F is not closed"},
        Malformed{"form F: TF {\n  A 1\n}", "layout line 2: expected '='"},
        Malformed{"form F: TF {\n  A =\n}", "layout line 2: expected a value"},
        Malformed{"form F: TF {\n  A = \"open\n}", "layout line 2: unterminated string"},
        Malformed{"form F: TF {\n  A = \"\\n\"\n}",
                  "layout line 2: only \\\" and \\\\ may follow a backslash"},
        Malformed{"form F: TF {\n  A = 4294967296\n}", "layout line 2: number out of range"},
        Malformed{"form F: TF {\n  A = -2147483649\n}", "layout line 2: number out of range"},
        Malformed{"form F: TF {\n  A = 1 2\n}", "layout line 2: unexpected text \"2\""},
        Malformed{"form F: TF {\n  A = 1\n  A = 2\n}", "layout line 3: property A is set twice"},
        Malformed{"form F: TF {\n}\nform G: TG {\n}",
                  "layout line 3: text after the end of the form"},
        Malformed{"form F: TF {\n  }}\n}", "layout line 2: unexpected text \"}\""}));

TEST(FormLayout, MissingLayoutNamesTheClass) {
  tk::HeadlessBackend backend;
  const tk::Resources none;
  tk::TApplication app(backend, none);
  TLoggingForm* form = nullptr;
  // This message has no line number, since there is no layout text to point into.
  EXPECT_EQ(FailureOf([&] { app.CreateForm(form); }),
            "No stored layout for the form class TLoggingForm");
}

class FormLayoutRejects : public testing::TestWithParam<Malformed> {};

TEST_P(FormLayoutRejects, FailsInsteadOfBuildingAPartialForm) {
  // Constructing the fixture creates the form, so the error comes out of its constructor. GetParam
  // is static, which is why the lambda needs no capture.
  EXPECT_THAT(FailureOf([] { LoggingFixture probe(GetParam().text.c_str()); }),
              HasSubstr(GetParam().message));
}

// Each case breaks one thing in an otherwise good layout.
std::string LayoutWith(const std::string& from, const std::string& to) {
  std::string text = kLoggingLayout;
  // Only the first occurrence is replaced. The piece has to be in the layout: otherwise find
  // returns npos and replace throws std::out_of_range while the test parameters are being made.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The line numbers are positions in kLoggingLayout, so adding or removing lines there shifts them.
// The last case cuts out a whole block and must match its spacing exactly; the form class still
// has its Timer1 field, which then stays without a component.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormLayoutRejects,
    testing::Values(Malformed{LayoutWith("TLoggingForm", "TOther"),
                              "layout line 1: the layout is for TOther, not TLoggingForm"},
                    Malformed{LayoutWith("Caption = \"One\"", "Colour = clAqua"),
                              "layout line 22: Colour: TButton has no such property"},
                    Malformed{LayoutWith("OnClick = Button1Click", "OnClick = Missing"),
                              "layout line 24: OnClick: the form has no handler Missing"},
                    Malformed{LayoutWith("Caption = \"One\"", "Caption = 5"),
                              "layout line 22: Caption: expected a string"},
                    Malformed{LayoutWith("Enabled = False", "Enabled = Maybe"),
                              "Enabled: expected one of False, True"},
                    Malformed{LayoutWith("Button1: TButton", "Button1: TLabel"),
                              "layout line 17: Button1 is not a TLabel in TLoggingForm"},
                    Malformed{LayoutWith("Button1: TButton", "Button9: TButton"),
                              "TLoggingForm has no field Button9"},
                    Malformed{LayoutWith("Label1: TLabel", "Label1: TCheckBox"),
                              "unknown component class TCheckBox"},
                    Malformed{LayoutWith("  Timer1: TTimer {\n    Enabled = False\n    Interval = "
                                         "40\n    OnTimer = Timer1Timer\n  }\n",
                                         ""),
                              "the layout of TLoggingForm does not create Timer1"}));

TEST(FormLayout, CheckLayoutPassesAGoodLayout) {
  EXPECT_NO_THROW(tk::TForm::CheckLayoutSyntax(kLoggingLayout));
}

class CheckLayoutRejects : public testing::TestWithParam<Malformed> {};

// No form is created here, so the cases keep to what the text alone reveals: property names, kinds
// of value, component classes and nesting.
TEST_P(CheckLayoutRejects, WhatTheBuildCanSeeWithoutTheFormClass) {
  EXPECT_THAT(FailureOf([] { tk::TForm::CheckLayoutSyntax(GetParam().text); }),
              HasSubstr(GetParam().message));
}

// In the nesting case the inner block is well formed. It is refused because a TButton takes no
// children, and the error gives the line of the button, 17, rather than that of the inner block.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckLayoutRejects,
    testing::Values(
        Malformed{LayoutWith("Caption = \"One\"", "Colour = 1"), "TButton has no such property"},
        Malformed{LayoutWith("Label1: TLabel", "Label1: TMemo"), "unknown component class TMemo"},
        Malformed{LayoutWith("Caption = \"One\"", "Inner: TLabel {\n    }"),
                  "layout line 17: Button1: a TButton holds no components"},
        Malformed{LayoutWith("Caption = \"Conformance\"", "Caption = 1"),
                  "Caption: expected a string"}));

// The fixture has built the form by the time it returns, so the log is read here without clearing
// it first: it holds what happened during the building.
TEST(FormLayout, BuildsEveryControlBeforeOnCreateRuns) {
  LoggingFixture probe;
  EXPECT_EQ(probe.app.MainForm(), probe.form);
  EXPECT_EQ(probe.form->Caption(), "Conformance");
  EXPECT_EQ(probe.form->Button1->Caption(), "One");
  // OnCreate saw the finished box, and building it raised no OnChange.
  EXPECT_EQ(probe.form->log, std::vector<std::string>{"FormCreate:0"});
}

}  // namespace
