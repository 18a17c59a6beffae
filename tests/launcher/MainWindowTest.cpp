/*
 * Unit tests of the launcher's main window, driven inside the test process. Each test gets a fresh
 * TMainForm with the localization resources cleared around it, and calls its handlers directly:
 * button clicks, idle, activation and window messages. Message boxes and file dialogs that a
 * handler opens are answered from the driver's thread by BoxDriver subclasses. BoxAnswerer records
 * what a box showed and presses a button; DialogDriver types a file name or cancels. Each is made
 * before the call that opens its window and joined or destroyed after it. Look snapshots of every
 * control's place and font let layouts be compared across resolution changes.
 */
#include "AboutUnit.h"
#include "AnsiText.h"
#include "Application.h"
#include "BoxDriver.h"
#include "Localizer.h"
#include "MainUnit.h"
#include "PathFit.h"
#include "PresentationLibrary.h"
#include "Screen.h"
#include "StartUp.h"
#include "TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

namespace {

using Items = std::vector<std::wstring>;

// What a message box showed: its text, its place and the work area of its monitor.
struct SeenBox {
    std::wstring text;
    RECT rect{};
    RECT workArea{};
    // Where its text and its icon lie on the screen; the icon's rectangle stays empty when none shows.
    RECT textRect{};
    RECT iconRect{};
    // tmHeight of the text control's font, used as the allowed gap between the tops of the icon
    // and the text.
    int lineHeight = 0;
    // How wide each line of the text is in the box's font.
    std::vector<int> lineWidths;
};

// Answers the next message box of this process with the given button; read what it saw after
// Join(). The record is a base before the driver, so that it outlives the driver's thread.
class BoxAnswerer : public SeenBox, public qmtest::BoxDriver {
public:
    // The callback receives the box's handle. It records the box's rectangle and its nearest
    // monitor's work area, the text, and the rectangle of any visible icon static that holds an
    // icon. For each text control with text, it keeps the control's rectangle and the width of
    // each line in that control's font. Then it posts the button's command so the box closes. With
    // several non-empty text controls, the last one sets textRect and lineHeight, while lineWidths
    // collects the lines of all of them.
    explicit BoxAnswerer(int button)
        : BoxDriver(kApplicationTitle, [this, button](HWND box) {
              GetWindowRect(box, &rect);
              MONITORINFO monitor{};
              monitor.cbSize = sizeof(monitor);
              GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
              workArea = monitor.rcWork;
              text = qmtest::MessageBoxText(box);
              for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                  // Class names longer than 15 characters are cut, which cannot make any other
                  // class equal "Static".
                  wchar_t cls[16] = {};
                  GetClassNameW(child, cls, 16);
                  if (lstrcmpiW(cls, L"Static") == 0 &&
                      (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
                      SendMessageW(child, STM_GETICON, 0, 0))
                      GetWindowRect(child, &iconRect);
              }
              for (HWND child : qmtest::MessageBoxTextControls(box)) {
                  if (qmtest::WindowText(child).empty())
                      continue;
                  GetWindowRect(child, &textRect);
                  HDC dc = GetDC(child);
                  HGDIOBJ old =
                      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
                  TEXTMETRICW metrics{};
                  GetTextMetricsW(dc, &metrics);
                  lineHeight = metrics.tmHeight;
                  // Splits on '\n'. For the last line find gives npos, and substr with a count of
                  // npos - start takes the rest. "a\nb" gives "a" and "b"; a trailing '\n' adds an
                  // empty last line.
                  for (size_t start = 0, end = 0; end != std::wstring::npos; start = end + 1) {
                      end = text.find(L'\n', start);
                      const std::wstring line = text.substr(start, end - start);
                      SIZE size{};
                      GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
                      lineWidths.push_back(size.cx);
                  }
                  // The DC's first font is selected back before the DC is released.
                  SelectObject(dc, old);
                  ReleaseDC(child, dc);
              }
              // Posted, not sent, so the callback returns to the driver before the box handles the
              // button.
              PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
          }) {}
};

// The edit that takes the file name in a file dialog.
HWND FileNameEdit(HWND dialog) {
    // Follows the ComboBoxEx32, ComboBox, Edit chain of the newer dialog layout and falls back to
    // a direct Edit child when any link is missing.
    HWND edit = FindWindowExW(dialog, nullptr, L"ComboBoxEx32", nullptr);
    if (edit)
        edit = FindWindowExW(edit, nullptr, L"ComboBox", nullptr);
    if (edit)
        edit = FindWindowExW(edit, nullptr, L"Edit", nullptr);
    return edit ? edit : FindWindowExW(dialog, nullptr, L"Edit", nullptr);
}

// Waits for a file dialog of the given title and for its file name edit, then chooses the file
// (or cancels when the file name is empty).
class DialogDriver : public qmtest::BoxDriver {
public:
    // Waits until the file name edit exists and is visible. An empty file posts IDCANCEL;
    // otherwise the name is set with WM_SETTEXT and IDOK is posted, so the dialog takes the name
    // as if typed.
    DialogDriver(const std::wstring& title, std::wstring file)
        : BoxDriver(title, [file](HWND dialog) {
              HWND edit = nullptr;
              EXPECT_TRUE(qmtest::WaitFor([&] {
                  edit = FileNameEdit(dialog);
                  return edit && IsWindowVisible(edit);
              })) << "the file dialog has no file name edit";
              if (file.empty()) {
                  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                  return;
              }
              SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
              PostMessageW(dialog, WM_COMMAND, IDOK, 0);
          }) {}
};

// The logical font of whatever font the window reports through WM_GETFONT.
LOGFONTW FontOf(HWND hwnd) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Pixel width of text in the window's own font, measured on a DC of that window; the DC's font is
// restored before release.
int TextWidth(HWND hwnd, const std::wstring& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size.cx;
}

// Where every control of a window lies and the font that it shows its text in.
using Look = std::vector<std::tuple<std::string, int, int, int, int, LONG, LONG, LONG, std::wstring>>;

// Walks the controls depth first, each parent before its children, in Children() order. Two looks
// of the same form therefore compare entry by entry. Rectangles are mapped from the screen into
// the top window's client area, so moving the window does not change them.
void AddLook(const tk::Form& window, const tk::Control& parent, Look& look) {
    for (const tk::Control* control : parent.Children()) {
        RECT rect;
        GetWindowRect(control->Handle(), &rect);
        MapWindowPoints(HWND_DESKTOP, window.Handle(), reinterpret_cast<POINT*>(&rect), 2);
        const LOGFONTW font = FontOf(control->Handle());
        look.emplace_back(control->Name(), rect.left, rect.top, rect.right, rect.bottom, font.lfHeight,
                          font.lfWidth, font.lfWeight, font.lfFaceName);
        AddLook(window, *control, look);
    }
}

Look LookOf(const tk::Form& window) {
    Look look;
    AddLook(window, window, look);
    return look;
}

// Sends a resolution change whose suggested rectangle is the window's current one, so only the
// resolution changes, not the place.
void MoveToDpi(const tk::Form& window, int dpi) {
    RECT suggested;
    GetWindowRect(window.Handle(), &suggested);
    SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class MainWindowTest : public ::testing::Test {
protected:
    // Resources are cleared before the form is built so no translation from an earlier test
    // applies, and again after it goes so none carries over.
    void SetUp() override {
        qm::L10NResources.clear();
        form = std::make_unique<TMainForm>();
    }
    void TearDown() override {
        form.reset();
        qm::L10NResources.clear();
    }
    // Replaces every item, then selects the given indexes; with no indexes nothing is selected.
    void SetList(const Items& items, std::initializer_list<int> selected = {}) {
        form->PPTFileNameListBoxW->Clear();
        for (auto& item : items)
            form->PPTFileNameListBoxW->Append(item);
        for (int i : selected)
            form->PPTFileNameListBoxW->SetSelected(i, true);
    }
    Items List() const { return form->PPTFileNameListBoxW->Items(); }
    std::vector<int> Selection() const {
        std::vector<int> marks;
        for (int i = 0; i < form->PPTFileNameListBoxW->Count(); ++i)
            if (form->PPTFileNameListBoxW->Selected(i))
                marks.push_back(i);
        return marks;
    }
    // Runs the idle handler once and expects it to report that no more idle work is wanted.
    void Idle() {
        bool done = false;
        form->ApplicationIdle(done);
        EXPECT_TRUE(done);
    }
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainWindowTest, ControlsCarryTheirRunTimeNamesCaptionsAndPlaces) {
    const std::vector<std::pair<tk::Control*, std::string>> expected = {
        {form->MonitorsLabelW, "MonitorsLabelW"},
        {form->QuillmontPageControlW, "QuillmontPageControlW"},
        {form->PresTabSheetW, "PresTabSheetW"},
        {form->AddButtonW, "AddButtonW"},
        {form->PPTFileNameListBoxW, "PPTFileNameListBoxW"},
        {form->MoveTopButton, "MoveTopButton"},
        {form->StartMonitorEdit, "StartMonitorEdit"},
        {form->StartMonitorUpDown, "StartMonitorUpDown"},
        {form->ViewerFileNameEditW, "ViewerFileNameEditW"},
        {form->ViewerFileNameButton, "ViewerFileNameButton"},
        {form->StartShowButtonW, "StartShowButtonW"},
        {form->ExitButtonW, "ExitButtonW"},
    };
    for (auto& [control, name] : expected)
        EXPECT_EQ(control->Name(), name);
    EXPECT_EQ(form->Name(), "MainForm");
    EXPECT_EQ(form->Caption(), L"Quillmont");
    EXPECT_EQ(form->AddButtonW->Parent(), form->PresTabSheetW);
    EXPECT_EQ(form->Label2W->Parent(), form->SettingsTabSheetW);
    EXPECT_EQ(form->StartShowButtonW->Caption(), L"&Start Show");
    EXPECT_TRUE(form->StartShowButtonW->IsDefault());
    RECT client;
    GetClientRect(form->Handle(), &client);
    // At 96 the client area is 641 by 441. At 144, MulDiv(641, 144, 96) is 961.5, which MulDiv
    // rounds to 962.
    EXPECT_EQ(client.right, MulDiv(641, form->Dpi(), 96));
    EXPECT_EQ(client.bottom, MulDiv(441, form->Dpi(), 96));
    // Design position 9 until the first activation.
    EXPECT_EQ(form->StartMonitorUpDown->Position(), 9);
    EXPECT_EQ(form->StartMonitorEdit->Text(), L"9");
}

TEST_F(MainWindowTest, MovedToAScreenOf144DpiItTakesTheSuggestedRectangleAndScalesControlsAndFonts) {
    form->Localize(0x0409);
    LOGFONTW before{};
    GetObjectW(form->Font().Handle(), sizeof(before), &before);
    const int oldDpi = form->Dpi();
    RECT suggested{40, 30, 40 + 980, 30 + 700};
    // A rectangle of 980 by 700 at 40,30 that the window must take exactly.
    SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    RECT window;
    GetWindowRect(form->Handle(), &window);
    EXPECT_TRUE(EqualRect(&window, &suggested));
    auto size = [](tk::Control* control) {
        RECT rect;
        GetWindowRect(control->Handle(), &rect);
        return std::pair<int, int>(rect.right - rect.left, rect.bottom - rect.top);
    };
    // Sizes scale from design values: 89 by 25 at 144 is 133.5 by 37.5, rounded by MulDiv to 134
    // by 38.
    EXPECT_EQ(size(form->ExitButtonW), std::pair(MulDiv(89, 144, 96), MulDiv(25, 144, 96)));
    EXPECT_EQ(size(form->PPTFileNameListBoxW), std::pair(MulDiv(449, 144, 96), MulDiv(319, 144, 96)));
    LOGFONTW after{};
    const auto buttonFont =
        reinterpret_cast<HFONT>(SendMessageW(form->ExitButtonW->Handle(), WM_GETFONT, 0, 0));
    GetObjectW(buttonFont, sizeof(after), &after);
    // The button font's height is scaled from the form font by 144 over the resolution it had
    // before, with the same face.
    EXPECT_EQ(after.lfHeight, MulDiv(before.lfHeight, 144, oldDpi));
    EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
}

TEST_F(MainWindowTest, ResolutionsThereAndBackGiveTheFirstLookAgainAndTextsFitAtEach) {
    ASSERT_EQ(form->Dpi(), 96);
    form->Localize(0x0409);
    // A path of over 130 characters, wider than the list box, so the list gets a horizontal scroll
    // range that scales with the font.
    const std::wstring longest = L"C:\\Shows\\" + std::wstring(120, L'W') + L".pps";
    SetList({L"C:\\a.ppt", longest});
    TAboutForm box(form->Handle());
    box.Localize(0x0409);
    const Look mainLook = LookOf(*form);
    const Look boxLook = LookOf(box);
    const HWND list = form->PPTFileNameListBoxW->Handle();
    // The scroll range at 96, compared after the round trip to show that nothing from 168 is left.
    const LRESULT scrollRange = SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0);
    const LONG height = FontOf(form->ExitButtonW->Handle()).lfHeight;
    const LONG productHeight = FontOf(box.ProductLabel->Handle()).lfHeight;
    // A label fits when its client width is at least the width of its caption in its own font.
    auto fits = [](const tk::Label* label) {
        RECT client;
        GetClientRect(label->Handle(), &client);
        return client.right >= TextWidth(label->Handle(), label->Caption());
    };
    for (int dpi : {120, 168}) {
        MoveToDpi(*form, dpi);
        MoveToDpi(box, dpi);
        // As if the windows had opened at that resolution.
        EXPECT_EQ(FontOf(form->ExitButtonW->Handle()).lfHeight, MulDiv(height, dpi, 96)) << dpi;
        EXPECT_EQ(FontOf(box.ProductLabel->Handle()).lfHeight, MulDiv(productHeight, dpi, 96)) << dpi;
        EXPECT_TRUE(fits(box.ProductLabel)) << dpi;
        EXPECT_TRUE(fits(box.CopyrightLabel)) << dpi;
    }
    MoveToDpi(*form, 96);
    MoveToDpi(box, 96);
    // After 120, 168 and back to 96, every control's place and font must equal the snapshot taken
    // before any change.
    EXPECT_EQ(LookOf(*form), mainLook);
    EXPECT_EQ(LookOf(box), boxLook);
    // No scroll range left over from the wider text at 168.
    EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), scrollRange);

    MoveToDpi(*form, 144);
    EXPECT_GE(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), TextWidth(list, longest));
    // The icon-title font is read at the system's resolution and made for the window's.
    form->Localize(0x0409);
    EXPECT_EQ(FontOf(form->ExitButtonW->Handle()).lfHeight, MulDiv(height, 144, 96));
}

