// The conformance cases on the Win32 backend, under Wine on an X display: real thread timers,
// input as real messages (keys through SendInput with the timestamps a case gives, mouse
// clicks posted to the windows), error reports answered from a timer while their modal loop
// runs, pixels read back from the window as last painted.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backends/win32/win32_test_support.h"
#include "conformance_test.h"
#include "toolkit/backends/win32/win32_backend.h"
#include "toolkit/backends/win32/win32_form_peer.h"
#include "toolkit/backends/win32/win32_text.h"

namespace {

class Win32Driver;
// A thread timer's callback is handed no pointer of the caller's, so WatchReports finds its driver
// here. There is one slot, so one driver at a time has its reports answered.
Win32Driver* answering_driver = nullptr;  // the driver whose reports the watcher answers

// Each input method queues its messages and then pumps this thread's queue, so the form has
// handled them by the time the method returns. A report opened by that input runs its modal loop
// inside the pump, where the timer set by the constructor still fires and answers it.
class Win32Driver : public Driver {
 public:
  Win32Driver() : app_(backend_, ConformanceResources()) {
    app_.Initialize();
    app_.CreateForm(form_);
    window_ = dynamic_cast<tk::Win32FormPeer*>(form_->Peer());
    for (tk::TWinControl* control : form_->NativeControls()) {
      // Subclassed before Show, so the messages that showing the form causes are counted too,
      // while those from creating the controls are not.
      SetWindowSubclass(window_->NativeOf(*control), &CountMessages, kMessageCounter,
                        reinterpret_cast<DWORD_PTR>(&counts_));
    }
    form_->Show();
    EXPECT_TRUE(WaitForKeys(window_->Handle()));
    // Set before the timer starts, as the callback does nothing while this is null.
    answering_driver = this;
    watcher_ = SetTimer(nullptr, 0, 10, &WatchReports);
  }
  ~Win32Driver() override {
    KillTimer(nullptr, watcher_);
    answering_driver = nullptr;
    // `counts_` is declared after `app_` and so is destroyed before it. A native window still
    // subclassed then would count its last messages into a dead map.
    for (tk::TWinControl* control : form_->NativeControls()) {
      RemoveWindowSubclass(window_->NativeOf(*control), &CountMessages, kMessageCounter);
    }
  }

  tk::TApplication& App() override { return app_; }
  TLoggingForm& Form() override { return *form_; }

