// Build step: loads the stored layout into the game's form class, so that a misspelt handler,
// field or component fails the build instead of the start-up.
#include "toolkit/tools/layout_check.h"
#include "unit1.h"

int main(int argc, char** argv) { return tk::CheckLayouts(argc, argv, {tk::MakeForm<TForm1>}); }
