#include "ContainerWindow.h"

#include "Application.h"
#include "Form.h"

#include <commctrl.h>

namespace tk {

namespace {

ATOM containerAtom = 0;

// The control behind the window that sent a notification, when the window is that control's own.
Control* SenderOf(HWND window) {
    Control* control = Control::FromHandle(window);
    return control && control->Handle() == window ? control : nullptr;
}

} // namespace

const wchar_t* ContainerWindow::Class() {
    static const wchar_t* name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &ContainerWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        wc.lpszClassName = L"tkContainer";
        containerAtom = RegisterClassExW(&wc);
        return L"tkContainer";
    }();
    return name;
}

bool ContainerWindow::Is(HWND hwnd) {
    return containerAtom != 0 && GetClassLongPtrW(hwnd, GCW_ATOM) == containerAtom;
}

LRESULT CALLBACK ContainerWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (auto* control = static_cast<Control*>(create->lpCreateParams))
            control->AttachHandle(hwnd);
    }
    Control* self = Control::FromHandle(hwnd);
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->DetachHandle();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    Form* form = self->Kind() == ControlKind::Form ? static_cast<Form*>(self) : nullptr;
    LRESULT result = 0;
    bool handled = false;
    Application::Instance().Dispatch([&] {
        if (form && form->HandleMessage(message, wParam, lParam, result)) {
            handled = true;
            return;
        }
        switch (message) {
        case WM_COMMAND: {
            Control* child = Control::FromHandle(reinterpret_cast<HWND>(lParam));
            Form* owner = self->OwnerForm();
            if (!child && owner) {
                WORD id = LOWORD(wParam);
                if (id == IDCANCEL) {
                    owner->Keys().Cancel();
                    handled = true;
                    return;
                }
                child = owner->FindDescendant([id](Control& control) { return control.Id() == id; });
            }
            if (child && child->OnCommand(HIWORD(wParam)))
                handled = true;
            break;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            Control* child = Control::FromHandle(header->hwndFrom);
            if (child && child->OnNotify(header, result))
                handled = true;
            break;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            Control* child = Control::FromHandle(item->hwndItem);
            if (child && child->OnDrawItem(item)) {
                result = TRUE;
                handled = true;
            }
            break;
        }
        case WM_SETCURSOR: {
            Control* child = Control::FromHandle(reinterpret_cast<HWND>(wParam));
            if (child && child != self && child->OnSetCursor()) {
                result = TRUE;
                handled = true;
            }
            break;
        }
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            // A child that has its parent's background drawn beneath it moves the origin; a
            // patterned background has to move with it.
            POINT origin{};
            GetViewportOrgEx(dc, &origin);
            SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, self->BackgroundBrush());
            result = TRUE;
            handled = true;
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            // Each control says what it looks like; one that leaves it gets the system's colours.
            Control* child = SenderOf(reinterpret_cast<HWND>(lParam));
            if (HBRUSH brush = child ? child->OnCtlColor(message, reinterpret_cast<HDC>(wParam)) : nullptr) {
                result = reinterpret_cast<LRESULT>(brush);
                handled = true;
            }
            break;
        }
        case WM_THEMECHANGED:
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
            // Only top-level windows hear of setting changes: the form tells its controls.
            if (form)
                form->OnSystemChange(message, wParam, lParam);
            break;
        case WM_SETFONT:
            // A container draws no text; the form hands its font to each control itself.
            handled = true;
            break;
        case WM_PARENTNOTIFY:
            // A child window that goes by itself; those that go with this window are told below.
            if (LOWORD(wParam) == WM_DESTROY)
                Control::ForgetWindows(reinterpret_cast<HWND>(lParam));
            break;
        default:
            break;
        }
        if (!handled && form) {
            result = form->FormMessage(message, wParam, lParam);
            handled = true;
        }
    });
    // The child windows go after this window has heard of its end, and the form's OnDestroy may
    // still use them.
    if (message == WM_DESTROY)
        Control::ForgetWindows(hwnd);
    if (handled)
        return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace tk
