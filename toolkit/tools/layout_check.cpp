/*
 * Checks layout files by trial: each file's text is parsed once to learn its root class, then
 * loaded into a newly made form of that class. Failures travel as exceptions from Load to the loop
 * in CheckLayouts, which prints them and moves on to the next file.
 */
#include "layout_check.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "../core/errors.h"
#include "../core/layout.h"
#include "../core/null_backend.h"

namespace tk {

namespace {

// Loads `text` into a fresh form of the class it names, on a backend without windows.
void Load(const std::string& text, const std::vector<FormMaker>& form_classes) {
  const LayoutNode root = ParseLayout(text);
  // Declared before the form so that they outlive it: locals are destroyed in reverse order, the
  // form first, then the application, then the resources and backend.
  NullBackend no_windows;
  const Resources no_resources;
  TApplication app(no_windows, no_resources);
  for (const FormMaker& make : form_classes) {
    // The class name is asked of an instance, so forms of the classes listed before the match are
    // constructed too, and destroyed as the loop moves on.
    const std::unique_ptr<TForm> form = make(app);
    if (form->ClassName() != root.class_name) continue;
    form->Load(text);
    return;
  }
  throw ELayoutError("layout line " + std::to_string(root.line) +
                     ": the program has no form class " + root.class_name);
}

}  // namespace

int CheckLayouts(int argc, char** argv, const std::vector<FormMaker>& form_classes) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " LAYOUT...\n";
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << path << ": cannot read the file\n";
      status = 1;
      continue;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      Load(text, form_classes);
    } catch (const std::exception& failure) {
      std::cerr << path << ": " << failure.what() << '\n';
      // Never reset to 0, so a later layout that loads cannot hide this failure.
      status = 1;
    }
  }
  return status;
}

}  // namespace tk