TEST_F(MainWindowTest, ThemeAndSettingChangesFitThePagesToTheTabStripAgain) {
    const HWND tabs = form->QuillmontPageControlW->TabHandle();
    // The page is fitted when its rectangle, in the tab strip's coordinates, equals the strip's
    // client area reduced to its display area by TabCtrl_AdjustRect.
    auto fitted = [&] {
        RECT expected, page;
        GetClientRect(tabs, &expected);
        TabCtrl_AdjustRect(tabs, FALSE, &expected);
        GetWindowRect(form->SettingsTabSheetW->Handle(), &page);
        MapWindowPoints(HWND_DESKTOP, tabs, reinterpret_cast<POINT*>(&page), 2);
        return EqualRect(&page, &expected) != FALSE;
    };
    // A new theme or new metrics give the strip another height, as a larger font does.
    int growth = 1;
    for (UINT change : {WM_THEMECHANGED, WM_SETTINGCHANGE}) {
        LOGFONTW design = FontOf(tabs);
        // growth becomes 2 and then 3, so each message meets a strip font different from the
        // fitted one.
        design.lfHeight *= ++growth;
        tk::GdiObject larger(CreateFontIndirectW(&design));
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(larger.Get()), FALSE);
        // The larger font alone must not refit the page; otherwise the check after the message
        // would prove nothing.
        ASSERT_FALSE(fitted()) << change;
        SendMessageW(form->Handle(), change, 0, 0);
        EXPECT_TRUE(fitted()) << change;
        // The strip gets the form's font back before larger is destroyed at the end of the loop
        // body, so it never keeps a deleted font.
        SendMessageW(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(form->Font().Handle()), FALSE);
    }
}

