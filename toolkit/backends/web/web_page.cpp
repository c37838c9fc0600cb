// Thin C++ entries to the page's side, web_page.js (AimclickPage); texts go as UTF-8 bytes.
#include "web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(void, js_start_program, (), { AimclickPage.start(); });
// The caller owns the returned bytes and releases them with free, so heapText has to hand out
// memory that free accepts. ApplicationName below does this.
EM_JS(char*, js_application_name, (), {
  return AimclickPage.heapText(AimclickPage.applicationName());
});
// Milliseconds since the Unix epoch, cut to their low 32 bits. "%" binds tighter than "|", so the
// remainder is taken first and "| 0" then makes it a signed 32-bit int, the type this entry
// returns: 4294967295 leaves here as -1.
EM_JS(int, js_tick_count, (), {
  return Math.floor(performance.timeOrigin + performance.now()) % 4294967296 | 0;
});
// The duration is a double because a std::uint32_t above 2147483647 would turn negative as an int,
// while a double holds all its values exactly. Flags cross as 0 or 1 and become booleans again
// here.
EM_JS(void, js_start_countdown, (int id, double ms, int periodic), {
  AimclickPage.startCountdown(id, ms, periodic !== 0);
});
EM_JS(void, js_stop_countdown, (int id), { AimclickPage.stopCountdown(id); });
// Each text comes as an address and a length in bytes, not characters: "é" has size 2. The length
// is needed because a string_view has no terminating zero to stop at; reading ends earlier if a
// zero byte comes first.
EM_JS(void, js_open_error_report, (const char* title, int title_size, const char* text, int text_size,
                             const char* details, int details_size, const char* copy,
                             int copy_size), {
  AimclickPage.openErrorReport(UTF8ToString(title, title_size), UTF8ToString(text, text_size),
                          UTF8ToString(details, details_size), UTF8ToString(copy, copy_size));
});
EM_JS(void, js_drop_error_report, (), { AimclickPage.dropErrorReport(); });
EM_JS(void, js_show_ended, (int status), { AimclickPage.showEnded(status); });
EM_JS(int, js_create_form, (const char* caption, int caption_size, int left, int top, int width,
                            int height, int extent_width, int extent_height, int rgb), {
  return AimclickPage.createForm(UTF8ToString(caption, caption_size), left, top, width, height,
                                 extent_width, extent_height, rgb);
});
EM_JS(void, js_destroy_form, (int form), { AimclickPage.destroyForm(form); });
EM_JS(void, js_show_form, (int form), { AimclickPage.showForm(form); });
// Nothing is returned, so the C++ side has to count the controls itself to know an index: the
// third one added to a form is 2.
EM_JS(void, js_add_native, (int form, int is_edit, const char* name, int name_size,
                            const char* text, int text_size, int left, int top, int width,
                            int height, int rgb), {
  AimclickPage.addNative(form, is_edit !== 0, UTF8ToString(name, name_size),
                         UTF8ToString(text, text_size), left, top, width, height, rgb);
});
EM_JS(void, js_place_native, (int form, int index, int left, int top, int width, int height), {
  AimclickPage.placeNative(form, index, left, top, width, height);
});
EM_JS(void, js_write_text, (int form, int index, const char* text, int text_size), {
  AimclickPage.writeText(form, index, UTF8ToString(text, text_size));
});
EM_JS(void, js_focus, (int form, int index), { AimclickPage.focus(form, index); });
EM_JS(void, js_show_button_down, (int form, int index, int down), {
  AimclickPage.showButtonDown(form, index, down !== 0);
});
EM_JS(void, js_invalidate, (int form, int left, int top, int width, int height), {
  AimclickPage.invalidate(form, left, top, width, height);
});
EM_JS(int, js_text_width, (int form, const char* text, int text_size), {
  return AimclickPage.textWidth(form, UTF8ToString(text, text_size));
});
EM_JS(int, js_line_height, (int form), { return AimclickPage.lineHeight(form); });
EM_JS(void, js_show_label_text, (int form, int index, const char* caption, int caption_size,
                                 int left, int top, int width, int height), {
  AimclickPage.showLabelText(form, index, UTF8ToString(caption, caption_size), left, top, width,
                             height);
});
// The pixels are not converted as texts are: `bits` reaches the page as a bare address in the
// program's memory, with no length beside it.
EM_JS(void, js_draw_picture, (int form, int left, int top, int width, int height,
                              const void* bits, int clip_left, int clip_top, int clip_width,
                              int clip_height), {
  AimclickPage.drawPicture(form, left, top, width, height, bits, clip_left, clip_top, clip_width,
                           clip_height);
});
EM_JS(void, js_draw_caption, (int form, int left, int top, int width, int height,
                              const char* caption, int caption_size, int rgb), {
  AimclickPage.drawCaption(form, left, top, width, height,
                           UTF8ToString(caption, caption_size), rgb);
});
// clang-format on

