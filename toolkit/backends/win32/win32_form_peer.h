#pragma once

#include <windows.h>

#include <map>
#include <memory>

#include "../../core/form.h"
#include "win32_dpi.h"
#include "win32_native_controls.h"

namespace tk {

// A form's top-level window. Edit boxes and buttons are native child windows, and the window
// clips them, so they always lie above what it draws itself: the drawn controls, which the
// core paints through a FormPainter from WM_PAINT. The core decides their order, what to
// repaint, what the box shows, where a click on the surface goes, where the focus moves and
// when a control moves. Its owner, when it has one, stands for it in the task bar and
// minimises for it.
class Win32FormPeer : public FormPeer {
 public:
  Win32FormPeer(TForm& form, HWND owner);
  ~Win32FormPeer() override;

  void AddNative(TWinControl& control) override;
  void Show() override;
  void Invalidate(const TRect& area) override;
  void WriteText(TEdit& edit) override;
  void BoundsChanged(std::span<TWinControl* const> controls) override;
  void Focus(TWinControl& control) override;
  void ShowButtonDown(TButton& button, bool down) override;
  TSize TextExtent(std::string_view text) const override;

  HWND Handle() const { return window_; }
  // The native window of a windowed control, or nullptr; and the other way round.
  HWND NativeOf(const TControl& control) const;
  TWinControl* ControlOf(HWND native) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();
  void Command(HWND native, WORD code);
  void UseFontFor(UINT dpi);
  SIZE OuterSize() const;
  RECT ToPhysical(const TRect& area) const;
  void DpiChanged(UINT dpi, const RECT& suggested);
  RECT NativeBounds(const TControl& control) const;
  void PlaceNative(const TControl& control, HWND native) const;
  void Released(int x, int y);

  TForm& form_;
  DpiScale scale_;            // of the monitor the window is on
  HFONT font_ = nullptr;      // the message font at that scale
  int font_height_ = 0;       // in physical pixels
  HDC measure_dc_ = nullptr;  // holds the font, for TextExtent
  COLORREF background_ = 0;
  HWND window_ = nullptr;
  HWND owner_ = nullptr;
  std::map<const TControl*, std::unique_ptr<NativeControl>> controls_;
  std::map<const TControl*, HWND> natives_;
  std::map<HWND, TWinControl*> by_native_;
  HWND focused_ = nullptr;  // the native window that last had the focus, given back on activation
  bool attached_ = true;    // false once the window is being destroyed: nothing reaches the core
  bool releasing_ = false;  // the mouse is let go after a release, which loses no press
};

}  // namespace tk