TEST_F(MainWindowTest, ActivationShowsTheMonitorCountAndNarrowsTheStartMonitor) {
    const int monitors = tk::ScreenMonitorCount();
    ASSERT_GE(monitors, 2) << "the test display has two heads";
    form->FormActivate();
    EXPECT_EQ(form->MonitorsLabelW->Caption(),
              L"This system has " + std::to_wstring(monitors) + L" monitors.");
    // The design position 9 is above the count and is brought down to it; with two monitors, 9
    // becomes 2.
    EXPECT_EQ(form->StartMonitorUpDown->Position(), monitors);
    EXPECT_EQ(form->StartMonitorUpDown->Max(), monitors);
    form->StartMonitorUpDown->SetPosition(1);
    form->FormActivate();
    // A position already within the count is left as it is by the next activation.
    EXPECT_EQ(form->StartMonitorUpDown->Position(), 1);
}

TEST_F(MainWindowTest, CopiesBetweenWindowAndRecordLeaveCloseAfterShowAlone) {
    TInfo info;
    // An empty entry and a duplicate are kept as they are; no checking or removal happens on the
    // copy.
    info.List = {L"C:\\a.ppt", L"", L"C:\\a.ppt"};
    info.ViewerFileName = L"C:\\v\\pptview.exe";
    info.StartMonitor = 1;
    info.CloseAfterShow = true;
    form->InfoToForm(info);
    EXPECT_EQ(List(), info.List);
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), info.ViewerFileName);
    EXPECT_EQ(form->StartMonitorUpDown->Position(), 1);

    form->PPTFileNameListBoxW->Delete(1);
    form->ViewerFileNameEditW->SetText(L"D:\\other.exe");
    TInfo back;
    // FormToInfo replaces the list, so the stale entry is gone and only the two items still in the
    // box remain.
    back.List = {L"stale"};
    back.CloseAfterShow = true;
    form->FormToInfo(back);
    EXPECT_EQ(back.List, (Items{L"C:\\a.ppt", L"C:\\a.ppt"}));
    EXPECT_EQ(back.ViewerFileName, L"D:\\other.exe");
    EXPECT_EQ(back.StartMonitor, 1);
    EXPECT_TRUE(back.CloseAfterShow);

    TInfo empty;
    // An empty record empties the list box.
    form->InfoToForm(empty);
    EXPECT_TRUE(List().empty());
}

