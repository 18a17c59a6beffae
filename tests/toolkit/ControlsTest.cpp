/*
 * Exercises the toolkit's controls, timers, file dialogs and screen count on real windows. Each
 * test builds a form, drives it with posted or sent messages or real input, and checks the
 * resulting state or the pixels painted. Snapshot captures a window's own painting in a memory
 * bitmap through WM_PRINTCLIENT, and MakeBitmap builds glyph bitmaps for the controls. Modal boxes
 * and dialogs are answered by a qmtest::BoxDriver callback, which is given the window with the
 * awaited title while the test's own call sits in its modal loop. Join is called after that call
 * returns.
 */
#include "Application.h"
#include "BoxDriver.h"
#include "Dialogs.h"
#include "ExtControls.h"
#include "Form.h"
#include "Screen.h"
#include "StdControls.h"
#include "TestSupport.h"
#include "Timer.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace {

using namespace std::chrono_literals;

const COLORREF kOlive = RGB(128, 128, 0);

// The key is posted rather than sent, so it passes through the queue as typed input does;
// ProcessMessages then dispatches it before the caller checks the result.
void PressKey(HWND target, WORD vk) {
    PostMessageW(target, WM_KEYDOWN, vk, 0);
    PostMessageW(target, WM_KEYUP, vk, 0xC0000000);
    tk::Application::Instance().ProcessMessages();
}

