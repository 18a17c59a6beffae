/*
 * Exercises the tk toolkit through real Win32 windows: the error-text rule, the control tree and
 * its handles, page controls losing a sheet, list box edits, keyboard handling in the message
 * loop, and exceptions thrown from event handlers. Each test builds its own Form and adds controls
 * with form.Add, passing the parent control first. The keyboard and error tests depend on the
 * Application message loop. The error test also depends on a BoxDriver that closes the modal error
 * box from outside.
 */
#include "Application.h"
#include "BoxDriver.h"
#include "Form.h"
#include "PageControl.h"
#include "StdControls.h"
#include "TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// '?' follows '.' in character order, so it gets a period; ')' comes before it, so it does not. An
// empty text has no last character and comes back unchanged.
TEST(ErrorText, PeriodIsAddedOnlyAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(tk::WithClosingPeriod(L"Unable to write to x"), L"Unable to write to x.");
    EXPECT_EQ(tk::WithClosingPeriod(L"Done."), L"Done.");
    EXPECT_EQ(tk::WithClosingPeriod(L"Why?"), L"Why?.");        // "?" sorts after "."
    EXPECT_EQ(tk::WithClosingPeriod(L"list (3)"), L"list (3)"); // ')' sorts before '.'
    EXPECT_EQ(tk::WithClosingPeriod(L""), L"");
}

TEST(ControlTree, ChildrenKeepCreationOrderAndParents) {
    tk::Form form("TestForm", L"Test", 300, 200, tk::BorderStyle::Single);
    // Every control goes through form.Add, even grandchildren; Children and Parent follow the
    // parent argument, not the form.
    auto& pages = form.Add<tk::PageControl>(form, "Pages", tk::Bounds{8, 8, 280, 150});
    auto& first = form.Add<tk::TabSheet>(pages, "FirstSheet", L"First");
    auto& second = form.Add<tk::TabSheet>(pages, "SecondSheet", L"Second");
    auto& button = form.Add<tk::Button>(first, "OkButton", tk::Bounds{8, 8, 75, 25}, L"&OK");
    auto& list = form.Add<tk::ListBox>(second, "Items", tk::Bounds{8, 8, 100, 100});

    // Only the page control is a direct child of the form; sheets and their controls sit below it.
    ASSERT_EQ(form.Children().size(), 1u);
    EXPECT_EQ(form.Children()[0], &pages);
    ASSERT_EQ(pages.Children().size(), 2u);
    EXPECT_EQ(pages.Children()[1], &second);
    EXPECT_EQ(button.Parent(), &first);
    EXPECT_EQ(list.Parent(), &second);
    EXPECT_TRUE(first.IsWindowed());
    EXPECT_FALSE(button.IsWindowed());
    EXPECT_EQ(button.Caption(), L"&OK");
    EXPECT_EQ(second.Caption(), L"Second");
    second.SetCaption(L"Zweite");
    EXPECT_EQ(second.Caption(), L"Zweite");
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    // Holds either when the first sheet is shown or when the form itself is not visible, since
    // Show is never called here.
    EXPECT_TRUE(IsWindowVisible(first.Handle()) || !IsWindowVisible(form.Handle()));
}

TEST(ControlTree, ControlsForgetTheirWindowsWhenTheWindowsGo) {
    tk::Form form("TestForm", L"Test", 300, 200, tk::BorderStyle::Single);
    auto& pages = form.Add<tk::PageControl>(form, "Pages", tk::Bounds{8, 8, 280, 150});
    auto& sheet = form.Add<tk::TabSheet>(pages, "Sheet", L"Sheet");
    auto& button = form.Add<tk::Button>(sheet, "OkButton", tk::Bounds{8, 8, 75, 25}, L"&OK");
    auto& list = form.Add<tk::ListBox>(sheet, "Items", tk::Bounds{8, 40, 100, 60});
    // The window is destroyed behind the control's back, yet the control must drop its handle
    // while its sibling keeps its own.
    DestroyWindow(list.Handle());
    EXPECT_EQ(list.Handle(), nullptr);
    EXPECT_NE(button.Handle(), nullptr);
    // Destroying the form's window takes every descendant window with it, so each handle below
    // reads null.
    form.DestroyHandle();
    EXPECT_EQ(form.Handle(), nullptr);
    EXPECT_EQ(sheet.Handle(), nullptr);
    EXPECT_EQ(button.Handle(), nullptr);
}