TEST_F(MainWindowTest, IdleHandlerFollowsSelectionFilesAndViewer) {
    qmtest::TempDir dir;
    const std::wstring viewer = dir.File(L"pptview.exe");
    const std::wstring a = dir.File(L"a.ppt"), b = dir.File(L"b.ppt");
    // Only the viewer file's existence matters to the checks.
    qmtest::WriteBytes(viewer, "MZ");
    qmtest::WriteBytes(a, "x");
    qmtest::WriteBytes(b, "x");
    form->ViewerFileNameEditW->SetText(viewer);

    // With an empty list, only Add is enabled.
    Idle();
    EXPECT_FALSE(form->DeleteButtonW->Enabled());
    EXPECT_FALSE(form->ClearButtonW->Enabled());
    EXPECT_FALSE(form->MoveTopButton->Enabled());
    EXPECT_FALSE(form->StartShowButtonW->Enabled());
    EXPECT_FALSE(form->SaveButtonW->Enabled());
    EXPECT_TRUE(form->AddButtonW->Enabled());
    EXPECT_TRUE(form->Visible());

    // With the first of two items selected, Top and Up are off and Down and Bottom are on, because
    // the selection is already at the top.
    SetList({a, b}, {0});
    Idle();
    EXPECT_TRUE(form->DeleteButtonW->Enabled());
    EXPECT_TRUE(form->ClearButtonW->Enabled());
    EXPECT_FALSE(form->MoveTopButton->Enabled());
    EXPECT_FALSE(form->MoveUpButton->Enabled());
    EXPECT_TRUE(form->MoveDownButton->Enabled());
    EXPECT_TRUE(form->MoveBottomButton->Enabled());
    EXPECT_TRUE(form->StartShowButtonW->Enabled());
    EXPECT_TRUE(form->SaveButtonW->Enabled());

    // A listed file that disappears disables the launch, and its return enables it again.
    DeleteFileW(b.c_str());
    Idle();
    EXPECT_FALSE(form->StartShowButtonW->Enabled());
    EXPECT_FALSE(form->SaveButtonW->Enabled());
    qmtest::WriteBytes(b, "x");
    Idle();
    EXPECT_TRUE(form->StartShowButtonW->Enabled());
    // The "?" of the prefix "\\?\" is no wildcard.
    const std::wstring prefix = L"\\\\?\\";
    form->ViewerFileNameEditW->SetText(prefix + viewer);
    SetList({prefix + a, b});
    Idle();
    EXPECT_TRUE(form->StartShowButtonW->Enabled());

    // Viewer paths that name a folder, nothing, or a wildcard never count as a file.
    for (const std::wstring& bad : {dir.Path(), dir.File(L"missing.exe"), dir.File(L"*.exe"),
                                    prefix + dir.File(L"*.exe"), std::wstring()}) {
        form->ViewerFileNameEditW->SetText(bad);
        Idle();
        EXPECT_FALSE(form->StartShowButtonW->Enabled()) << qm::WideToAnsi(bad);
    }
    form->ViewerFileNameEditW->SetText(viewer);
    // An empty entry disables the launch. With no selection, Delete is disabled as well.
    SetList({a, L"", b});
    Idle();
    EXPECT_FALSE(form->StartShowButtonW->Enabled());
    EXPECT_FALSE(form->DeleteButtonW->Enabled());

    // When every item is selected, Top and Bottom have nothing to move.
    SetList({a, b}, {0, 1});
    Idle();
    EXPECT_FALSE(form->MoveTopButton->Enabled());
    EXPECT_FALSE(form->MoveBottomButton->Enabled());

    // While a show runs, the idle handler hides the window, and it shows the window again once the
    // show has ended.
    form->FShowRunning = true;
    Idle();
    EXPECT_FALSE(form->Visible());
    form->FShowRunning = false;
    Idle();
    EXPECT_TRUE(form->Visible());
}

