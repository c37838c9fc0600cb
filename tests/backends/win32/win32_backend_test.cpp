// What the Win32 backend itself promises beyond the toolkit's rules (which the conformance
// suite holds it to): the game's window as Windows sees it, text across the UTF-16 boundary,
// the message box report, the task bar's window, a held key as Windows repeats it, and
// closing the window. Runs under Wine on an X display.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "program_resources.h"
#include "toolkit/backends/win32/win32_backend.h"
#include "toolkit/backends/win32/win32_form_peer.h"
#include "toolkit/backends/win32/win32_text.h"
#include "unit1.h"
#include "win32_test_support.h"

namespace {

void SendKey(WORD virtual_key, DWORD flags = 0, std::uint64_t time = 0) {
  SendKeyStroke(virtual_key, flags, time);
  PumpMessages();
}

void TypeUnicode(std::wstring_view text) {
  for (const wchar_t unit : text) {
    SendUnicodeStroke(unit);
    PumpMessages();
  }
}

void PutOnClipboard(std::wstring_view text) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* units = static_cast<wchar_t*>(GlobalLock(memory));
  std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
  units[text.size()] = L'\0';
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// --- text across the boundary

TEST(Win32TextTest, CrossesAsUtf16BothWaysAndReplacesWhatCannotBeConverted) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring utf16;
    std::string back;  // ToUtf8(utf16)
  };
  const Case cases[] = {
      {"empty", "", L"", ""},
      {"Cyrillic", "Интервал: 3000 мс ",
       L"\u0418\u043d\u0442\u0435\u0440\u0432\u0430\u043b: 3000 \u043c\u0441 ",
       "Интервал: 3000 мс "},
      {"outside the BMP: a surrogate pair", "\xF0\x9F\x8E\xAF", L"\xD83C\xDFAF",
       "\xF0\x9F\x8E\xAF"},
      {"a NUL inside",
       std::string("1\0"
                   "2",
                   3),
       std::wstring(L"1\0"
                    L"2",
                    3),
       std::string("1\0"
                   "2",
                   3)},
      {"a stray continuation byte",
       "a\x80"
       "b",
       L"a\uFFFDb",
       "a\xEF\xBF\xBD"
       "b"},
      {"a sequence cut short", "\xD0", L"\uFFFD", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tk::ToWide(c.utf8), c.utf16);
    EXPECT_EQ(tk::ToUtf8(c.utf16), c.back);
  }
  EXPECT_EQ(tk::ToUtf8(std::wstring(L"x\xD800y")), "x\xEF\xBF\xBDy") << "a lone surrogate";
}

// --- the game's window

class Win32GameTest : public testing::Test {
 protected:
  void SetUp() override {
    app.Initialize();
    app.CreateForm(form);
    window = dynamic_cast<tk::Win32FormPeer*>(form->Peer());
    ASSERT_NE(window, nullptr);
    form->Show();
    ASSERT_TRUE(WaitForKeys(window->Handle()));
  }

  HWND Native(const tk::TControl& control) const { return window->NativeOf(control); }

  tk::Win32Backend backend;
  tk::TApplication app{backend, ProgramResources()};
  TForm1* form = nullptr;
  tk::Win32FormPeer* window = nullptr;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[32]{};
  GetClassNameW(window, name, 32);
  return name;
}

