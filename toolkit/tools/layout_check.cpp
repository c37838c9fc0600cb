/*
 * Builds forms from layout files on a backend without windows and turns failures into messages and
 * exit codes. CheckLayouts either tries each layout in turn or, for --first-frame, hands over to
 * WriteFirstFrame, which writes a page and a style sheet from one form. Both rely on Load, which
 * reports a bad layout by throwing.
 */
#include "layout_check.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../core/errors.h"
#include "../core/layout.h"
#include "../core/null_backend.h"
#include "first_frame.h"

namespace tk {

namespace {

// Loads `text` into a fresh form of the class it names, on a backend without windows, and
// hands it to `use`.
void Load(const std::string& text, const std::vector<FormMaker>& form_classes,
          const std::function<void(const TForm&)>& use = {}) {
  // Parsed here for the root's class name and line; the form is given the whole text below.
  const LayoutNode root = ParseLayout(text);
  NullBackend no_windows;
  const Resources no_resources;
  TApplication app(no_windows, no_resources);
  for (const FormMaker& make : form_classes) {
    // The class name is asked of an instance, so forms are made in turn until one matches; the
    // others are destroyed unloaded. The matching form lives only until `use` returns, so `use`
    // must not keep a reference to it.
    const std::unique_ptr<TForm> form = make(app);
    if (form->ClassName() != root.class_name) continue;
    form->Load(text);
    if (use) use(*form);
    return;
  }
  throw ELayoutError("layout line " + std::to_string(root.line) +
                     ": the program has no form class " + root.class_name);
}

// An empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushed before the test, since a write error may show only when the buffered text goes out.
  return static_cast<bool>(out.flush());
}

// --first-frame LAYOUT PAGE_IN PAGE_OUT STYLE_IN STYLE_OUT
int WriteFirstFrame(char** argv, const std::vector<FormMaker>& form_classes) {
  const std::string layout = argv[2], page_in = argv[3], page_out = argv[4];
  const std::string style_in = argv[5], style_out = argv[6];
  const std::optional<std::string> text = ReadFile(layout);
  const std::optional<std::string> page = ReadFile(page_in);
  const std::optional<std::string> style = ReadFile(style_in);
  if (!text || !page || !style) {
    // Names the first unreadable file in the order layout, page, style sheet.
    std::cerr << (!text ? layout : !page ? page_in : style_in) << ": cannot read the file\n";
    return 1;
  }
  try {
    Load(*text, form_classes, [&](const TForm& form) {
      // If the page cannot be written, the style sheet is not tried; the message names both.
      if (!WriteFile(page_out, WithFirstFrame(*page, kFirstFrameMarker, form)) ||
          !WriteFile(style_out, *style + FirstFrameStyle(form))) {
        throw std::runtime_error("cannot write " + page_out + " and " + style_out);
      }
    });
  } catch (const std::exception& failure) {
    std::cerr << layout << ": " << failure.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int CheckLayouts(int argc, char** argv, const std::vector<FormMaker>& form_classes) {
  // Seven counts the program's name, the option and five paths, so argv[2] to argv[6] exist in
  // WriteFirstFrame.
  if (argc == 7 && std::string_view(argv[1]) == "--first-frame") {
    return WriteFirstFrame(argv, form_classes);
  }
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " LAYOUT...\n"
              << "       " << argv[0]
              << " --first-frame LAYOUT PAGE_IN PAGE_OUT STYLE_IN STYLE_OUT\n";
    return 2;
  }
  // A failure is remembered here and the loop goes on, so one run reports every layout that fails.
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::optional<std::string> text = ReadFile(path);
    if (!text) {
      std::cerr << path << ": cannot read the file\n";
      status = 1;
      continue;
    }
    try {
      Load(*text, form_classes);
    } catch (const std::exception& failure) {
      std::cerr << path << ": " << failure.what() << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace tk