  void Click(tk::TWinControl& control) override {
    HWND native = window_->NativeOf(control);
    RECT client{};
    GetClientRect(native, &client);
    // A client rectangle starts at 0, 0, so half of right and bottom is the middle: a 75 by 25
    // button is clicked at (37, 12).
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(native, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(native, WM_LBUTTONUP, 0, middle);
    PumpMessages();
  }
  void ClickAt(int x, int y) override {
    // Where the system would send it: the topmost child window there, or the form's own.
    POINT at{x, y};
    // A point on no child gives the form's window itself; null comes back only for a point outside
    // its client area.
    HWND target = ChildWindowFromPointEx(window_->Handle(), at, CWP_SKIPINVISIBLE);
    if (target == nullptr) target = window_->Handle();
    // Mouse messages carry coordinates of the window that gets them. For a child at (100, 40), a
    // click at (110, 45) of the form becomes (10, 5); for the form itself nothing changes.
    MapWindowPoints(window_->Handle(), target, &at, 1);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PumpMessages();
  }
  void PressAt(int x, int y) override {
    // Goes to the form's window even where a child lies, unlike ClickAt. The release is a call of
    // its own, so a case can act while the button is held.
    PostMessageW(window_->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpMessages();
  }
  void ReleaseAt(int x, int y) override {
    PostMessageW(window_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpMessages();
  }
  void Type(const std::string& characters) override {
    // Having no focus fails here too, since the cast of null is null; the assertion then returns
    // before a key is sent.
    ASSERT_NE(dynamic_cast<const tk::TEdit*>(Focused()), nullptr) << "no box has the focus";
    for (const wchar_t unit : tk::ToWide(characters)) {
      SendUnicodeStroke(unit);
      // Pumped after each unit, so every character is an edit of its own.
      PumpMessages();
    }
  }
  void Press(Keystroke key) override {
    // Indexed by the value of Keystroke, so the entries must keep that enum's order. The Tab
    // entries differ only in the modifier picked below.
    static constexpr WORD kKeys[] = {VK_TAB, VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_TAB};
    const WORD virtual_key = kKeys[static_cast<int>(key)];
    // The arrow keys proper are extended keys; without the flag they would count as those of the
    // numeric keypad.
    const DWORD extended = virtual_key == VK_TAB ? 0 : KEYEVENTF_EXTENDEDKEY;
    const WORD modifier = key == Keystroke::ShiftTab  ? VK_SHIFT
                          : key == Keystroke::CtrlTab ? VK_CONTROL
                                                      : 0;
    // The modifier goes down first and up last: released early it would not apply to the key, and
    // left down it would change the keys of later calls.
    if (modifier != 0) SendKeyStroke(modifier, 0, 0);
    SendKeyStroke(virtual_key, extended, 0);
    SendKeyStroke(virtual_key, extended | KEYEVENTF_KEYUP, 0);
    if (modifier != 0) SendKeyStroke(modifier, KEYEVENTF_KEYUP, 0);
    PumpMessages();
  }
  void KeyDown(ClickKey key, std::uint64_t time) override {
    SendKeyStroke(VirtualKeyOf(key), 0, time);
    PumpMessages();
  }
  void KeyUp(ClickKey key, std::uint64_t time) override {
    SendKeyStroke(VirtualKeyOf(key), KEYEVENTF_KEYUP, time);
    PumpMessages();
  }
  // Windows repeats a held key as further key-downs, marked by the previous key state.
  void KeyRepeat(ClickKey key, std::uint64_t time) override { KeyDown(key, time); }
  bool MarksRepeats() const override { return true; }

  bool RunUntil(const std::function<bool()>& done, int bound_ms) override {
    return PumpUntil(done, bound_ms);
  }
  void RunFor(int ms) override {
    // A condition that never holds keeps the pump going for the whole time, so timers go on firing
    // meanwhile.
    RunUntil([] { return false; }, ms);
  }

  void AnswerReports(ReportAnswerer answer) override { answer_ = std::move(answer); }
  // Under Wine the task dialog is made of child windows: the details are the text that the
  // expander's click brings into view.
  std::string ShowReportDetails() override {
    for (HWND child : Children(open_report_)) {
      // Finding the text at position 0 makes this a test of the prefix, so "Show Details..."
      // matches.
      if (!IsClass(child, L"Button") || tk::WindowText(child).rfind(L"Show Details", 0) != 0) {
        continue;
      }
      // Taken before the click, so that the details can be told as the text that was not in view
      // earlier.
      const std::vector<std::wstring> before = ShownTexts(open_report_);
      SendMessageW(child, BM_CLICK, 0, 0);
      PumpMessages();
      for (std::wstring& text : ShownTexts(open_report_)) {
        if (std::find(before.begin(), before.end(), text) == before.end()) {
          return tk::ToUtf8(text);
        }
      }
      // Differs from the empty string below, which means that the report has no such button.
      return "(no details shown)";
    }
    return {};
  }
  std::string CopyReport() override {
    const std::wstring marker = L"(nothing copied)";
    // With a known text in place first, the copy shows as a change of the clipboard. If none comes
    // within 5000 ms, the marker itself is returned.
    PutOnClipboard(marker);
    if (!WaitForKeys(open_report_)) return "(the report never took the keys)";
    SendKeyStroke(VK_CONTROL);
    SendKeyStroke('C');
    SendKeyStroke('C', KEYEVENTF_KEYUP);
    SendKeyStroke(VK_CONTROL, KEYEVENTF_KEYUP);
    std::wstring copied = marker;
    PumpUntil([&] { return (copied = ClipboardText()) != marker; }, 5000);
    std::wstring lines;
    for (const wchar_t unit : copied) {
      // Line ends lose their carriage return: "a\r\nb" becomes "a\nb".
      if (unit != L'\r') lines += unit;
    }
    return tk::ToUtf8(lines);
  }

  const tk::TWinControl* Focused() override { return window_->ControlOf(GetFocus()); }
  std::string SelectedText() override {
    HWND focused = GetFocus();
    if (dynamic_cast<const tk::TEdit*>(window_->ControlOf(focused)) == nullptr) return {};
    DWORD start = 0;
    DWORD end = 0;
    // The positions come through the pointers, as the message's return value has only 16 bits for
    // each. With "12345" in the box, 2 and 5 select "345".
    SendMessageW(focused, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return tk::ToUtf8(tk::WindowText(focused).substr(start, end - start));
  }
  std::string ShownText(const tk::TEdit& edit) override {
    return tk::ToUtf8(tk::WindowText(window_->NativeOf(edit)));
  }
  tk::TRect NativeBounds(const tk::TWinControl& control) override {
    RECT r{};
    GetWindowRect(window_->NativeOf(control), &r);
    // Maps the rectangle as two points from screen to client coordinates. With the client area at
    // (100, 50) on the screen, a control from (110, 70) to (185, 95) gives 10, 20, 75, 25.
    MapWindowPoints(nullptr, window_->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  int NativeTextWrites(const tk::TEdit& edit) override {
    // A window with no entry yet gets one of 0, so a control never written to reads as 0.
    return counts_.text_writes[window_->NativeOf(edit)];
  }
  int NativeMoves(const tk::TWinControl& control) override {
    return counts_.moves[window_->NativeOf(control)];
  }
  bool ShownDown(const tk::TButton& button) override {
    return (SendMessageW(window_->NativeOf(button), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  }
  std::vector<std::uint32_t> Pixels(const tk::TRect& area) override {
    // What the window last painted, read back from its surface: nothing is repainted here.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = area.width;
    // A negative height stores the top row first, so pixel (x, y) is word y * width + x.
    info.bmiHeader.biHeight = -area.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window_dc = GetDC(window_->Handle());
    HDC copy = CreateCompatibleDC(window_dc);
    HBITMAP pixels = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(copy, pixels);
    BitBlt(copy, 0, 0, area.width, area.height, window_dc, area.left, area.top, SRCCOPY);
    // GDI may batch its calls; the copy must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> read;
    // The top byte of a 32-bit pixel carries no colour, so it is cleared: 0xFF102030 reads as
    // 0x102030.
    for (int i = 0; i < area.width * area.height; ++i) read.push_back(words[i] & 0xFFFFFFu);
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(copy, old);
    DeleteObject(pixels);
    DeleteDC(copy);
    ReleaseDC(window_->Handle(), window_dc);
    return read;
  }

 private:
  // The callback and this id together name the subclass, so removing it takes the same pair as
  // setting it.
  static constexpr UINT_PTR kMessageCounter = 2;

  // What the native windows were told, counted from their own messages.
  struct Counts {
    std::map<HWND, int> moves;
    std::map<HWND, int> text_writes;
  };

  static WORD VirtualKeyOf(ClickKey key) { return key == ClickKey::Space ? VK_SPACE : VK_RETURN; }

  static LRESULT CALLBACK CountMessages(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR, DWORD_PTR data) {
    Counts& counts = *reinterpret_cast<Counts*>(data);
    // A change of size or stacking alone carries SWP_NOMOVE and is not counted.
    if (message == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(lparam)->flags & SWP_NOMOVE) == 0) {
      ++counts.moves[window];
    } else if (message == WM_SETTEXT) {
      ++counts.text_writes[window];
    }
    // Every message is passed on, counted or not, so the control behaves as it would without the
    // counter.
    return DefSubclassProc(window, message, wparam, lparam);
  }

  static std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      children.push_back(child);
    }
    return children;
  }

  static bool IsClass(HWND window, const wchar_t* name) {
    // A longer class name is cut to 15 characters and its terminator, which is ample for the names
    // compared here.
    wchar_t found[16]{};
    GetClassNameW(window, found, 16);
    return _wcsicmp(found, name) == 0;
  }

  // The texts of the report's static controls in view.
  static std::vector<std::wstring> ShownTexts(HWND box) {
    std::vector<std::wstring> texts;
    for (HWND child : Children(box)) {
      if (IsClass(child, L"Static") && IsWindowVisible(child)) {
        texts.push_back(tk::WindowText(child));
      }
    }
    return texts;
  }

  // The message of a report: the longest text in view.
  static std::string ReportText(HWND box) {
    std::wstring longest;
    for (std::wstring& text : ShownTexts(box)) {
      if (text.size() > longest.size()) longest = std::move(text);
    }
    return tk::ToUtf8(longest);
  }

  static void PutOnClipboard(const std::wstring& text) {
    // Includes the terminator that CF_UNICODETEXT needs: 16 characters take 34 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }

  static std::wstring ClipboardText() {
    if (!OpenClipboard(nullptr)) return {};
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // Copied while the block is locked and the clipboard open, as the data belongs to the
      // clipboard.
      text = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }

  static void CALLBACK WatchReports(HWND, UINT, UINT_PTR, DWORD) {
    Win32Driver* self = answering_driver;
    // The answer may itself pump messages, as ShowReportDetails and CopyReport do, and this timer
    // then fires again inside it; the flag stops a second answer to the same report.
    if (self == nullptr || self->answering_) return;
    HWND box = OpenMessageBox();
    // Forgotten once no report is open, so a later one that happens to get the same handle is
    // still answered.
    if (box == nullptr) self->answered_ = nullptr;
    if (box == nullptr || box == self->answered_) return;
    self->answering_ = true;
    // Lets ShowReportDetails and CopyReport, called from within the answer, find the report.
    self->open_report_ = box;
    const tk::ReportAnswer answer =
        self->answer_ ? self->answer_(ReportText(box)) : tk::ReportAnswer::Ok;
    self->open_report_ = nullptr;
    self->answering_ = false;
    // The report stays open until it handles the posted command, and ticks before then must not
    // answer it again.
    self->answered_ = box;
    PostMessageW(box, WM_COMMAND, answer == tk::ReportAnswer::Ok ? IDOK : IDCANCEL, 0);
  }

  // Declared before `app_`, which is built on it, and so destroyed after it.
  tk::Win32Backend backend_;
  tk::TApplication app_;
  TLoggingForm* form_ = nullptr;
  tk::Win32FormPeer* window_ = nullptr;
  Counts counts_;
  UINT_PTR watcher_ = 0;
  ReportAnswerer answer_;
  bool answering_ = false;
  HWND open_report_ = nullptr;  // while `answer_` decides it
  // The report already answered, kept only to compare handles; null when none is open.
  HWND answered_ = nullptr;
};

AIMCLICK_CONFORMANCE_DRIVER(Win32, Win32Driver);

}  // namespace