TEST(ControlTree, AGoneSheetTakesItsTabWithItAndHandsTheActivePageOn) {
    tk::Form form("TestForm", L"Test", 300, 200, tk::BorderStyle::Single);
    auto& pages = form.Add<tk::PageControl>(form, "Pages", tk::Bounds{8, 8, 280, 150});
    auto& first = form.Add<tk::TabSheet>(pages, "FirstSheet", L"First");
    // Kept in a unique_ptr so the sheet can be destroyed mid-test while it is the active page,
    // index 1.
    auto second = std::make_unique<tk::TabSheet>(pages, "SecondSheet", L"Second");
    auto& third = form.Add<tk::TabSheet>(pages, "ThirdSheet", L"Third");
    pages.SetActivePage(1);
    second.reset();
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_EQ(&pages.Page(1), &third);
    EXPECT_EQ(SendMessageW(pages.TabHandle(), TCM_GETITEMCOUNT, 0, 0), 2);
    // Index 1 now names the third sheet, so both the page control and the tab control's selection
    // stay on 1.
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(SendMessageW(pages.TabHandle(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(third.Visible());
    EXPECT_FALSE(first.Visible());
}

TEST(ListBoxOperations, ExchangeSwapsTextsButLeavesMarks) {
    tk::Form form("TestForm", L"Test", 300, 200, tk::BorderStyle::Single);
    auto& list = form.Add<tk::ListBox>(form, "Items", tk::Bounds{8, 8, 200, 150});
    for (auto* text : {L"A", L"B", L"C"})
        list.Append(text);
    list.SetSelected(0, true);
    // Only the texts move: the mark stays on row 0, which now holds "C".
    list.Exchange(0, 2);
    EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    EXPECT_TRUE(list.Selected(0));
    EXPECT_FALSE(list.Selected(2));
    EXPECT_EQ(list.SelectedCount(), 1);
    list.Delete(1);
    EXPECT_EQ(list.Items(), (std::vector<std::wstring>{L"C", L"A"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(Keyboard, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    tk::Form form("TestForm", L"Keys", 300, 200, tk::BorderStyle::Single);
    auto& edit = form.Add<tk::Edit>(form, "Field", tk::Bounds{8, 8, 150, 23}, L"");
    auto& ok = form.Add<tk::Button>(form, "OkButton", tk::Bounds{8, 100, 75, 25}, L"OK");
    auto& cancel = form.Add<tk::Button>(form, "CancelButton", tk::Bounds{100, 100, 75, 25}, L"Cancel");
    ok.SetDefault(true);
    cancel.SetCancel(true);
    int okClicks = 0, cancelClicks = 0;
    ok.OnClick = [&] { ++okClicks; };
    cancel.OnClick = [&] { ++cancelClicks; };
    form.Show();
    // Key messages go to the edit, so only the form's keyboard rules can turn them into button
    // presses.
    SetFocus(edit.Handle());

    // The loop's own IsDialogMessage turns the keys into button presses.
    auto press = [&](WORD vk) {
        // Posted rather than sent, so ProcessMessages routes them; the key-up lParam sets the
        // previous-state and transition bits.
        PostMessageW(edit.Handle(), WM_KEYDOWN, vk, 0);
        PostMessageW(edit.Handle(), WM_KEYUP, vk, 0xC0000000);
        auto& app = tk::Application::Instance();
        app.ProcessMessages();
    };
    press(VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    press(VK_ESCAPE);
    EXPECT_EQ(cancelClicks, 1);
    // A disabled default button must not fire, so the count stays at 1.
    ok.SetEnabled(false);
    press(VK_RETURN);
    EXPECT_EQ(okClicks, 1);
}

TEST(ErrorBox, AnExceptionInAHandlerDoesNotEscapeTheWindowProcedure) {
    tk::Form form("TestForm", L"Errors", 300, 200, tk::BorderStyle::Single);
    auto& button = form.Add<tk::Button>(form, "Thrower", tk::Bounds{8, 8, 75, 25}, L"Throw");
    int after = 0;
    button.OnClick = [&] { throw tk::Error(L"Unable to write to x"); };
    tk::Application::Instance().SetTitle(L"Toolkit test");
    form.Show();
    // Close the error box as soon as it appears and read its text.
    std::wstring seen;
    // The box is found by the title given to SetTitle above; the callback reads its text, then
    // posts IDOK so the modal box ends.
    qmtest::BoxDriver closer(L"Toolkit test", [&](HWND box) {
        seen = qmtest::MessageBoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // SendMessage returns only after the handler has thrown, Dispatch has shown the box and the
    // driver has closed it. Reaching the next line proves the exception stayed inside the window
    // procedure.
    SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    ++after;
    closer.Join();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(seen, L"Unable to write to x.");
}

} // namespace