int SizeOf(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

namespace tk::page {

void StartProgram() { js_start_program(); }

std::string ApplicationName() {
  // Holding the buffer in a unique_ptr frees it even if building the std::string throws. A null
  // result skips the free and gives an empty name.
  const std::unique_ptr<char, decltype(&std::free)> name(js_application_name(), &std::free);
  return name ? std::string(name.get()) : std::string();
}

// The cast undoes the signed wrap, so -1 becomes 4294967295 again. The count starts over at 0
// about every 49.7 days; elapsed time has to be taken by unsigned subtraction, where 5 -
// 4294967290 still gives 11.
std::uint32_t TickCount() { return static_cast<std::uint32_t>(js_tick_count()); }

void StartCountdown(int id, std::uint32_t ms, bool periodic) {
  js_start_countdown(id, ms, periodic ? 1 : 0);
}

void StopCountdown(int id) { js_stop_countdown(id); }

void OpenErrorReport(const ErrorReport& report) {
  // The page's function receives JavaScript strings already copied from these bytes, so the report
  // only has to live until this call returns.
  js_open_error_report(report.title.data(), SizeOf(report.title), report.text.data(),
                       SizeOf(report.text), report.details.data(), SizeOf(report.details),
                       report.copy.data(), SizeOf(report.copy));
}

void DropErrorReport() { js_drop_error_report(); }

void ShowEnded(int status) { js_show_ended(status); }

int CreateForm(std::string_view caption, int left, int top, int client_width, int client_height,
               TSize extent, std::int32_t rgb) {
  // Only plain numbers cross, so `extent` is taken apart into its two sides. `rgb` stays signed
  // all the way, which lets -1 arrive as -1 and not as a large colour value.
  return js_create_form(caption.data(), SizeOf(caption), left, top, client_width, client_height,
                        extent.width, extent.height, rgb);
}

void DestroyForm(int form) { js_destroy_form(form); }
void ShowForm(int form) { js_show_form(form); }

void AddNative(int form, bool is_edit, std::string_view name, std::string_view text, int left,
               int top, int width, int height, std::int32_t rgb) {
  js_add_native(form, is_edit ? 1 : 0, name.data(), SizeOf(name), text.data(), SizeOf(text), left,
                top, width, height, rgb);
}

void PlaceNative(int form, int index, int left, int top, int width, int height) {
  js_place_native(form, index, left, top, width, height);
}

void WriteText(int form, int index, std::string_view text) {
  // The size goes along with the pointer, so `text` may be a slice of a longer string.
  js_write_text(form, index, text.data(), SizeOf(text));
}

void Focus(int form, int index) { js_focus(form, index); }

void ShowButtonDown(int form, int index, bool down) {
  js_show_button_down(form, index, down ? 1 : 0);
}

void Invalidate(int form, int left, int top, int width, int height) {
  js_invalidate(form, left, top, width, height);
}

int TextWidth(int form, std::string_view text) {
  return js_text_width(form, text.data(), SizeOf(text));
}

int LineHeight(int form) { return js_line_height(form); }

void ShowLabelText(int form, int index, std::string_view caption, int left, int top, int width,
                   int height) {
  // `index` counts the form's labels, apart from the native controls' numbering, so label 0 and
  // native control 0 can both exist on one form.
  js_show_label_text(form, index, caption.data(), SizeOf(caption), left, top, width, height);
}

void DrawPicture(int form, int left, int top, int width, int height, const std::uint32_t* bits,
                 int clip_left, int clip_top, int clip_width, int clip_height) {
  // The picture's whole rectangle and the clip go over separately, so a partial repaint still
  // gives the picture's full place and size.
  js_draw_picture(form, left, top, width, height, bits, clip_left, clip_top, clip_width,
                  clip_height);
}

void DrawCaption(int form, int left, int top, int width, int height, std::string_view caption,
                 std::int32_t rgb) {
  // Unlike DrawPicture, this takes no clip rectangle: the page gets just the caption's own.
  js_draw_caption(form, left, top, width, height, caption.data(), SizeOf(caption), rgb);
}

}  // namespace tk::page