TEST_F(MainWindowTest, MoveAndDeleteButtonsEditTheListBox) {
    // Up moves each selected item one place: A swaps with X and B with Y, and both stay selected.
    SetList({L"X", L"A", L"Y", L"B"}, {1, 3});
    form->MoveUpButtonClick();
    EXPECT_EQ(List(), (Items{L"A", L"X", L"B", L"Y"}));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2}));

    SetList({L"X", L"Y", L"A", L"Z", L"B"}, {2, 4});
    // Top shifts the whole selection by the distance its first item needs, keeping the gaps. A
    // goes from 2 to 0 and B from 4 to 2. Bottom shifts by the distance its last item needs: B
    // goes from 2 to 4 and A from 0 to 2.
    form->MoveTopButtonClick();
    EXPECT_EQ(List(), (Items{L"A", L"X", L"B", L"Y", L"Z"}));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2}));
    form->MoveBottomButtonClick();
    EXPECT_EQ(List(), (Items{L"X", L"Y", L"A", L"Z", L"B"}));
    EXPECT_EQ(Selection(), (std::vector<int>{2, 4}));

    SetList({L"A", L"B", L"C"}, {0, 1});
    // Down moves the selected block past the next item: C goes above A and B, and the selection
    // follows to 1 and 2.
    form->MoveDownButtonClick();
    EXPECT_EQ(List(), (Items{L"C", L"A", L"B"}));
    EXPECT_EQ(Selection(), (std::vector<int>{1, 2}));

    SetList({L"1", L"2", L"3", L"4"}, {0, 2});
    // Deleting items 0 and 2 leaves "2" and "4" with nothing selected.
    form->DeleteButtonClick();
    EXPECT_EQ(List(), (Items{L"2", L"4"}));
    EXPECT_TRUE(Selection().empty());
}

TEST_F(MainWindowTest, ClearAsksFirst) {
    SetList({L"A", L"B"}, {1});
    {
        BoxAnswerer no(IDNO);
        form->ClearButtonClick();
        // Join waits until the callback has run, so text is read only after the box has been seen.
        no.Join();
        EXPECT_EQ(no.text, L"Are you sure you want to clear the presentation list?");
    }
    EXPECT_EQ(List(), (Items{L"A", L"B"}));
    // Answering No keeps both the items and the selection.
    EXPECT_EQ(Selection(), std::vector<int>{1});
    {
        BoxAnswerer yes(IDYES);
        form->ClearButtonClick();
    }
    EXPECT_TRUE(List().empty());
}

TEST_F(MainWindowTest, TranslationReachesExactlyTheTextBearingControls) {
    qmtest::TempDir dir;
    const char* translated[] = {"AboutButtonW",  "SaveButtonW",       "StartShowButtonW", "ExitButtonW",
                                "LoadButtonW",   "PresTabSheetW",     "AddButtonW",       "DeleteButtonW",
                                "ClearButtonW",  "SettingsTabSheetW", "Label2W",          "Label3W",
                                "MonitorsLabelW"};
    const char* untouched[] = {"PPTFileNameListBoxW",  "ViewerFileNameEditW", "QuillmontPageControlW",
                               "StartMonitorEdit",     "StartMonitorUpDown",  "MoveTopButton",
                               "MoveUpButton",         "MoveDownButton",      "MoveBottomButton",
                               "ViewerFileNameButton", "AddButton",           "PPTFileOpenDialogW",
                               "OpenDialogW"};
    // Each line is form~control~"caption", with ~"hint" added for the controls meant to be
    // translated. <DEFAULT> stands for the form's own caption. The file name 0407 ties the file to
    // that language id.
    std::string file = "MainForm~<DEFAULT>~\"Titel\"\r\n";
    for (const char* name : translated)
        file += std::string("MainForm~") + name + "~\"T-" + name + "\"~\"H-" + name + "\"\r\n";
    for (const char* name : untouched)
        file += std::string("MainForm~") + name + "~\"T-" + name + "\"\r\n";
    qmtest::WriteBytes(dir.File(L"0407.lcl"), file);
    qm::LoadL10NResources(dir.Path());
    form->ViewerFileNameEditW->SetText(L"C:\\viewer.exe");

    form->Localize(0x0407);
    EXPECT_EQ(form->Caption(), L"Titel");
    for (const char* name : translated) {
        tk::Control* control = nullptr;
        // Searches every descendant of the form by name; if several share a name, the last one
        // found wins.
        std::function<void(tk::Control&)> find = [&](tk::Control& c) {
            if (c.Name() == name)
                control = &c;
            for (auto* child : c.Children())
                find(*child);
        };
        find(*form);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->Caption(), qm::AnsiToWide(std::string("T-") + name)) << name;
        EXPECT_EQ(control->Hint(), qm::AnsiToWide(std::string("H-") + name)) << name;
    }
    // The edit's text, the "..." button, the monitor edit and the dialog title keep their built-in
    // values even though the file names them.
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), L"C:\\viewer.exe");
    EXPECT_EQ(form->ViewerFileNameButton->Caption(), L"...");
    EXPECT_EQ(form->StartMonitorEdit->Text(), L"9");
    EXPECT_EQ(form->PPTFileOpenDialogW.Title, L"Select Microsoft Office PowerPoint Presentation");
    // The monitor label's text comes from the count message at every activation.
    form->FormActivate();
    EXPECT_NE(form->MonitorsLabelW->Caption(), L"T-MonitorsLabelW");

    // Another sublanguage of German finds no language: everything stays built in.
    TMainForm other;
    // 0x0807 differs from 0x0407 only in sublanguage; no file matches it, so the built-in captions
    // stay.
    other.Localize(0x0807);
    EXPECT_EQ(other.Caption(), L"Quillmont");
    EXPECT_EQ(other.AddButtonW->Caption(), L"&Add...");
}

