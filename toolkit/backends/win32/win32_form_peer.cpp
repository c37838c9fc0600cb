#include "win32_form_peer.h"

#include <windowsx.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "../../core/backend_events.h"
#include "../../core/button.h"
#include "../../core/drawn_controls.h"
#include "../../core/edit.h"
#include "../../core/image.h"
#include "win32_dpi.h"
#include "win32_text.h"
#include "win32_window_class.h"

namespace tk {
namespace {

constexpr wchar_t kClassName[] = L"AimclickForm";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// An edit box is its font's height, plus a 2-pixel frame and a 2-pixel margin above and below.
constexpr int kEditFrame = 8;

COLORREF ToColorRef(TColor color) {
  if (color == clBtnFace) return GetSysColor(COLOR_BTNFACE);
  if (color == clWindowText) return GetSysColor(COLOR_WINDOWTEXT);
  return RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

// Draws the core's drawn controls on a device context, from the layout's logical pixels to the
// screen's: the picture's pixels grow into squares (of whole pixels at whole scales, so a fill
// stays sharp), the caption is drawn in the font of the window's DPI.
class Win32FormPainter : public FormPainter {
 public:
  Win32FormPainter(HDC dc, DpiScale scale) : dc_(dc), scale_(scale) {}

  void DrawPicture(int left, int top, const TBitmap& picture) override {
    // The bitmap's 0xFFRRGGBB words are a top-down 32-bit DIB's blue, green, red, unused bytes.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (scale_.dpi == 96) {
      SetDIBitsToDevice(dc_, left, top, static_cast<DWORD>(picture.Width()),
                        static_cast<DWORD>(picture.Height()), 0, 0, 0,
                        static_cast<UINT>(picture.Height()), picture.Bits(), &info, DIB_RGB_COLORS);
      return;
    }
    const int x = scale_.ToPhysical(left);
    const int y = scale_.ToPhysical(top);
    SetStretchBltMode(dc_, COLORONCOLOR);  // no smoothing: a pixel grows, it does not blur
    StretchDIBits(dc_, x, y, scale_.ToPhysical(left + picture.Width()) - x,
                  scale_.ToPhysical(top + picture.Height()) - y, 0, 0, picture.Width(),
                  picture.Height(), picture.Bits(), &info, DIB_RGB_COLORS, SRCCOPY);
  }

  void DrawCaption(const TRect& where, const std::string& caption, TColor color) override {
    const std::wstring text = ToWide(caption);
    SetTextColor(dc_, ToColorRef(color));
    ExtTextOutW(dc_, scale_.ToPhysical(where.left), scale_.ToPhysical(where.top), 0, nullptr,
                text.c_str(), static_cast<UINT>(text.size()), nullptr);
  }

 private:
  HDC dc_;
  DpiScale scale_;
};

}  // namespace

Win32FormPeer::Win32FormPeer(TForm& form, HWND owner)
    : form_(form), background_(ToColorRef(form.Color())), owner_(owner) {
  measure_dc_ = CreateCompatibleDC(nullptr);
  UseFontFor(SystemDpi());

  RegisterWindowClass(kClassName, LoadCursorW(nullptr, IDC_ARROW));
  // The layout gives the corner and the client area in logical pixels; the outer window is
  // larger by its frame and caption.
  const SIZE outer = OuterSize();
  window_ = CreateWindowExW(0, kClassName, ToWide(form.Caption()).c_str(), kStyle,
                            scale_.ToPhysical(form.Left()), scale_.ToPhysical(form.Top()), outer.cx,
                            outer.cy, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw std::runtime_error("Cannot create the window");
  AttachWindowProc(window_, this, &WindowProc);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // On a monitor of another scale than the system's, the window takes that one's.
  if (const UINT dpi = WindowDpi(window_); dpi != scale_.dpi) {
    UseFontFor(dpi);
    const SIZE resized = OuterSize();
    SetWindowPos(window_, nullptr, 0, 0, resized.cx, resized.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Win32FormPeer::~Win32FormPeer() {
  attached_ = false;
  DestroyWindow(window_);
  DeleteDC(measure_dc_);
  DeleteObject(font_);
}

void Win32FormPeer::UseFontFor(UINT dpi) {
  scale_.dpi = dpi;
  HFONT old = font_;
  font_ = CreateMessageFontFor(dpi);
  SelectObject(measure_dc_, font_);
  TEXTMETRICW metrics{};
  GetTextMetricsW(measure_dc_, &metrics);
  font_height_ = metrics.tmHeight;
  if (old != nullptr) DeleteObject(old);
}

SIZE Win32FormPeer::OuterSize() const {
  return OuterSizeFor(
      {scale_.ToPhysical(form_.ClientWidth()), scale_.ToPhysical(form_.ClientHeight())}, kStyle,
      scale_.dpi);
}

RECT Win32FormPeer::ToPhysical(const TRect& area) const {
  return {scale_.ToPhysical(area.left), scale_.ToPhysical(area.top),
          scale_.ToPhysical(area.left + area.width), scale_.ToPhysical(area.top + area.height)};
}

// Moved to a monitor of another scale (or the scale changed), the window lays itself out
// again at the new one: the size the system suggests, the font and every child.
void Win32FormPeer::DpiChanged(UINT dpi, const RECT& suggested) {
  UseFontFor(dpi);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  for (const auto& [control, native] : natives_) {
    SendMessageW(native, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    PlaceNative(*control, native);
  }
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

HWND Win32FormPeer::NativeOf(const TControl& control) const {
  const auto found = natives_.find(&control);
  return found == natives_.end() ? nullptr : found->second;
}

TWinControl* Win32FormPeer::ControlOf(HWND native) const {
  const auto found = by_native_.find(native);
  return found == by_native_.end() ? nullptr : found->second;
}

// Where a native control lies in physical pixels. An edit box is as high as its font needs; a
// button as the layout says.
RECT Win32FormPeer::NativeBounds(const TControl& control) const {
  RECT bounds = ToPhysical({control.Left(), control.Top(), control.Width(), control.Height()});
  if (dynamic_cast<const TEdit*>(&control) != nullptr) {
    bounds.bottom = bounds.top + font_height_ + scale_.ToPhysical(kEditFrame);
  }
  return bounds;
}

void Win32FormPeer::PlaceNative(const TControl& control, HWND native) const {
  const RECT bounds = NativeBounds(control);
  SetWindowPos(native, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32FormPeer::AddNative(TWinControl& control) {
  auto native = std::make_unique<NativeControl>(
      NativeControl{control, [this](HWND window) { focused_ = window; }});
  HWND window = CreateNativeControl(window_, *native, font_);
  if (window == nullptr) return;
  // Above every native window made before it.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PlaceNative(control, window);
  natives_[&control] = window;
  by_native_[window] = &control;
  controls_[&control] = std::move(native);
}

void Win32FormPeer::Show() {
  if (owner_ != nullptr) ShowWindow(owner_, SW_SHOWNA);  // its task bar button
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void Win32FormPeer::Invalidate(const TRect& area) {
  const RECT rect = ToPhysical(area);
  InvalidateRect(window_, &rect, FALSE);
}

// An EDIT holds no NUL character: it shows the text up to the first one. The EN_CHANGE that
// the write raises reaches the core, which knows it for its own.
void Win32FormPeer::WriteText(TEdit& edit) {
  HWND native = NativeOf(edit);
  if (native == nullptr) return;
  const std::wstring text = ToWide(edit.Text());
  SetWindowTextW(native, text.c_str());
  const auto end = static_cast<WPARAM>(std::wstring_view(text.c_str()).size());
  SendMessageW(native, EM_SETSEL, end, static_cast<LPARAM>(end));  // the caret after the text
}

void Win32FormPeer::ShowButtonDown(TButton& button, bool down) {
  if (HWND native = NativeOf(button)) SendMessageW(native, BM_SETSTATE, down, 0);
}

void Win32FormPeer::BoundsChanged(std::span<TWinControl* const> controls) {
  HDWP moves = BeginDeferWindowPos(static_cast<int>(controls.size()));
  for (TWinControl* control : controls) {
    HWND native = NativeOf(*control);
    if (native == nullptr || moves == nullptr) continue;
    const RECT bounds = NativeBounds(*control);
    moves =
        DeferWindowPos(moves, native, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                       bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
}

void Win32FormPeer::Focus(TWinControl& control) {
  HWND native = NativeOf(control);
  if (native == nullptr) return;
  focused_ = native;
  SetFocus(native);
  if (dynamic_cast<TEdit*>(&control) != nullptr) SendMessageW(native, EM_SETSEL, 0, -1);
}

TSize Win32FormPeer::TextExtent(std::string_view text) const {
  const std::wstring wide = ToWide(text);
  SIZE size{};
  GetTextExtentPoint32W(measure_dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
  // In logical pixels, rounded up so that the text's rectangle covers all of it.
  return {scale_.ToLogicalCeil(static_cast<int>(size.cx)),
          scale_.ToLogicalCeil(wide.empty() ? font_height_ : static_cast<int>(size.cy))};
}

// Painted off screen first and copied in one go, so the play area does not flicker.
void Win32FormPeer::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  const RECT& area = paint.rcPaint;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width > 0 && height > 0) {
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP pixels = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_bitmap = SelectObject(buffer, pixels);
    HGDIOBJ old_font = SelectObject(buffer, font_);
    SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    HBRUSH background = CreateSolidBrush(background_);
    FillRect(buffer, &area, background);
    DeleteObject(background);
    SetBkMode(buffer, TRANSPARENT);
    Win32FormPainter painter(buffer, scale_);
    events::Paint(form_, painter);
    SetViewportOrgEx(buffer, 0, 0, nullptr);
    BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old_font);
    SelectObject(buffer, old_bitmap);
    DeleteObject(pixels);
    DeleteDC(buffer);
  }
  EndPaint(window_, &paint);
}

void Win32FormPeer::Command(HWND native, WORD code) {
  TWinControl* control = ControlOf(native);
  if (control == nullptr) return;
  if (auto* edit = dynamic_cast<TEdit*>(control); edit != nullptr && code == EN_CHANGE) {
    if (NativeControl& state = *controls_.at(control); state.pasting) {
      state.change_held = true;  // told again once the paste is done
      return;
    }
    events::UserEdit(*edit, ToUtf8(WindowText(native)));
  } else if (code == BN_CLICKED && dynamic_cast<TButton*>(control) != nullptr) {
    events::Click(*control);
  }
}

void Win32FormPeer::Released(int x, int y) {
  // The mouse is let go before the click runs, which may open a message box.
  releasing_ = true;
  if (GetCapture() == window_) ReleaseCapture();
  releasing_ = false;
  events::PointerUp(form_, scale_.ToLogical(x), scale_.ToLogical(y));
}

LRESULT CALLBACK Win32FormPeer::WindowProc(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  auto* self = WindowObject<Win32FormPeer>(window);
  if (self == nullptr || !self->attached_) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32FormPeer::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT paints the background with everything else
    case WM_COMMAND:
      if (lparam != 0) Command(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(window_);  // the release comes here wherever it falls
      events::PointerDown(form_, scale_.ToLogical(GET_X_LPARAM(lparam)),
                          scale_.ToLogical(GET_Y_LPARAM(lparam)));
      return 0;
    case WM_LBUTTONUP:
      Released(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_CAPTURECHANGED:
      if (!releasing_) events::PointerCancel(form_);
      return 0;
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the window was last active.
      if (LOWORD(wparam) != WA_INACTIVE && focused_ != nullptr && IsWindow(focused_)) {
        SetFocus(focused_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (focused_ != nullptr && IsWindow(focused_)) SetFocus(focused_);
      return 0;
    case WM_SYSCOMMAND:
      // An owned window minimised alone would lie on the desktop as a bare caption: the owner
      // minimises instead, which hides the window until the task bar button restores both.
      if ((wparam & 0xFFF0) == SC_MINIMIZE && owner_ != nullptr) {
        ShowWindow(owner_, SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      DpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_CLOSE:
      // The core decides: the window closes without a question and the application ends.
      events::CloseRequest(form_);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace tk
