#pragma once
// The window shared by every container of the toolkit: forms, page controls and their pages.
//
// Dispatch. Every handler of a container's messages runs inside the application's Dispatch, so that
// an exception from it goes to the error box and never crosses the window procedure. A form sees
// each message first (Form::HandleMessage), then the rules below, then its own defaults.
//
// Reflection. WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_SETCURSOR and WM_CTLCOLOR* go back to the
// control whose window sent them. A command without a window (a key of the dialog manager) finds its
// control by id; IDCANCEL, which Esc sends, goes to the form's keyboard rules (KeyboardFocus::Cancel).
//
// Colours. A container erases with what its control's children stand on (Control::BackgroundBrush):
// a page shows the themed tab body (PageControl::PageBrush), or the button face where the tab
// control has no theme; every other container shows the button face. The brush origin follows the
// viewport, so that a patterned body runs on unbroken beneath a child that has its parent drawn
// under itself (the flat tool buttons do). Asked for its colours, each control answers for itself
// (Control::OnCtlColor): labels, buttons and frames stand on their parent's background, lined up
// with it; a field that cannot be typed in (a read-only or disabled edit) shows the system's
// read-only face, never the page it stands on, so that it does not look like one that can; edits
// that take typing and lists keep the system's window colour.
//
// Settings. Only top-level windows hear of theme, setting and colour changes: the form passes them
// to its controls (Control::OnSystemChange). A container draws no text and keeps no font.
//
// Ends. A control forgets its window when the window goes: a container at WM_NCDESTROY, the
// controls of other classes when the container they live in hears of their end (WM_PARENTNOTIFY for
// a child window that goes by itself, WM_DESTROY for all that go with the container).
//
// Default button. DM_GETDEFID is WM_USER with wParam 0: the form answers it with its enabled
// default button, for Enter to press it. A form that takes WM_USER from other programs in
// HandleMessage leaves wParam 0 to that answer.
#include <windows.h>

namespace tk {

class ContainerWindow {
public:
    // The window class of every container window.
    static const wchar_t* Class();
    static bool Is(HWND hwnd);

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace tk
