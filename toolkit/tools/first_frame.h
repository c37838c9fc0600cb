#pragma once

#include <string>

#include "../core/form.h"

namespace tk {

// The web page's markup of a form's window as it first shows, before any script has run:
// the elements the web backend builds for it (web_page.js), with the stored caption, texts
// and native controls in the order the backend adds them. The backend adopts these
// elements when the program starts. The window is inert until then, so no press is taken
// before the program can take it.
std::string FirstFrameMarkup(const TForm& form);

// The style rules that place and size that markup as the backend does: the page's policy
// admits no style attributes, so the places go into the site's style sheet.
std::string FirstFrameStyle(const TForm& form);

// `page` with the markup of `form` in place of its line holding only `marker`.
std::string WithFirstFrame(const std::string& page, const std::string& marker, const TForm& form);

}  // namespace tk