TEST_F(MainWindowTest, AddUsesAndStoresTheRememberedFolder) {
    qmtest::TempDir dir;
    const std::wstring shows = dir.Path() + L"Shows\\";
    CreateDirectoryW(shows.c_str(), nullptr);
    const std::wstring show = shows + L"talk.ppt";
    qmtest::WriteBytes(show, "x");
    // The remembered folder exists, so the Add dialog must open in it.
    qm::LibrarySaveSetting(kLibraryApplication, "Configuration", "Last Presentation Folder",
                           qm::WideToAnsi(shows));
    SetList({L"A"}, {0});

    DialogDriver chooser(L"Select Microsoft Office PowerPoint Presentation", show);
    form->AddButtonClick();
    chooser.Join();
    EXPECT_EQ(form->PPTFileOpenDialogW.InitialDir, shows);
    EXPECT_EQ(List(), (Items{L"A", show}));
    // The chosen file is appended and becomes the only selected item.
    EXPECT_EQ(Selection(), std::vector<int>{1});
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Presentation Folder", ""),
              qm::WideToAnsi(shows));
}

TEST_F(MainWindowTest, SaveAndLoadSettingsThroughTheirDialogs) {
    qmtest::TempDir dir;
    const std::wstring saves = dir.Path() + L"Saves\\";
    CreateDirectoryW(saves.c_str(), nullptr);
    const std::wstring a = dir.File(L"a.ppt"), b = dir.File(L"b.ppt"), viewer = dir.File(L"pptview.exe");
    for (auto& file : {a, b, viewer})
        qmtest::WriteBytes(file, "x");
    const std::wstring settings = saves + L"week.qlmv";

    SetList({b, a});
    form->ViewerFileNameEditW->SetText(viewer);
    {
        DialogDriver chooser(L"Save Quillmont Settings", settings);
        form->SaveButtonClick();
    }
    ASSERT_TRUE(qmtest::FileExists(settings));
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Save Folder", ""),
              qm::WideToAnsi(saves));
    // Saving also copies the window into FInfo, in the list's order.
    EXPECT_EQ(form->FInfo.List, (Items{b, a}));

    // Loading replaces the window's list with the file's, and a cancel changes nothing.
    SetList({L"C:\\other.ppt"});
    form->ViewerFileNameEditW->SetText(L"");
    {
        // The cancel leaves the list as it was.
        DialogDriver cancel(L"Load Quillmont Settings", L"");
        form->LoadButtonClick();
    }
    EXPECT_EQ(List(), Items{L"C:\\other.ppt"});
    {
        DialogDriver chooser(L"Load Quillmont Settings", settings);
        form->LoadButtonClick();
    }
    EXPECT_EQ(List(), (Items{b, a}));
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), viewer);
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Load Folder", ""),
              qm::WideToAnsi(saves));

    // A file that another program holds open without sharing is not read, and nothing changes.
    SetList({a});
    {
        // Share mode 0 keeps any other open of the file from succeeding while held lives.
        tk::FileHandle held(
            CreateFileW(settings.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        // Made before the dialog driver, so the warning that the failed load shows is caught after
        // the dialog closes.
        BoxAnswerer ok(IDOK);
        {
            DialogDriver chooser(L"Load Quillmont Settings", settings);
            form->LoadButtonClick();
        }
        ok.Join();
        EXPECT_EQ(ok.text, L"The settings file " + settings +
                               L" cannot be read; another program may hold it open. Nothing was loaded.");
    }
    EXPECT_EQ(List(), Items{a});
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), viewer);
    // The failed load changes neither the window nor FInfo.
    EXPECT_EQ(form->FInfo.List, (Items{b, a}));

    // The viewer dialog fills the edit and remembers its own folder only.
    {
        DialogDriver chooser(L"Select Microsoft Office PowerPoint Viewer", viewer);
        form->ViewerFileNameButtonClick();
    }
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), viewer);
    // The viewer dialog stores only its own folder; the save folder keeps its value.
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Viewer Folder", ""),
              qm::WideToAnsi(dir.Path()));
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Save Folder", ""),
              qm::WideToAnsi(saves));
}

