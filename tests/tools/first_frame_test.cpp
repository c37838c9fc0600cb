/*
 * Checks the HTML and CSS that stand in for a form's window, generated from a form loaded on the
 * null backend. The fixture alters the shared conformance layout so that its texts contain markup
 * characters and one button has a colour. The tests then search the generated markup and style for
 * exact fragments, and last put the markup into a page.
 */
#include "toolkit/tools/first_frame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "logging_form.h"
#include "toolkit/core/application.h"
#include "toolkit/core/null_backend.h"

namespace {

// Changes the first match only. If `what` is absent, find gives npos and replace throws
// std::out_of_range, so a changed layout cannot slip through unaltered.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  return text.replace(text.find(what), what.size(), with);
}

// The conformance form with texts that are markup, and a coloured button.
class FirstFrameTest : public testing::Test {
 protected:
  FirstFrameTest() {
    std::string layout = Replaced(kLoggingLayout, "Caption = \"Conformance\"",
                                  "Caption = \"Tom & \\\"Jerry\\\" <3>\"");
    layout = Replaced(layout, "Text = \"0\"", "Text = \"<b>0</b>\"");
    layout = Replaced(layout, "Caption = \"Two\"", "Caption = \"Two\"\n    Color = clAqua");
    form.Load(layout);
  }

  // Declaration order matters: the application is built from the backend and resources, and the
  // form from the application.
  tk::NullBackend backend;
  tk::Resources resources;
  tk::TApplication app{backend, resources};
  TLoggingForm form{app};
};

TEST_F(FirstFrameTest, MarkupHoldsTheWindowInertWithItsTextsAsTextAndItsNativesInOrder) {
  const std::string markup = tk::FirstFrameMarkup(form);
  const std::string caption = "Tom &amp; &quot;Jerry&quot; &lt;3&gt;";
  EXPECT_NE(markup.find("aria-label=\"" + caption + "\" inert>"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<h2 class=\"tk-caption\">" + caption + "</h2>"), std::string::npos);
  // The caption's "<3>" would leave this sequence behind if it went in unescaped.
  EXPECT_EQ(markup.find("<3"), std::string::npos) << "no text becomes markup";
  const std::size_t box = markup.find("value=\"&lt;b&gt;0&lt;/b&gt;\"");
  const std::size_t one = markup.find(">One</button>");
  const std::size_t two = markup.find(">Two</button>");
  ASSERT_NE(box, std::string::npos) << markup;
  EXPECT_LT(box, one);
  EXPECT_LT(one, two) << "the natives in the order the backend adds them, bottom to top";
  // Catches the label's name and its caption alike, since the caption "Label1 caption" begins with
  // the name.
  EXPECT_EQ(markup.find("Label1"), std::string::npos) << "drawn controls are the program's";
}

TEST_F(FirstFrameTest, StylePlacesTheWindowAndEachNativeAsStored) {
  const std::string style = tk::FirstFrameStyle(form);
  // Selectors use the layout's form name, Probe, not its class. Button1's rule closes right after
  // its height, so a colour added there would fail the match; only Button2 has one, with clAqua
  // written as #00ffff.
  for (const char* rule : {
           "#tk-form-Probe { left: 40px; top: 40px; }",
           "#tk-form-Probe > .tk-client { width: 300px; height: 200px; }",
           "#tk-Probe-Edit1 { left: 10px; top: 8px; width: 80px; height: 21px; }",
           "#tk-Probe-Button1 { left: 100px; top: 8px; width: 60px; height: 25px; }",
           "#tk-Probe-Button2 { left: 170px; top: 8px; width: 60px; height: 25px; "
           "background-color: #00ffff; }",
       }) {
    EXPECT_NE(style.find(rule), std::string::npos) << rule << " in\n" << style;
  }
}

TEST_F(FirstFrameTest, PageTakesTheMarkupInPlaceOfItsMarker) {
  const std::string page =
      tk::WithFirstFrame("<main>\n<!-- here -->\n</main>", "<!-- here -->", form);
  EXPECT_EQ(page, "<main>\n" + tk::FirstFrameMarkup(form) + "\n</main>");
  // A page without the marker must raise an error instead of coming back with no first frame.
  EXPECT_THROW(tk::WithFirstFrame("<main></main>", "<!-- here -->", form), std::runtime_error);
}

}  // namespace
