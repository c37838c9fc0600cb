#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../../core/backend.h"

// The page's side of the web backend (web_page.js), as C++ calls. Forms and their native
// controls are named by numbers: a form's number, and a control's index in the order added.
namespace tk::page {

// A program begins on the page; one that ended before may have left its notice there.
void StartProgram();

std::string ApplicationName();
std::uint32_t TickCount();

void StartCountdown(int id, std::uint32_t ms, bool periodic);
void StopCountdown(int id);

void OpenErrorReport(const ErrorReport& report);
// Takes an open report off the page unanswered.
void DropErrorReport();
void ShowEnded(int status);

// The window of a form, not yet shown, its background `rgb` (-1 for the page's own face
// colour); returns its number. `extent` is what its controls cover from the client area's
// corner: the part a window fitted to a small page keeps in view.
int CreateForm(std::string_view caption, int left, int top, int client_width, int client_height,
               TSize extent, std::int32_t rgb);
void DestroyForm(int form);
void ShowForm(int form);
// An <input> when `is_edit`, else a <button>; `rgb` is -1 for the page's own face colour;
// `name` is the control's, by which the page may give it an accessible name and description.
void AddNative(int form, bool is_edit, std::string_view name, std::string_view text, int left,
               int top, int width, int height, std::int32_t rgb);
void PlaceNative(int form, int index, int left, int top, int width, int height);
void WriteText(int form, int index, std::string_view text);
void Focus(int form, int index);
void ShowButtonDown(int form, int index, bool down);
void Invalidate(int form, int left, int top, int width, int height);
int TextWidth(int form, std::string_view text);
// The index-th label of the form now reads `caption` at (left, top, width, height): the page
// keeps it as text for screen readers, which announce the change.
void ShowLabelText(int form, int index, std::string_view caption, int left, int top, int width,
                   int height);
int LineHeight(int form);

// Painting, from inside the page's repaint of `clip`.
void DrawPicture(int form, int left, int top, int width, int height, const std::uint32_t* bits,
                 int clip_left, int clip_top, int clip_width, int clip_height);
void DrawCaption(int form, int left, int top, int width, int height, std::string_view caption,
                 std::int32_t rgb);

}  // namespace tk::page