TEST_F(Win32GameTest, WindowIsTheStoredLayoutWithNativeControlsInTheMessageFont) {
  HWND main = window->Handle();
  RECT client{};
  GetClientRect(main, &client);
  EXPECT_EQ(client.right, 139);
  EXPECT_EQ(client.bottom, 353);
  RECT outer{};
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, 301);
  EXPECT_EQ(outer.top, 160);
  EXPECT_EQ(tk::WindowText(main), L"Form1");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(main, GWL_STYLE));
  for (const DWORD bit :
       {WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CLIPCHILDREN}) {
    EXPECT_EQ(style & bit, bit) << std::hex << bit;
  }
  EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_SMALL, 0), 0);

  HWND box = Native(*form->Edit1);
  EXPECT_EQ(ClassOf(box), L"Edit");
  EXPECT_EQ(tk::WindowText(box), L"0");
  EXPECT_NE(GetWindowLongPtrW(box, GWL_STYLE) & ES_AUTOHSCROLL, 0);
  EXPECT_GT(SendMessageW(box, EM_GETLIMITTEXT, 0, 0), 1 << 30) << "the box has no length limit";
  for (const tk::TButton* button : {form->Button1, form->Button2}) {
    HWND native = Native(*button);
    EXPECT_EQ(ClassOf(native), L"Button");
    EXPECT_EQ(GetWindowLongPtrW(native, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(tk::ToUtf8(tk::WindowText(native)), button->Caption());
  }

  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  for (HWND native : {box, Native(*form->Button1), Native(*form->Button2)}) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), metrics.lfMessageFont.lfFaceName);
    EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
  }
  // The drawn label is measured in the same font.
  HFONT message_font = CreateFontIndirectW(&metrics.lfMessageFont);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, message_font);
  const std::wstring caption = tk::ToWide(form->Label1->Caption());
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  DeleteDC(dc);
  DeleteObject(message_font);
  EXPECT_EQ(window->TextExtent(form->Label1->Caption()).width, size.cx);
  EXPECT_EQ(window->TextExtent(form->Label1->Caption()).height, size.cy);
}

