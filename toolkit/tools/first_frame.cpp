/*
 * Writes a form's first look as static HTML and CSS. FirstFrameMarkup and FirstFrameStyle walk the
 * same list of native controls and build the ids with the same helpers, which is how a rule finds
 * its element. WithFirstFrame puts the markup into a page.
 */
#include "first_frame.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "../core/button.h"
#include "../core/colors.h"
#include "../core/edit.h"

namespace tk {
namespace {

// Serves both text between tags and double-quoted attribute values, so a single quote may stay as
// it is. The input is read once, character by character, and the & of an added entity is not
// escaped again: a<b becomes a&lt;b.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A colour the page takes as it is; a system colour is left to the style sheet's own.
std::string CssColor(TColor color) {
  // Holds exactly '#', six hex digits and the closing zero; the mask below keeps the number within
  // six digits. A pixel of 0x00ff80 gives #00ff80, its leading zeros kept by %06x.
  char rgb[8];
  std::snprintf(rgb, sizeof rgb, "#%06x", static_cast<unsigned>(ToPixel(color) & 0xFFFFFFu));
  return rgb;
}

std::string Px(int value) { return std::to_string(value) + "px"; }

// The element ids the style rules use: the form's and each native's name.
std::string WindowId(const TForm& form) { return "tk-form-" + form.Name(); }
// The form's name is part of the id, which keeps equally named controls of two forms apart: form
// Main with control Ok gives tk-Main-Ok.
std::string NativeId(const TForm& form, const TWinControl& control) {
  return "tk-" + form.Name() + "-" + control.Name();
}

}  // namespace

std::string FirstFrameMarkup(const TForm& form) {
  std::ostringstream out;
  const std::string caption = Escaped(form.Caption());
  out << "<section class=\"tk-window tk-predrawn\" id=\"" << WindowId(form) << "\" aria-label=\""
      << caption << "\" inert>"
      << "<header class=\"tk-title\"><img class=\"tk-icon\" src=\"icons/aimclick-16.png\" "
         "alt=\"\"><h2 class=\"tk-caption\">"
      << caption
      << "</h2><button class=\"tk-close\" type=\"button\" aria-label=\"Close\">&#xd7;</button>"
         "</header>"
      << "<div class=\"tk-client\"><canvas class=\"tk-surface\"></canvas>";
  for (const TWinControl* control : form.NativeControls()) {
    const std::string id = NativeId(form, *control);
    // A control that is neither an edit nor a button gets no element here.
    if (const auto* edit = dynamic_cast<const TEdit*>(control)) {
      out << "<input class=\"tk-native\" id=\"" << id << "\" type=\"text\" value=\""
          << Escaped(edit->Text()) << "\" spellcheck=\"false\" autocomplete=\"off\">";
    } else if (const auto* button = dynamic_cast<const TButton*>(control)) {
      out << "<button class=\"tk-native\" id=\"" << id << "\" type=\"button\">"
          << Escaped(button->Caption()) << "</button>";
    }
  }
  out << "</div></section>";
  return out.str();
}

std::string FirstFrameStyle(const TForm& form) {
  std::ostringstream out;
  // The leading line break separates the rules from the style sheet they are appended to, even if
  // its last line is not ended.
  out << "\n/* The first look of " << form.Name()
      << " before the program runs, placed as the program places it. */\n"
      << '#' << WindowId(form) << " { left: " << Px(form.Left()) << "; top: " << Px(form.Top())
      << "; }\n"
      << '#' << WindowId(form) << " > .tk-client { width: " << Px(form.ClientWidth())
      << "; height: " << Px(form.ClientHeight()) << ';';
  if (!IsSystemColor(form.Color())) out << " background-color: " << CssColor(form.Color()) << ';';
  out << " }\n";
  for (const TWinControl* control : form.NativeControls()) {
    out << '#' << NativeId(form, *control) << " { left: " << Px(control->Left())
        << "; top: " << Px(control->Top()) << "; width: " << Px(control->Width())
        << "; height: " << Px(control->Height()) << ';';
    // Null for anything but a button, so other controls get only their place and size.
    const auto* button = dynamic_cast<const TButton*>(control);
    if (button != nullptr && !IsSystemColor(button->Color())) {
      out << " background-color: " << CssColor(button->Color()) << ';';
    }
    out << " }\n";
  }
  return out.str();
}

std::string WithFirstFrame(const std::string& page, const std::string& marker, const TForm& form) {
  // Only the first occurrence is replaced, and only the marker's own characters, so the line break
  // after it stays. A page without the marker is an error, not a page returned unchanged.
  const std::size_t at = page.find(marker);
  if (at == std::string::npos) throw std::runtime_error("the page has no line " + marker);
  return page.substr(0, at) + FirstFrameMarkup(form) + page.substr(at + marker.size());
}

}  // namespace tk
