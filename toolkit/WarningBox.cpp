#include "WarningBox.h"

#include "Application.h"
#include "Handles.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

namespace tk {

namespace {

// Sizes in pixels at 96 dots per inch.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME;
// How a static control of style SS_LEFT | SS_NOPREFIX draws its text.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
constexpr int kNoId = 0xFFFF;

struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON icon) { DestroyIcon(icon); }
};
using IconHandle = UniqueHandle<HICON, IconTraits>;

// What the box shows, in pixels of its resolution: its window on the screen, its controls in its
// client area.
struct BoxLayout {
    std::wstring caption;
    std::wstring text;
    HFONT font = nullptr;
    HICON icon = nullptr;
    RECT window{};
    RECT iconRect{};
    RECT textRect{};
    RECT buttonRect{};
};

// Measures text in a font as a static control of the box draws it.
class TextMeasure {
public:
    explicit TextMeasure(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
    ~TextMeasure() {
        SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int LineWidth(std::wstring_view line) const {
        SIZE size{};
        GetTextExtentPoint32W(dc_, line.data(), static_cast<int>(line.size()), &size);
        return size.cx;
    }
    // The size of the text wrapped at the width.
    SIZE Wrapped(const std::wstring& text, int width) const {
        RECT rect{0, 0, width, 0};
        DrawTextW(dc_, text.c_str(), -1, &rect, DT_CALCRECT | kTextFormat);
        return {rect.right, rect.bottom};
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The sizes that the box is made of, in pixels of its resolution.
struct BoxMetrics {
    RECT work{};
    // What the frame adds to the client area.
    SIZE frame{};
    int margin = 0;
    int icon = 0;
    SIZE button{};

    int WorkWidth() const { return work.right - work.left; }
    int WorkHeight() const { return work.bottom - work.top; }
    int TextLeft() const { return margin + icon + margin; }
    // How wide a line of the text may be.
    int Widest() const {
        return std::max(1L,
                        std::min<LONG>(WorkWidth() * 3 / 4, WorkWidth() - frame.cx - TextLeft() - margin));
    }
};

// Places the window and its controls for a text of the size, wrapped at the widest line allowed.
void Place(BoxLayout& layout, const BoxMetrics& m, SIZE text) {
    const int textWidth = std::min<int>(text.cx, m.Widest());
    const int textHeight =
        std::max(0, std::min<int>(text.cy, m.WorkHeight() - m.frame.cy - 3 * m.margin - m.button.cy));
    const int textTop = m.margin + std::max(0, (m.icon - textHeight) / 2);
    const int clientWidth =
        std::max<int>(m.TextLeft() + textWidth + m.margin, m.margin + m.button.cx + m.margin);
    const int buttonTop = m.margin + std::max(m.icon, textHeight) + m.margin;
    layout.iconRect = {m.margin, m.margin, m.margin + m.icon, m.margin + m.icon};
    layout.textRect = {m.TextLeft(), textTop, m.TextLeft() + textWidth, textTop + textHeight};
    layout.buttonRect = {(clientWidth - m.button.cx) / 2, buttonTop, (clientWidth + m.button.cx) / 2,
                         buttonTop + m.button.cy};
    const int width = clientWidth + m.frame.cx;
    const int height = buttonTop + m.button.cy + m.margin + m.frame.cy;
    const int left = m.work.left + std::max(0, (m.WorkWidth() - width) / 2);
    const int top = m.work.top + std::max(0, (m.WorkHeight() - height) / 2);
    layout.window = {left, top, left + width, top + height};
}

HWND AddChild(HWND box, const wchar_t* windowClass, const wchar_t* text, DWORD style, const RECT& rect,
              int id, HFONT font) {
    HWND child = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                 rect.right - rect.left, rect.bottom - rect.top, box,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                 nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto& layout = *reinterpret_cast<const BoxLayout*>(lParam);
        SetWindowTextW(box, layout.caption.c_str());
        HWND icon = AddChild(box, WC_STATICW, nullptr, SS_ICON, layout.iconRect, kNoId, layout.font);
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(layout.icon), 0);
        // The icon control takes the icon's own size when it gets the icon.
        SetWindowPos(icon, nullptr, layout.iconRect.left, layout.iconRect.top,
                     layout.iconRect.right - layout.iconRect.left,
                     layout.iconRect.bottom - layout.iconRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        AddChild(box, WC_STATICW, layout.text.c_str(), SS_LEFT | SS_NOPREFIX, layout.textRect, kNoId,
                 layout.font);
        HWND ok = AddChild(box, WC_BUTTONW, L"OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON,
                           layout.buttonRect, IDOK, layout.font);
        const RECT& window = layout.window;
        SetWindowPos(box, nullptr, window.left, window.top, window.right - window.left,
                     window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SetFocus(ok);
        return FALSE;
    }
    case WM_COMMAND:
        // Enter sends IDOK, Esc and the close box IDCANCEL.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

void ShowWarningBox(HWND owner, const std::function<std::wstring(const LineFits&)>& compose,
                    const std::wstring& caption) {
    UINT dpi = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
    if (dpi == 0)
        dpi = 96;
    auto scale = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    BoxMetrics metrics;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    metrics.work = monitor.rcWork;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, kBoxStyle, FALSE, kBoxExStyle, dpi);
    metrics.frame = {frame.right - frame.left, frame.bottom - frame.top};
    metrics.margin = scale(kMargin);
    metrics.icon = GetSystemMetricsForDpi(SM_CXICON, dpi);
    metrics.button = {scale(kButtonWidth), scale(kButtonHeight)};

    NONCLIENTMETRICSW system{};
    system.cbSize = sizeof(system);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(system), &system, 0, dpi))
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(system), &system, 0);
    const GdiObject font(CreateFontIndirectW(&system.lfMessageFont));
    // The system's icon drawn for this size, not the shared one of the default size stretched.
    IconHandle ownIcon(static_cast<HICON>(
        LoadImageW(nullptr, IDI_WARNING, IMAGE_ICON, metrics.icon, metrics.icon, LR_DEFAULTCOLOR)));

    BoxLayout layout;
    layout.caption = caption;
    layout.font = static_cast<HFONT>(font.Get());
    layout.icon = ownIcon ? ownIcon.Get() : LoadIconW(nullptr, IDI_WARNING);
    {
        const TextMeasure measure(layout.font);
        const int widest = metrics.Widest();
        layout.text =
            compose([&measure, widest](std::wstring_view line) { return measure.LineWidth(line) <= widest; });
        Place(layout, metrics, measure.Wrapped(layout.text, widest));
    }

    // A template without controls: the box makes and places its controls itself.
    struct alignas(DWORD) Template {
        DLGTEMPLATE header;
        WORD menu;
        WORD windowClass;
        WORD title;
    } dialog{};
    static_assert(offsetof(Template, menu) == sizeof(DLGTEMPLATE));
    dialog.header.style = kBoxStyle;
    dialog.header.dwExtendedStyle = kBoxExStyle;
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner, &BoxProc,
                                reinterpret_cast<LPARAM>(&layout)) <= 0)
        throw Error(L"Unable to show the warning box");
}

} // namespace tk