TEST_F(MainWindowTest, RememberedFoldersAreUsedOnlyWhenTheyExistCutAndKeptOnCancel) {
    qmtest::TempDir dir;
    const std::string gone = qm::WideToAnsi(dir.Path()) + "Gone\\";
    const char* keys[] = {"Last Presentation Folder", "Last Viewer Folder", "Last Save Folder",
                          "Last Load Folder"};
    // Every key points to a folder that was never made.
    for (const char* key : keys)
        qm::LibrarySaveSetting(kLibraryApplication, "Configuration", key, gone);
    SetList({L"A"}, {0});
    form->ViewerFileNameEditW->SetText(L"C:\\viewer.exe");
    const TInfo before = form->FInfo;

    // Each entry pairs a dialog's title with the dialog object and the handler that opens it.
    const std::vector<std::tuple<std::wstring, tk::FileDialog*, void (TMainForm::*)()>> dialogs = {
        {L"Select Microsoft Office PowerPoint Presentation", &form->PPTFileOpenDialogW,
         &TMainForm::AddButtonClick},
        {L"Select Microsoft Office PowerPoint Viewer", &form->ViewerFileOpenDialogW,
         &TMainForm::ViewerFileNameButtonClick},
        {L"Save Quillmont Settings", &form->SaveDialogW, &TMainForm::SaveButtonClick},
        {L"Load Quillmont Settings", &form->OpenDialogW, &TMainForm::LoadButtonClick}};
    for (const auto& [title, dialog, click] : dialogs) {
        {
            DialogDriver cancel(title, L"");
            (form.get()->*click)();
        }
        // The dialog must not start in the missing folder, and the cancel must leave every stored
        // folder, the list, the edit and FInfo unchanged.
        EXPECT_TRUE(dialog->InitialDir.empty()) << "a folder that no longer exists was used";
        for (const char* key : keys)
            EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", key, ""), gone) << key;
        EXPECT_EQ(List(), Items{L"A"});
        EXPECT_EQ(form->ViewerFileNameEditW->Text(), L"C:\\viewer.exe");
        EXPECT_EQ(form->FInfo.List, before.List);
    }

    // A folder longer than 255 bytes is stored cut to its first 255 (the whole path kept within
    // what the file dialog takes).
    std::wstring deep = dir.Path();
    // Each step adds min(50, 255 - size) letters and a backslash until the path reaches 256. From
    // 205 or less a step adds 51; from 206 to 255 it adds exactly 256 - size. So from 230 the step
    // adds 25 letters and a backslash, giving 256.
    while (deep.size() < 256) {
        deep += std::wstring(std::min<size_t>(50, 255 - deep.size()), L'f') + L"\\";
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr));
    }
    ASSERT_EQ(deep.size(), 256u);
    const std::wstring settings = deep + L"s.q";
    qmtest::WriteBytes(settings, "");
    {
        DialogDriver chooser(L"Load Quillmont Settings", settings);
        form->LoadButtonClick();
    }
    // The stored folder is the first 255 bytes of the path's code-page form, so the trailing
    // backslash is dropped.
    EXPECT_EQ(qm::LibraryGetSetting(kLibraryApplication, "Configuration", "Last Load Folder", ""),
              qm::WideToAnsi(deep).substr(0, 255));
}

TEST_F(MainWindowTest, SavingNamesThePathsTheSettingsFileCannotHoldAndKeepsToTheChosenFile) {
    qmtest::TempDir dir;
    const std::wstring a = dir.File(L"a.ppt"), odd = dir.File(L"\u0141\u0100.ppt");
    qmtest::WriteBytes(a, "x");
    // The viewer path and the second presentation hold letters that the code page lacks; the first
    // presentation does not.
    const std::wstring viewer = L"C:\\\u0100\\pptview.exe";
    const std::wstring settings = dir.File(L"\u0141\u00F3d\u017A.qlmv");
    SetList({a, odd});
    form->ViewerFileNameEditW->SetText(viewer);
    {
        BoxAnswerer ok(IDOK);
        {
            DialogDriver chooser(L"Save Quillmont Settings", settings);
            form->SaveButtonClick();
        }
        ok.Join();
        // The warning names the viewer path first, then each presentation path that cannot be
        // held, one per line.
        EXPECT_EQ(
            ok.text,
            L"The settings were saved, but the settings file cannot hold these paths as they are. When the "
            L"file is loaded, the presentations among them will be missing from the list (or listed under "
            L"the changed name, where a file of that name exists), and a viewer path among them will be "
            L"shown changed:\n" +
                viewer + L"\n" + odd);
    }
    // The settings go to the chosen file even though its name also holds letters outside the code
    // page.
    ASSERT_TRUE(qmtest::FileExists(settings)) << "the settings went to another file";

    SetList({});
    {
        DialogDriver chooser(L"Load Quillmont Settings", settings);
        form->LoadButtonClick();
    }
    // On loading, the presentation that could not be held is missing, and the viewer path comes
    // back with "?" in place of the letter.
    EXPECT_EQ(List(), Items{a});
    EXPECT_EQ(form->ViewerFileNameEditW->Text(), L"C:\\?\\pptview.exe");
}

// Saves the list into the file and answers the warning that follows.
SeenBox SaveWithWarning(TMainForm& form, const Items& paths, const std::wstring& settings) {
    form.PPTFileNameListBoxW->Clear();
    form.PPTFileNameListBoxW->AppendAll(paths);
    form.ViewerFileNameEditW->SetText(L"C:\\pptview.exe");
    BoxAnswerer ok(IDOK);
    {
        DialogDriver chooser(L"Save Quillmont Settings", settings);
        form.SaveButtonClick();
    }
    ok.Join();
    return ok;
}