RECT PlaceInParent(HWND child) {
  RECT place{};
  GetWindowRect(child, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

LONG FontHeightOf(HWND native) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(native, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

void ChangeDpi(HWND window, UINT dpi, const RECT& suggested) {
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  PumpMessages();
}

// Moved to a monitor of twice the scale, the window lays its controls out at twice the size in
// the font of that scale, while the layout keeps its numbers; moved back, it is as it was.
TEST_F(Win32GameTest, DpiChangeLaysTheWindowOutAgainAtTheNewScale) {
  HWND main = window->Handle();
  tk::TWinControl* controls[] = {form->Edit1, form->Button1, form->Button2};
  RECT before[3];
  LONG font_before[3];
  for (int i = 0; i < 3; ++i) {
    before[i] = PlaceInParent(Native(*controls[i]));
    font_before[i] = FontHeightOf(Native(*controls[i]));
  }
  const tk::TSize extent_before = window->TextExtent(form->Label1->Caption());
  RECT outer_before{};
  GetWindowRect(main, &outer_before);
  const int layout_left = form->Button2->Left();

  const RECT suggested{100, 50, 100 + 400, 50 + 800};
  ChangeDpi(main, 192, suggested);
  RECT outer{};
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(controls[i]->Name());
    HWND native = Native(*controls[i]);
    const RECT place = PlaceInParent(native);
    EXPECT_EQ(place.left, 2 * before[i].left);
    EXPECT_EQ(place.top, 2 * before[i].top);
    EXPECT_EQ(place.right - place.left, 2 * (before[i].right - before[i].left));
    // The score box is as high as its font needs; the buttons as the layout says.
    if (controls[i] != form->Edit1) {
      EXPECT_EQ(place.bottom - place.top, 2 * (before[i].bottom - before[i].top));
    } else {
      EXPECT_GT(place.bottom - place.top, before[i].bottom - before[i].top + 8);
    }
    EXPECT_NEAR(FontHeightOf(native), 2 * font_before[i], 1);
  }
  EXPECT_EQ(form->Button2->Left(), layout_left) << "the layout keeps its logical numbers";
  // The label is measured in the new font, and its extent given in logical pixels.
  const tk::TSize extent = window->TextExtent(form->Label1->Caption());
  EXPECT_NEAR(extent.width, extent_before.width, 3);
  EXPECT_NEAR(extent.height, extent_before.height, 2);

  ChangeDpi(main, 96, outer_before);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(controls[i]->Name());
    const RECT place = PlaceInParent(Native(*controls[i]));
    EXPECT_EQ(place.left, before[i].left);
    EXPECT_EQ(place.top, before[i].top);
    EXPECT_EQ(place.right, before[i].right);
    EXPECT_EQ(place.bottom, before[i].bottom);
    EXPECT_EQ(FontHeightOf(Native(*controls[i])), font_before[i]);
  }
  EXPECT_EQ(window->TextExtent(form->Label1->Caption()).width, extent_before.width);
}

// The target may jump partly over the score box: it lies above the box there, so a click on
// its middle still hits it.
TEST_F(Win32GameTest, TargetOverTheScoreBoxLiesAboveIt) {
  int hits = 0;
  form->Button1->OnClick = [&hits](tk::TObject*) { ++hits; };
  // Wide enough to show the box, which lies beyond the window's first width.
  SetWindowPos(window->Handle(), nullptr, 0, 0, 800, 600,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  form->Button1->SetLeft(495);
  form->Button1->SetTop(2);
  PumpMessages();
  const POINT middle{495 + 12, 2 + 11};
  ASSERT_EQ(ChildWindowFromPointEx(window->Handle(), middle, CWP_SKIPINVISIBLE),
            Native(*form->Button1));
  RECT box{};
  GetWindowRect(Native(*form->Edit1), &box);
  MapWindowPoints(HWND_DESKTOP, window->Handle(), reinterpret_cast<POINT*>(&box), 2);
  ASSERT_TRUE(PtInRect(&box, middle)) << "the target's middle lies inside the box";

  POINT on_screen = middle;
  ClientToScreen(window->Handle(), &on_screen);
  SetCursorPos(on_screen.x, on_screen.y);
  INPUT click[2]{};
  click[0].type = click[1].type = INPUT_MOUSE;
  click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, click, sizeof(INPUT));
  EXPECT_TRUE(PumpUntil([&hits] { return hits > 0; }, 5000));
}

TEST_F(Win32GameTest, TextTypedOrWrittenCrossesAsUtf16AndAWriteIsNeverTakenForAnEdit) {
  struct Write {
    const char* what;
    std::string text;
    std::wstring shown;
  };
  // The box holds no NUL: it shows the text up to the first one, and the core keeps it all.
  const Write writes[] = {
      {"Cyrillic", "Счёт 12", L"\u0421\u0447\u0451\u0442 12"},
      {"a NUL inside",
       std::string("12\0"
                   "34",
                   5),
       L"12"},
      {"digits", "7", L"7"},
  };
  std::vector<std::string> changes;
  form->Edit1->OnChange = [&](tk::TObject*) { changes.push_back(form->Edit1->Text()); };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.what);
    changes.clear();
    form->Edit1->SetText(write.text);
    PumpMessages();
    EXPECT_EQ(tk::WindowText(Native(*form->Edit1)), write.shown);
    EXPECT_EQ(changes, std::vector<std::string>{write.text}) << "once, from the write alone";
    EXPECT_EQ(form->Edit1->Text(), write.text);
  }
  changes.clear();
  SetFocus(Native(*form->Edit1));
  SendMessageW(Native(*form->Edit1), EM_SETSEL, 0, -1);
  TypeUnicode(L"\u044f");
  // Outside the BMP by a paste: Wine's keyboard input turns each half of a pair into U+FFFD.
  PutOnClipboard(L"\U0001F3AF");
  SendKey(VK_CONTROL);
  SendKey('V');
  SendKey('V', KEYEVENTF_KEYUP);
  SendKey(VK_CONTROL, KEYEVENTF_KEYUP);
  EXPECT_EQ(changes, (std::vector<std::string>{"я", "я\xF0\x9F\x8E\xAF"}));
}

TEST_F(Win32GameTest, APasteIsToldOnceTheBoxHasLetTheClipboardGo) {
  // A change handler may open a report and wait in it: the clipboard must be free by then.
  std::vector<std::string> changes;
  std::vector<bool> clipboard_free;
  form->Edit1->OnChange = [&](tk::TObject*) {
    changes.push_back(form->Edit1->Text());
    clipboard_free.push_back(OpenClipboard(nullptr) != 0);
    if (clipboard_free.back()) CloseClipboard();
  };
  HWND box = Native(*form->Edit1);
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  PutOnClipboard(L"12");
  SendMessageW(box, WM_PASTE, 0, 0);
  PutOnClipboard(L"3\r\n4");  // a one-line box takes the first line
  SendKey(VK_CONTROL);
  SendKey('V');
  SendKey('V', KEYEVENTF_KEYUP);
  SendKey(VK_CONTROL, KEYEVENTF_KEYUP);
  EXPECT_EQ(changes, (std::vector<std::string>{"12", "123"}));
  EXPECT_EQ(clipboard_free, (std::vector<bool>{true, true}));
}