RECT RectIn(HWND parent, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // RECT is laid out as two POINTs, so both corners are mapped at once from screen to parent
    // client coordinates.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A bitmap made with GDI calls; `paint` draws into it.
HBITMAP MakeBitmap(int width, int height, const std::function<void(HDC)>& paint) {
    HDC screen = GetDC(nullptr);
    // The bitmap is made compatible with the screen DC, so it gets the display's colour format; a
    // fresh memory DC would give a one-bit bitmap.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // The bitmap is selected out before the DC is deleted, so it can be handed to a control; the
    // caller owns it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void Fill(HDC dc, RECT rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// What a window's client area looks like when it paints itself into a memory bitmap.
class Snapshot {
public:
    explicit Snapshot(HWND hwnd) {
        RECT client;
        GetClientRect(hwnd, &client);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is sized to the client area, so pixel (0, 0) is the client origin.
        bitmap_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        // PRF_ERASEBKGND makes the window paint its background as well, so pixels the control does
        // not draw still show that background.
        SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~Snapshot() {
        // The original bitmap is restored first because a bitmap still selected into a DC cannot
        // be deleted.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST(UpDown, KeepsItsPlaceBesideTheEditAndClampsThePositionItShows) {
    tk::Form form("TestForm", L"Up-down", 300, 100, tk::BorderStyle::Single);
    auto& edit = form.Add<tk::Edit>(form, "StartMonitorEdit", tk::Bounds{136, 16, 41, 23}, L"", true);
    auto& upDown =
        form.Add<tk::UpDown>(form, "StartMonitorUpDown", tk::Bounds{177, 16, 16, 23}, edit, 1, 9, 9);

    RECT editRect = RectIn(form.Handle(), edit.Handle());
    RECT upDownRect = RectIn(form.Handle(), upDown.Handle());
    // The edit's width is scaled from 96 dots per inch to the form's DPI, and the up-down sits
    // flush against the edit's right edge at the same top.
    EXPECT_EQ(editRect.right - editRect.left, MulDiv(41, form.Dpi(), 96));
    EXPECT_EQ(upDownRect.left, editRect.right);
    EXPECT_EQ(upDownRect.top, editRect.top);

    EXPECT_EQ(upDown.Position(), 9);
    EXPECT_EQ(edit.Text(), L"9");
    EXPECT_EQ(upDown.Min(), 1);
    EXPECT_EQ(upDown.Max(), 9);

    // Out-of-range positions are clamped: 12 becomes the maximum 9, 0 becomes the minimum 1, and
    // the edit shows the clamped value.
    upDown.SetPosition(12);
    EXPECT_EQ(upDown.Position(), 9);
    upDown.SetPosition(0);
    EXPECT_EQ(upDown.Position(), 1);
    EXPECT_EQ(edit.Text(), L"1");

    // Narrowing the range pulls the position in; widening leaves it.
    upDown.SetPosition(9);
    upDown.SetRange(1, 2);
    EXPECT_EQ(upDown.Position(), 2);
    EXPECT_EQ(edit.Text(), L"2");
    upDown.SetRange(1, 12);
    EXPECT_EQ(upDown.Max(), 12);
    EXPECT_EQ(upDown.Position(), 2);

    upDown.SetRange(-5, 5);
    // Negative ranges are kept as given: -3 lies within -5..5 and stays.
    upDown.SetPosition(-3);
    EXPECT_EQ(upDown.Position(), -3);
}

TEST(UpDown, ArrowKeysInTheEditStepWithoutWrapping) {
    tk::Form form("TestForm", L"Up-down keys", 300, 100, tk::BorderStyle::Single);
    auto& edit = form.Add<tk::Edit>(form, "Field", tk::Bounds{8, 8, 41, 23}, L"", true);
    auto& upDown = form.Add<tk::UpDown>(form, "Steps", tk::Bounds{49, 8, 16, 23}, edit, 1, 3, 2);
    form.Show();
    SetFocus(edit.Handle());

    // Starting at 2 in the range 1..3, Up gives 3, a second Up stays at 3, and three presses of
    // Down stop at 1 without wrapping.
    PressKey(edit.Handle(), VK_UP);
    EXPECT_EQ(upDown.Position(), 3);
    PressKey(edit.Handle(), VK_UP);
    EXPECT_EQ(upDown.Position(), 3);
    for (int i = 0; i < 3; ++i)
        PressKey(edit.Handle(), VK_DOWN);
    EXPECT_EQ(upDown.Position(), 1);
    EXPECT_EQ(edit.Text(), L"1");
}

TEST(ToolButton, ClicksWithoutEverTakingTheFocus) {
    tk::Form form("TestForm", L"Tool button", 300, 100, tk::BorderStyle::Single);
    auto& edit = form.Add<tk::Edit>(form, "Field", tk::Bounds{8, 8, 100, 23}, L"");
    form.Add<tk::Bevel>(form, "Frame", tk::Bounds{4, 40, 200, 50});
    // One solid olive bitmap, two 16-pixel halves wide, serves as the glyph strip.
    HBITMAP glyphs = MakeBitmap(32, 16, [](HDC dc) { Fill(dc, {0, 0, 32, 16}, kOlive); });
    auto& tool = form.Add<tk::ToolButton>(form, "MoveUpButton", tk::Bounds{120, 8, 25, 25}, glyphs, true);
    auto& button = form.Add<tk::Button>(form, "OkButton", tk::Bounds{160, 8, 75, 25}, L"OK");
    int clicks = 0;
    tool.OnClick = [&] { ++clicks; };
    form.Show();
    SetFocus(edit.Handle());

    // BM_CLICK fires OnClick but must leave the focus on the edit.
    SendMessageW(tool.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetFocus(), edit.Handle());

    // Held down it looks pressed; released off the button it does not click.
    SendMessageW(tool.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // While the button is held down, its top-left pixel takes the button shadow colour, the
    // pressed look.
    EXPECT_EQ(Snapshot(tool.Handle()).At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    // Releasing at (-5, -5), outside the button, cancels the click.
    SendMessageW(tool.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
    EXPECT_EQ(clicks, 1);

    // A real click, through the input queue.
    RECT rect;
    GetWindowRect(tool.Handle(), &rect);
    // SendInput acts on the window under the cursor, so the form is brought forward and the cursor
    // is centred on the button first.
    SetForegroundWindow(form.Handle());
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    // Real input is processed asynchronously, so the test waits up to WaitFor's default of 10
    // seconds for the second click.
    EXPECT_TRUE(qmtest::WaitFor([&] { return clicks == 2; }));
    EXPECT_EQ(GetFocus(), edit.Handle());

    // Tab passes over it (and over the frame) to the next control that takes the focus.
    PressKey(edit.Handle(), VK_TAB);
    EXPECT_EQ(GetFocus(), button.Handle());

    // A disabled tool button ignores BM_CLICK, so the count stays at 2.
    tool.SetEnabled(false);
    SendMessageW(tool.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2);
}

TEST(Glyphs, ButtonsShowTheHalfForTheirStateAndImagesLeaveOutTheKeyColour) {
    tk::Form form("TestForm", L"Glyphs", 300, 100, tk::BorderStyle::Single);
    // Normal half: black square; greyed half: grey square; olive all around.
    HBITMAP glyphs = MakeBitmap(32, 16, [](HDC dc) {
        Fill(dc, {0, 0, 32, 16}, kOlive);
        Fill(dc, {4, 4, 12, 12}, RGB(0, 0, 0));
        Fill(dc, {20, 4, 28, 12}, RGB(128, 128, 128));
    });
    auto& tool = form.Add<tk::ToolButton>(form, "MoveTopButton", tk::Bounds{8, 8, 25, 25}, glyphs, true);
    HBITMAP picture = MakeBitmap(16, 16, [](HDC dc) {
        Fill(dc, {0, 0, 16, 16}, kOlive);
        Fill(dc, {4, 4, 12, 12}, RGB(255, 0, 0));
    });
    // The first image leaves out the olive key colour and shows the background there; the second
    // paints olive as it is.
    auto& clear = form.Add<tk::Image>(form, "Logo", tk::Bounds{40, 8, 16, 16}, picture, true, true);
    auto& opaque = form.Add<tk::Image>(form, "Plain", tk::Bounds{60, 8, 16, 16}, picture, false);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    ASSERT_EQ(form.Dpi(), 96) << "pixel positions below assume 96 dots per inch";

    // The 16 x 16 glyph sits at (4, 4) in the 25 x 25 button.
    {
        Snapshot shot(tool.Handle());
        // With the glyph at (4, 4), the black square covers (8, 8) to (16, 16), which contains
        // (12, 12); (5, 5) and (4, 19) fall on the olive border, which shows the face colour.
        EXPECT_EQ(shot.At(12, 12), RGB(0, 0, 0));
        EXPECT_EQ(shot.At(5, 5), face);
        EXPECT_EQ(shot.At(4, 19), face);
    }
    // Disabled, the button shows the greyed right half, with its grey square in the same place.
    tool.SetEnabled(false);
    {
        Snapshot shot(tool.Handle());
        EXPECT_EQ(shot.At(12, 12), RGB(128, 128, 128));
        EXPECT_EQ(shot.At(5, 5), face);
    }
    // At 168 dots per inch the glyph grows with the 44-pixel button: 28 pixels from (8, 8), the
    // square from (15, 15) to (29, 29).
    RECT suggested;
    GetWindowRect(form.Handle(), &suggested);
    // WM_DPICHANGED with the form's current rectangle rescales the controls: MulDiv(25, 168, 96)
    // gives the 44-pixel button and MulDiv(16, 168, 96) gives the 28-pixel glyph.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(168, 168), reinterpret_cast<LPARAM>(&suggested));
    {
        Snapshot shot(tool.Handle());
        // (16, 16) and (28, 28) lie inside the scaled square and (13, 13) on the scaled border;
        // the button is still disabled, so grey shows.
        EXPECT_EQ(shot.At(16, 16), RGB(128, 128, 128));
        EXPECT_EQ(shot.At(28, 28), RGB(128, 128, 128));
        EXPECT_EQ(shot.At(13, 13), face);
    }
    {
        Snapshot shot(clear.Handle());
        // The red centre shows, while the olive corners take the face colour.
        EXPECT_EQ(shot.At(8, 8), RGB(255, 0, 0));
        EXPECT_EQ(shot.At(0, 15), face);
        EXPECT_EQ(shot.At(15, 0), face);
    }
    {
        Snapshot shot(opaque.Handle());
        EXPECT_EQ(shot.At(8, 8), RGB(255, 0, 0));
        // The opaque image keeps olive in the corners.
        EXPECT_EQ(shot.At(0, 15), kOlive);
    }
}

HWND FindDescendant(HWND parent, const wchar_t* windowClass) {
    // The pair carries the wanted class in and the found handle out through LPARAM.
    // EnumChildWindows walks all descendants, the callback stops at the first class that matches
    // ignoring case, and nullptr comes back when none matches.
    std::pair<const wchar_t*, HWND> search(windowClass, nullptr);
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(param);
            wchar_t name[64];
            GetClassNameW(hwnd, name, 64);
            if (lstrcmpiW(name, s->first) != 0)
                return TRUE;
            s->second = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

TEST(Timer, FiresOnlyWhileEnabledAndNeverAfterItIsGone) {
    // A second timer's ticks show that time passed and timers were dispatched.
    tk::Timer reference(10);
    int ticks = 0;
    reference.OnTimer = [&] { ++ticks; };
    reference.SetEnabled(true);
    // Waits until the reference timer has ticked n more times, a measure of time that has passed
    // with timers dispatched.
    auto waitTicks = [&](int n) {
        int until = ticks + n;
        return qmtest::WaitFor([&] { return ticks >= until; });
    };

    int fired = 0;
    tk::Timer timer(20);
    timer.OnTimer = [&] { ++fired; };
    // A new timer starts disabled, and five reference ticks later it still has not fired.
    EXPECT_FALSE(timer.Enabled());
    ASSERT_TRUE(waitTicks(5));
    EXPECT_EQ(fired, 0);

    timer.SetEnabled(true);
    EXPECT_TRUE(qmtest::WaitFor([&] { return fired >= 3; }));
    timer.SetEnabled(false);
    // After the timer is disabled, five more reference ticks must leave the count unchanged.
    int stoppedAt = fired;
    ASSERT_TRUE(waitTicks(5));
    EXPECT_EQ(fired, stoppedAt);

    // A disabled timer made where an enabled one was destroyed must not inherit its ticks.
    std::optional<tk::Timer> slot(std::in_place, 10);
    int firedByGone = 0, firedBySuccessor = 0;
    slot->OnTimer = [&] { ++firedByGone; };
    slot->SetEnabled(true);
    ASSERT_TRUE(qmtest::WaitFor([&] { return firedByGone > 0; }));
    // reset destroys the enabled timer; its successor is made in the same storage and never
    // enabled, so a stray tick to either shows in the counters.
    slot.reset();
    int goneAt = firedByGone;
    slot.emplace(10);
    slot->OnTimer = [&] { ++firedBySuccessor; };
    ASSERT_TRUE(waitTicks(5));
    EXPECT_EQ(firedByGone, goneAt);
    EXPECT_EQ(firedBySuccessor, 0);
}

TEST(Timer, AnExceptionShowsOneErrorBoxAndTheTimerGoesOn) {
    tk::Application::Instance().SetTitle(L"Timer test");
    std::atomic<int> ticks = 0;
    tk::Timer reference(10);
    reference.OnTimer = [&] { ++ticks; };
    reference.SetEnabled(true);
    std::atomic<int> calls = 0;
    tk::Timer failing(10);
    // Only the first call throws; later calls return normally, so the timer can carry on once the
    // box is closed.
    failing.OnTimer = [&] {
        if (++calls == 1)
            throw tk::Error(L"Tick failed");
    };

    // While the box is up, the other timer runs in its loop but the failing one does not
    // come back; then the box is closed.
    std::wstring text;
    int callsWhileShown = -1;
    int boxes = 0;
    qmtest::BoxDriver closer(L"Timer test", [&](HWND box) {
        // Waits for 10 more reference ticks, or at most about 10 seconds (400 × 25 ms), to show
        // that the message loop keeps running while the box is up.
        int until = ticks + 10;
        for (int i = 0; i < 400 && ticks < until; ++i)
            Sleep(25);
        callsWhileShown = calls;
        // Counts every top-level dialog titled "Timer test", which must be exactly one while the
        // box is shown.
        for (HWND w = FindWindowW(L"#32770", L"Timer test"); w;
             w = FindWindowExW(nullptr, w, L"#32770", L"Timer test"))
            ++boxes;
        text = qmtest::MessageBoxText(box);
        // Posted, so this callback does not wait for the box to handle it.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    failing.SetEnabled(true);
    // A third call must come after the box closes; 20 seconds leaves room for the callback's
    // 10-second wait.
    EXPECT_TRUE(qmtest::WaitFor([&] { return calls >= 3; }, 20s));
    closer.Join();
    // The box shows the error's text with a full stop added.
    EXPECT_EQ(text, L"Tick failed.");
    EXPECT_EQ(callsWhileShown, 1);
    EXPECT_EQ(boxes, 1);
}

void TypeFileName(HWND dialog, const std::wstring& name) {
    // Sets the text of the first Edit control found among the dialog's descendants.
    SendMessageW(FindDescendant(dialog, L"Edit"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void Press(HWND dialog, int id) {
    // Sent as BN_CLICKED with the button's handle, as a real click notifies its dialog, and posted
    // so that this call returns first.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST(FileDialog, OpenGivesTheFullPathAndKeepsNameAndFilterForTheNextRun) {
    qmtest::TempDir dir;
    qmtest::WriteBytes(dir.File(L"chosen.qlmv"), "x");
    tk::FileDialog dialog(tk::FileDialog::Kind::Open, "OpenDialogW");
    dialog.Title = L"Open test";
    dialog.Filter = L"Settings files (*.qlmv)|*.qlmv|All files (*.*)|*.*";
    dialog.DefaultExt = L"qlmv";
    dialog.InitialDir = dir.Path();
    dialog.Options = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;

    std::vector<std::wstring> filters;
    qmtest::BoxDriver pick(L"Open test", [&](HWND box) {
        // cmb1 is the common dialog's file-type combo box.
        HWND types = GetDlgItem(box, cmb1);
        LRESULT count = SendMessageW(types, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t item[256] = {};
            SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
            filters.push_back(item);
        }
        // What the combo box tells its dialog when the user picks the second type.
        SendMessageW(types, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL sends no notification, so CBN_SELENDOK and then CBN_SELCHANGE are sent as a
        // real pick sends them.
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        // A bare name is looked for in the initial folder.
        TypeFileName(box, L"chosen.qlmv");
        Press(box, IDOK);
    });
    bool chosen = dialog.Execute(nullptr);
    pick.Join();
    EXPECT_TRUE(chosen);
    // Each pipe-separated description and pattern pair becomes one combo item showing its
    // description.
    EXPECT_EQ(filters, (std::vector<std::wstring>{L"Settings files (*.qlmv)", L"All files (*.*)"}));
    EXPECT_EQ(dialog.FileName, dir.File(L"chosen.qlmv"));
    // FilterIndex counts from 1, so the second type gives 2.
    EXPECT_EQ(dialog.FilterIndex, 2);

    std::wstring offered;
    // On the second run the dialog must offer the name chosen before, and cancelling must leave
    // FileName and FilterIndex unchanged.
    qmtest::BoxDriver cancel(L"Open test", [&](HWND box) {
        offered = qmtest::WindowText(FindDescendant(box, L"Edit"));
        Press(box, IDCANCEL);
    });
    chosen = dialog.Execute(nullptr);
    cancel.Join();
    EXPECT_FALSE(chosen);
    EXPECT_NE(offered.find(L"chosen.qlmv"), std::wstring::npos);
    EXPECT_EQ(dialog.FileName, dir.File(L"chosen.qlmv"));
    EXPECT_EQ(dialog.FilterIndex, 2);
}

TEST(FileDialog, SaveAddsTheDefaultExtension) {
    qmtest::TempDir dir;
    tk::FileDialog dialog(tk::FileDialog::Kind::Save, "SaveDialogW");
    dialog.Title = L"Save test";
    dialog.Filter = L"Settings files (*.qlmv)|*.qlmv|All files (*.*)|*.*";
    dialog.DefaultExt = L"qlmv";
    dialog.Options = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    qmtest::BoxDriver save(L"Save test", [&](HWND box) {
        // A full path with no extension, to which the dialog appends DefaultExt to give new.qlmv.
        TypeFileName(box, dir.File(L"new"));
        Press(box, IDOK);
    });
    bool chosen = dialog.Execute(nullptr);
    save.Join();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.FileName, dir.File(L"new.qlmv"));
}

TEST(Screen, CountsEveryHeadOfTheDisplay) {
    // The test display has two heads of different sizes.
    EXPECT_GE(tk::ScreenMonitorCount(), 2);
}

} // namespace