// Splits on '\n' the same way as the answerer's line measurement, so index i here is line i there.
std::vector<std::wstring> LinesOf(const std::wstring& text) {
    std::vector<std::wstring> lines;
    for (size_t start = 0, end = 0; end != std::wstring::npos; start = end + 1) {
        end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The whole box lies in the work area, its icon at the top left beside its text, and no line after
// the first, the only one that may wrap, is wider than the text.
void ExpectLikeEveryOtherBox(const SeenBox& box) {
    RECT inside;
    IntersectRect(&inside, &box.rect, &box.workArea);
    EXPECT_TRUE(EqualRect(&inside, &box.rect))
        << box.rect.left << "," << box.rect.top << " - " << box.rect.right << "," << box.rect.bottom;
    EXPECT_FALSE(IsRectEmpty(&box.iconRect)) << "no icon shows";
    EXPECT_LE(box.iconRect.right, box.textRect.left) << "the icon is not left of the text";
    EXPECT_LE(std::abs(box.iconRect.top - box.textRect.top), box.lineHeight)
        << "the icon is at " << box.iconRect.top << ", the text starts at " << box.textRect.top;
    IntersectRect(&inside, &box.textRect, &box.rect);
    EXPECT_TRUE(EqualRect(&inside, &box.textRect)) << "the text leaves the box";
    for (size_t i = 1; i < box.lineWidths.size(); ++i)
        EXPECT_LE(box.lineWidths[i], box.textRect.right - box.textRect.left) << "line " << i;
}

TEST_F(MainWindowTest, TheSavingWarningNamesFifteenPathsAtMostOneALineAndFitsTheScreen) {
    qmtest::TempDir dir;
    Items paths;
    // Twenty paths that the code page cannot hold, five more than the warning lists.
    for (int i = 0; i < 20; ++i)
        paths.push_back(dir.File(L"\u0100" + std::to_wstring(i) + L".ppt"));
    // Longer than the reader takes, and far wider than the screen; folders and a name of letters
    // that need surrogate pairs, wherever the cut falls.
    std::wstring longPath = dir.Path();
    // Eleven folders of 190 letters each, over 2000 characters in all.
    for (int i = 0; i < 11; ++i)
        longPath += std::wstring(190, L'l') + L"\\";
    paths[1] = longPath + L"long.ppt";
    std::wstring pairs;
    // 150 characters outside the basic plane, each a surrogate pair: 300 UTF-16 units per folder
    // name.
    for (int i = 0; i < 150; ++i)
        pairs += L"\U0001F600";
    paths[2] = dir.File(pairs + L"\\" + pairs + L"\\" + pairs.substr(0, 40) + L"pairs.ppt");
    const SeenBox many = SaveWithWarning(*form, paths, dir.File(L"many.qlmv"));
    ExpectLikeEveryOtherBox(many);
    const std::vector<std::wstring> lines = LinesOf(many.text);
    // One heading line, fifteen paths and one "and 5 more." line give 17.
    ASSERT_EQ(lines.size(), 17u) << qmtest::Utf8(many.text);
    EXPECT_EQ(lines[1], paths[0]);
    // Cut in the middle of the folders: the start of the path and the whole file name are shown.
    EXPECT_TRUE(lines[2].starts_with(longPath.substr(0, dir.Path().size() + 10)) &&
                lines[2].find(L"...") != std::wstring::npos && lines[2].ends_with(L"\\long.ppt"))
        << qmtest::Utf8(lines[2]);
    EXPECT_TRUE(lines[3].ends_with(L"\\" + pairs.substr(0, 40) + L"pairs.ppt"));
    // Wherever the cut falls, in the folders or in the name, no surrogate pair is cut in two.
    for (size_t width = 8; width < 100; ++width) {
        // FitPath is tried for widths from 8 to 99 characters. Every high surrogate must be
        // followed by a low one and every low surrogate preceded by a high one.
        const std::wstring line =
            qm::FitPath(paths[2], [width](std::wstring_view shown) { return shown.size() <= width; });
        for (size_t i = 0; i < line.size(); ++i) {
            const bool high = IS_HIGH_SURROGATE(line[i]), low = IS_LOW_SURROGATE(line[i]);
            EXPECT_EQ(high, i + 1 < line.size() && IS_LOW_SURROGATE(line[i + 1])) << width << " " << i;
            EXPECT_EQ(low, i > 0 && IS_HIGH_SURROGATE(line[i - 1])) << width << " " << i;
        }
    }
    EXPECT_EQ(lines[15], paths[14]);
    EXPECT_EQ(lines[16], L"and 5 more.");

    // A file name wider than the box is cut in its middle too, visibly.
    const std::wstring name = L"\u0100" + std::wstring(195, L'n') + L".ppt";
    const SeenBox one = SaveWithWarning(*form, {dir.File(name)}, dir.File(L"one.qlmv"));
    ExpectLikeEveryOtherBox(one);
    const std::vector<std::wstring> oneLines = LinesOf(one.text);
    ASSERT_EQ(oneLines.size(), 2u) << qmtest::Utf8(one.text);
    // The line starts with "...\" and the start of the name, has "..." between runs of n, and
    // keeps the end of the name.
    EXPECT_TRUE(oneLines[1].starts_with(L"...\\\u0100n") &&
                oneLines[1].find(L"n...n") != std::wstring::npos && oneLines[1].ends_with(L"n.ppt"))
        << qmtest::Utf8(oneLines[1]);
}

TEST_F(MainWindowTest, HotKeyAndControlCodesWithoutAShow) {
    // With no show the hot key only stops the timer; codes 1 and 2 switch focus-away mode.
    SendMessageW(form->Handle(), WM_HOTKEY, form->FHotKeyAtom, 0);
    EXPECT_FALSE(form->Timer.Enabled());
    SendMessageW(form->Handle(), WM_USER, 1, 0);
    EXPECT_TRUE(form->FFocusAway);
    SendMessageW(form->Handle(), WM_USER, 2, 0);
    EXPECT_FALSE(form->FFocusAway);
    // WM_USER with wParam 0 is the dialog manager's question for the default button.
    LRESULT answer = SendMessageW(form->Handle(), WM_USER, 0, 0);
    EXPECT_EQ(HIWORD(answer), DC_HASDEFID);
    EXPECT_EQ(LOWORD(answer), form->StartShowButtonW->Id());
}

} // namespace