// What a test does with the report while it is open; a thread timer runs it from the box's
// modal loop, which must then see the keys it sends.
std::function<void(HWND)> on_report;
void CALLBACK WatchReport(HWND, UINT, UINT_PTR timer, DWORD) {
  if (HWND box = OpenMessageBox(); box != nullptr && on_report) {
    KillTimer(nullptr, timer);
    std::exchange(on_report, nullptr)(box);
  }
}

// Opens a report of `text`, shown whole, and returns the answer its box's own loop gave.
tk::ReportAnswer OpenReport(tk::Backend& backend, const std::string& title,
                            const std::string& text) {
  std::optional<tk::ReportAnswer> given;
  backend.OpenErrorReport(tk::ErrorReport{title, text, {}, text, {}},
                          [&given](tk::ReportAnswer a) { given = a; });
  EXPECT_TRUE(given) << "not answered before the box closed";
  return given.value_or(tk::ReportAnswer::Ok);
}

TEST_F(Win32GameTest, ReportIsAnErrorBoxOwnedByTheWindowWithOkTheDefault) {
  struct Way {
    const char* what;
    std::function<void(HWND)> answer;
    tk::ReportAnswer expected;
  };
  const Way ways[] = {
      {"OK", [](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }, tk::ReportAnswer::Ok},
      {"Enter on the default button",
       [](HWND) {
         SendKeyStroke(VK_RETURN);
         SendKeyStroke(VK_RETURN, KEYEVENTF_KEYUP);
       },
       tk::ReportAnswer::Ok},
      {"Cancel", [](HWND box) { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); },
       tk::ReportAnswer::Cancel},
      {"Escape",
       [](HWND) {
         SendKeyStroke(VK_ESCAPE);
         SendKeyStroke(VK_ESCAPE, KEYEVENTF_KEYUP);
       },
       tk::ReportAnswer::Cancel},
      {"the close box", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
       tk::ReportAnswer::Cancel},
  };
  const std::string text = tk::ErrorReportText("\"Счёт\" is not a number");
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    std::wstring title;
    std::wstring shown;
    HWND owner = nullptr;
    bool owner_enabled = true;
    bool has_icon = false;
    LRESULT default_id = 0;
    on_report = [&](HWND box) {
      title = tk::WindowText(box);
      owner = GetWindow(box, GW_OWNER);
      owner_enabled = IsWindowEnabled(window->Handle()) != FALSE;
      default_id = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0));
      for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = GetWindowLongPtrW(child, GWL_STYLE);
        if (ClassOf(child) != L"Static") continue;
        if ((style & SS_TYPEMASK) == SS_ICON) has_icon = true;
        if (std::wstring t = tk::WindowText(child); t.size() > shown.size()) shown = std::move(t);
      }
      way.answer(box);
    };
    SetTimer(nullptr, 0, 10, &WatchReport);
    EXPECT_EQ(OpenReport(backend, app.Title(), text), way.expected);
    EXPECT_EQ(title, L"win32_backend_tests");
    EXPECT_EQ(shown, tk::ToWide(text));
    EXPECT_EQ(owner, window->Handle());
    EXPECT_FALSE(owner_enabled) << "the window takes no input while the report is open";
    EXPECT_TRUE(has_icon);
    EXPECT_EQ(default_id, IDOK);
  }
}

