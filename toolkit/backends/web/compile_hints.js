//# allFunctionsCalledOnLoad
// Above: Chromium's hint to compile every function of this script as it downloads, off the
// page's thread, instead of each one on its first call while the window is being built; nearly
// all of them run before the window takes its first press.
