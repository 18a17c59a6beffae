// Forms: creation at the resolution of their monitor, showing, closing and modal runs, and the
// answers a form gives to the messages that reach its window.
#include "Form.h"

#include "Application.h"
#include "ContainerWindow.h"
#include "StdControls.h"

#include <commctrl.h>

namespace tk {

namespace {

// DM_GETDEFID and DM_SETDEFID are WM_USER and WM_USER + 1; IsDialogMessage asks the form
// for its default button with the first.
constexpr UINT kGetDefId = DM_GETDEFID;

// Walks the tree under root through FindDescendant and returns the first control it reports that
// is a Button, answers true to the given member predicate (IsDefault or IsCancel) and is visible.
// It returns null when no button qualifies, so a hidden default button leaves the form with no
// default.
Button* FindButton(const Control& root, bool (Button::*flag)() const) {
    return static_cast<Button*>(root.FindDescendant([flag](Control& control) {
        return control.Kind() == ControlKind::Button && (static_cast<Button&>(control).*flag)() &&
               control.Visible();
    }));
}

// Every value other than Dialog, Single included, falls through to the overlapped style with a
// minimize box. Both styles clip children, so the form does not paint over its controls.
DWORD StyleFor(BorderStyle border) {
    switch (border) {
    case BorderStyle::Dialog:
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    case BorderStyle::Single:
    default:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    }
}

} // namespace

// The window is created at the unscaled size first, because its resolution can only be read from
// an existing window; the size is then corrected. The creation parameter is passed as Control* so
// that the container window reads it back as a Control.
Form::Form(std::string name, const std::wstring& caption, int clientWidth, int clientHeight,
           BorderStyle border, HWND owner)
    : Control(ControlKind::Form, std::move(name), nullptr, true) {
    form_ = this;
    SetBounds({0, 0, clientWidth, clientHeight});
    DWORD style = StyleFor(border);
    DWORD exStyle = WS_EX_CONTROLPARENT | (border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0);
    HWND hwnd = CreateWindowExW(exStyle, ContainerWindow::Class(), caption.c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, clientWidth, clientHeight, owner, nullptr,
                                GetModuleHandleW(nullptr), static_cast<Control*>(this));
    if (!hwnd)
        throw std::runtime_error("Unable to create a window");
    dpi_ = static_cast<int>(GetDpiForWindow(hwnd));
    // A zero result falls back to 96, the resolution that design sizes are written for.
    if (dpi_ <= 0)
        dpi_ = 96;
    // The rectangle starts as the scaled client area, and AdjustWindowRectExForDpi grows it by the
    // caption and borders at this resolution to give the outer size. SWP_NOMOVE keeps the
    // CW_USEDEFAULT position.
    RECT rect{0, 0, Scale(clientWidth), Scale(clientHeight)};
    AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi_));
    SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);

    LOGFONTW design{};
    design.lfHeight = -12;
    design.lfWeight = FW_NORMAL;
    design.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(design.lfFaceName, L"Segoe UI", LF_FACESIZE);
    // OnChange is installed before SetDpi and SetDesign, so any font they produce reaches the
    // window and the controls. When no handle is held, only ApplyFont runs.
    font_.OnChange = [this](HFONT font) {
        if (hwnd_)
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        ApplyFont(font);
    };
    font_.SetDpi(dpi_);
    font_.SetDesign(design);

    // The form's window is this popup's owner, which is why HandleDestroyed only forgets the
    // handle. TTS_ALWAYSTIP shows tips while the form is inactive.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    Application::Instance().RegisterForm(*this);
}

// owned_ is emptied from the back, so controls go in the reverse of the order Add created them.
// DestroyHandle then sends WM_DESTROY, which runs HandleDestroyed and OnDestroy.
Form::~Form() {
    // Children were created after their parents: destroy them first.
    while (!owned_.empty())
        owned_.pop_back();
    Application::Instance().UnregisterForm(*this);
    DestroyHandle();
}

void Form::HandleDestroyed() {
    // The tooltip window is owned by the form's and goes with it.
    tooltip_ = nullptr;
    if (OnDestroy)
        Application::Instance().Dispatch(OnDestroy);
}

void Form::DestroyHandle() {
    if (hwnd_)
        DestroyWindow(hwnd_);
}