// The task bar gives its button to the window that owns the game's: titled with the
// application's title and bearing its icon, while the game's window keeps "Form1".
TEST_F(Win32GameTest, TaskBarWindowBearsTheTitleAndMinimisesAndRestoresTheGameWithIt) {
  HWND main = window->Handle();
  HWND task_bar = GetWindow(main, GW_OWNER);
  ASSERT_NE(task_bar, nullptr);
  EXPECT_EQ(tk::WindowText(task_bar), L"win32_backend_tests");
  EXPECT_TRUE(IsWindowVisible(task_bar));
  EXPECT_EQ(GetWindow(task_bar, GW_OWNER), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(task_bar, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_EQ(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
  EXPECT_NE(SendMessageW(task_bar, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(task_bar, WM_GETICON, ICON_SMALL, 0), 0);
  RECT before{};
  GetWindowRect(main, &before);

  // Minimised from its own title bar, the game hides with its task bar button.
  SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(task_bar) && !IsWindowVisible(main); }));
  // A click on the button restores both, with the focus back in the box, where it was.
  SendMessageW(task_bar, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(PumpUntil([&] {
    return !IsIconic(task_bar) && IsWindowVisible(main) && GetForegroundWindow() == main &&
           GetFocus() == Native(*form->Edit1);
  }));
  RECT after{};
  GetWindowRect(main, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_FALSE(app.Terminated());
}

// While the report is open, the task bar's window minimises and restores it with the game's
// window, and its Close ends nothing: the report is left to be answered.
TEST_F(Win32GameTest, TaskBarWindowKeepsTheOpenReportAnswerable) {
  bool hidden_with_the_window = false;
  bool restored_in_front = false;
  bool open_after_close = false;
  on_report = [&](HWND box) {
    HWND task_bar = GetWindow(GetWindow(box, GW_OWNER), GW_OWNER);
    SendMessageW(task_bar, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    hidden_with_the_window = PumpUntil(
        [&] { return !IsWindowVisible(box) && !IsWindowVisible(window->Handle()); }, 5000);
    SendMessageW(task_bar, WM_SYSCOMMAND, SC_RESTORE, 0);
    restored_in_front = PumpUntil(
        [&] {
          return IsWindowVisible(box) && IsWindowVisible(window->Handle()) &&
                 GetForegroundWindow() == box;
        },
        5000);
    SendMessageW(task_bar, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    open_after_close = IsWindowVisible(box) != FALSE;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  SetTimer(nullptr, 0, 10, &WatchReport);
  EXPECT_EQ(OpenReport(backend, app.Title(), "text"), tk::ReportAnswer::Ok);
  PumpMessages();
  EXPECT_TRUE(hidden_with_the_window);
  EXPECT_TRUE(restored_in_front);
  EXPECT_TRUE(open_after_close);
  EXPECT_FALSE(app.Terminated());
}

// Windows repeats a held key as further key-downs with the repeat bit set, and one key-up.
TEST_F(Win32GameTest, KeyHeldWithWindowsRepeatsClicksTheFocusedButtonOnceOnItsRelease) {
  int clicks = 0;
  form->Button1->OnClick = [&clicks](tk::TObject*) { ++clicks; };
  for (const WORD key : {VK_SPACE, VK_RETURN}) {
    SCOPED_TRACE(key);
    clicks = 0;
    SetFocus(Native(*form->Button1));
    const std::uint64_t start = GetTickCount();
    SendKey(key, 0, start);
    for (std::uint64_t at = start + 500; at < start + 1000; at += 33) SendKey(key, 0, at);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(clicks, 0) << "nothing while the key is held";
    SendKey(key, KEYEVENTF_KEYUP, start + 1000);
    EXPECT_TRUE(PumpUntil([&clicks] { return clicks > 0; }));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(clicks, 1);
  }
}

// Each way on a window of its own, since the first ends its application.
TEST(Win32CloseTest, AltF4AndTheSystemMenuCloseAskTheApplicationToEnd) {
  struct Way {
    const char* what;
    std::function<void(HWND)> close;
  };
  const Way ways[] = {
      {"Alt+F4 in the box",
       [](HWND) {
         SendKey(VK_MENU);
         SendKey(VK_F4);
         SendKey(VK_F4, KEYEVENTF_KEYUP);
         SendKey(VK_MENU, KEYEVENTF_KEYUP);
       }},
      {"Close from the system menu",
       [](HWND main) { PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Close on the task bar button",
       [](HWND main) { PostMessageW(GetWindow(main, GW_OWNER), WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    tk::Win32Backend own_backend;
    tk::TApplication own_app(own_backend, ProgramResources());
    own_app.Initialize();
    TForm1* own_form = nullptr;
    own_app.CreateForm(own_form);
    auto* own_window = dynamic_cast<tk::Win32FormPeer*>(own_form->Peer());
    own_form->Show();
    ASSERT_TRUE(WaitForKeys(own_window->Handle()));
    way.close(own_window->Handle());
    EXPECT_TRUE(PumpUntil([&] { return own_app.Terminated(); }));
  }
}

}  // namespace