// The form is centred on the primary screen's metrics, and a negative offset is clamped to 0. For
// example, a 2000-pixel-wide window on a 1920-pixel screen gives x = -40, which becomes 0.
void Form::CenterOnScreen() {
    RECT window;
    GetWindowRect(hwnd_, &window);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(hwnd_, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::Show() {
    ShowWithCommand(SW_SHOW);
}

void Form::ShowWithCommand(int showCommand) {
    // Only the first show centres the form, so later shows keep wherever it was moved.
    if (!shownOnce_) {
        shownOnce_ = true;
        CenterOnScreen();
    }
    // A form that became active while hidden (a box it owned has closed) hears of no activation
    // when it shows, so it gives the focus back here.
    const bool activeAlready = GetActiveWindow() == hwnd_;
    ShowWindow(hwnd_, showCommand);
    // The minimizing commands must not pull the form to the foreground.
    if (showCommand != SW_SHOWMINNOACTIVE && showCommand != SW_MINIMIZE)
        SetForegroundWindow(hwnd_);
    if (activeAlready)
        keys_.Restore();
}

void Form::Hide() {
    ShowWindow(hwnd_, SW_HIDE);
}

// The default action is Free, or Hide while modal, and OnClose may change it. handled becomes true
// only when OnClose returns normally inside Dispatch; otherwise the close is dropped.
void Form::Close() {
    CloseAction action = CloseAction::Free;
    if (modal_)
        action = CloseAction::Hide;
    if (OnClose) {
        bool handled = false;
        Application::Instance().Dispatch([&] {
            OnClose(action);
            handled = true;
        });
        if (!handled)
            return;
    }
    if (modal_) {
        // A modal close only sets IDCANCEL, which ends the loop in ShowModal, and ShowModal then
        // hides the form. A result already set, for example by a button, is kept, and None leaves
        // the loop running.
        if (action != CloseAction::None && modalResult_ == 0)
            modalResult_ = IDCANCEL;
        return;
    }
    switch (action) {
    case CloseAction::None:
        break;
    case CloseAction::Hide:
        Hide();
        break;
    case CloseAction::Free:
        // Only the main form ends the application. Any other form is merely hidden, and its object
        // lives on.
        if (Application::Instance().MainForm() == this)
            Application::Instance().Terminate();
        else
            Hide();
        break;
    }
}

// The form disables every visible, enabled top-level window of the thread except itself, and
// records them so that only those are enabled again. Messages are pumped until a result is set or
// the application terminates; in the latter case 0 is returned when no result was set.
int Form::ShowModal() {
    auto& app = Application::Instance();
    HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    // The pair travels through the LPARAM because a lambda used as a callback pointer cannot
    // capture.
    std::pair<HWND, std::vector<HWND>*> enumState(hwnd_, &disabled);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* list = reinterpret_cast<std::pair<HWND, std::vector<HWND>*>*>(param);
            if (hwnd != list->first && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
                EnableWindow(hwnd, FALSE);
                list->second->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&enumState));
    modal_ = true;
    modalResult_ = 0;
    Show();
    keys_.StartModal();
    while (modalResult_ == 0 && !app.Terminated())
        app.HandleMessage();
    // The windows are enabled again and the previous window is activated before Hide, so the
    // activation has an enabled window to return to.
    for (HWND hwnd : disabled)
        EnableWindow(hwnd, TRUE);
    if (active && IsWindow(active))
        SetActiveWindow(active);
    Hide();
    modal_ = false;
    return modalResult_;
}

Button* Form::DefaultButton() const {
    return FindButton(*this, &Button::IsDefault);
}
Button* Form::CancelButton() const {
    return FindButton(*this, &Button::IsCancel);
}

// Any existing tool for the control is deleted first, so repeated calls never stack tools, and an
// empty hint leaves none. TTF_SUBCLASS lets the tooltip watch the control's mouse messages itself.
void Form::UpdateTooltip(Control& control) {
    if (!tooltip_ || !control.Handle())
        return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwnd_;
    info.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    if (control.Hint().empty())
        return;
    // lpszText needs a writable buffer, so the hint is copied.
    std::wstring text = control.Hint();
    info.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// The window first takes the system's suggested rectangle; then the font is remade at the new
// resolution, and Rescale runs.
void Form::ChangeDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0)
        return;
    dpi_ = dpi;
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The controls that size themselves to their text measure it again in the new font.
    font_.SetDpi(dpi);
    Rescale();
}

bool Form::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

LRESULT Form::FormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kGetDefId:
        // Returns the default button's ID to IsDialogMessage. A disabled or missing default
        // returns 0, meaning there is no default.
        if (Button* def = DefaultButton(); def && def->Enabled())
            return MAKELRESULT(def->Id(), DC_HASDEFID);
        return 0;
    case WM_ACTIVATE:
        // Not left to DefWindowProc, which would give the focus to the bare window.
        if (LOWORD(wParam) == WA_INACTIVE)
            return 0;
        keys_.Restore();
        if (OnActivate)
            Application::Instance().Dispatch(OnActivate);
        return 0;
    case WM_SETFOCUS:
        keys_.Restore();
        return 0;
    case WM_DPICHANGED:
        // Any program can post this message; one without its rectangle is not the system's.
        if (lParam)
            ChangeDpi(static_cast<int>(LOWORD(wParam)), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DESTROY:
        // break rather than return, so DefWindowProc still sees WM_DESTROY.
        HandleDestroyed();
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace tk
