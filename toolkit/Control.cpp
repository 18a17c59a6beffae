/*
 * Ties control objects to their windows through a window property, keeps the parent and child
 * tree, and places windows from 96-dpi bounds scaled to the form's resolution. Each control joins
 * its parent's children at construction, taking the form and an id from it. Destruction undoes
 * that and clears any focus heir that points at it. CreateChildWindow makes the window in the
 * parent's host at the parent's origin and hands it the form's font. Font, rescale and
 * system-change passes walk the tree depth first from the control they start on.
 */
#include "Control.h"

#include "ContainerWindow.h"
#include "Form.h"

#include <commctrl.h>

#include <algorithm>

namespace tk {

namespace {
// The property under which each window of the toolkit stores its Control pointer, read back by
// FromHandle.
const wchar_t kControlProperty[] = L"tk.Control";

// EnumChildWindows callback: appends every window to the vector passed as LPARAM; TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}
} // namespace

// Ids come from the form's counter; a control with no parent, or whose parent has no form, keeps
// id 0.
Control::Control(ControlKind kind, std::string name, Control* parent, bool windowed)
    : kind_(kind), name_(std::move(name)), parent_(parent), windowed_(windowed) {
    if (parent_) {
        parent_->children_.push_back(this);
        form_ = parent_->form_;
        id_ = form_ ? form_->NextControlId() : 0;
    }
}

// The walk starts at the root because any control of the tree may name this one as heir; the match
// returns false so every control is visited.
Control::~Control() {
    // Whoever named this control as its focus heir forgets it.
    const Control* root = this;
    while (root->parent_)
        root = root->parent_;
    root->FindDescendant([this](Control& control) {
        if (control.focusHeir_ == this)
            control.focusHeir_ = nullptr;
        return false;
    });
    // Leaving the parent's list keeps later walks of the tree from reaching a destroyed control.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // A form has destroyed its window already; the window of any other control goes with it.
    if (const HWND hwnd = hwnd_) {
        // Detached before DestroyWindow, so FromHandle already finds nothing during the window's
        // last messages.
        DetachHandle();
        if (kind_ != ControlKind::Form)
            DestroyWindow(hwnd);
    }
}

Control* Control::FindDescendant(const std::function<bool(Control&)>& match) const {
    for (Control* child : children_) {
        if (match(*child))
            return child;
        if (Control* found = child->FindDescendant(match))
            return found;
    }
    return nullptr;
}

Control* Control::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<Control*>(GetPropW(hwnd, kControlProperty)) : nullptr;
}

void Control::AttachHandle(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropW(hwnd_, kControlProperty, this);
}

void Control::DetachHandle() {
    if (!hwnd_)
        return;
    RemovePropW(hwnd_, kControlProperty);
    hwnd_ = nullptr;
}

void Control::ForgetWindows(HWND hwnd) {
    // The window itself comes first; EnumChildWindows then adds all its descendants, not only
    // direct children.
    std::vector<HWND> windows{hwnd};
    EnumChildWindows(hwnd, &CollectWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        Control* control = FromHandle(window);
        // Only controls still bound to that very window are detached; containers are skipped,
        // since they detach themselves later.
        if (control && control->hwnd_ == window && !ContainerWindow::Is(window))
            control->DetachHandle();
    }
}

int Control::FormDpi() const {
    return form_ ? form_->Dpi() : 96;
}

int Control::Scale(int value) const {
    // MulDiv rounds rather than truncates: 75 at 144 dpi gives 113 (112.5 rounded).
    return MulDiv(value, FormDpi(), 96);
}

void Control::CreateChildWindow(const wchar_t* windowClass, DWORD style, DWORD exStyle, const Bounds& bounds,
                                const std::wstring& text) {
    bounds_ = bounds;
    HWND host = parent_->ChildHost();
    POINT origin = parent_->ChildOrigin();
    HWND hwnd =
        CreateWindowExW(exStyle, windowClass, text.c_str(), style | WS_CHILD, origin.x + Scale(bounds.left),
                        origin.y + Scale(bounds.top), Scale(bounds.width), Scale(bounds.height), host,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), this);
    if (!hwnd)
        throw std::runtime_error("Unable to create a window");
    // Containers attach themselves in their own window procedure. Windows of other classes are not
    // subclassed: that would cost on every message sent to them. The container they live in tells
    // them of their end instead (see ForgetWindows).
    if (!Control::FromHandle(hwnd))
        AttachHandle(hwnd);
    // No redraw is asked for, as the window has only just been made.
    if (form_ && form_->Font().Handle())
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_->Font().Handle()), FALSE);
}

std::wstring Control::Caption() const {
    if (!hwnd_)
        return {};
    int length = GetWindowTextLengthW(hwnd_);
    // One more character for the terminating null; `copied` may come out shorter than `length`,
    // and the resize trims to it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void Control::SetCaption(const std::wstring& text) {
    if (hwnd_)
        SetWindowTextW(hwnd_, text.c_str());
}

void Control::SetHint(const std::wstring& hint) {
    hint_ = hint;
    if (form_ && hwnd_)
        form_->UpdateTooltip(*this);
}

bool Control::Enabled() const {
    return hwnd_ && IsWindowEnabled(hwnd_);
}

void Control::SetEnabled(bool enabled) {
    // Returning early when nothing changes means the focus hand-over runs only on a real change to
    // disabled.
    if (!hwnd_ || Enabled() == enabled)
        return;
    if (!enabled && form_)
        HandOnFocusBeforeDisabling(form_->Handle(), hwnd_, focusHeir_ ? focusHeir_->Handle() : nullptr);
    EnableWindow(hwnd_, enabled);
}

bool Control::Visible() const {
    // The control's own style bit: true even while a hidden parent keeps it off screen.
    return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE);
}

void Control::SetVisible(bool visible) {
    if (hwnd_ && Visible() != visible)
        ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

void Control::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    PlaceWindow();
}

void Control::PlaceWindow() {
    if (!hwnd_ || !parent_)
        return;
    POINT origin = parent_->ChildOrigin();
    // SWP_NOZORDER keeps the stacking order, such as a bevel kept at the bottom.
    SetWindowPos(hwnd_, nullptr, origin.x + Scale(bounds_.left), origin.y + Scale(bounds_.top),
                 Scale(bounds_.width), Scale(bounds_.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetOwnFont(const LOGFONTW& design) {
    ownFont_.OnChange = [this](HFONT font) {
        if (hwnd_) {
            SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            OnFontChanged(font);
        }
    };
    ownFont_.SetDpi(FormDpi());
    ownFont_.SetDesign(design);
}

void Control::Rescale() {
    // Only own fonts are remade here; the form's font reaches the others through ApplyFont.
    if (HasOwnFont())
        ownFont_.SetDpi(FormDpi());
    PlaceWindow();
    for (Control* child : children_)
        child->Rescale();
}

void Control::OnSystemChange(UINT message, WPARAM wParam, LPARAM lParam) {
    for (Control* child : children_)
        child->OnSystemChange(message, wParam, lParam);
}

HBRUSH Control::OnCtlColor(UINT message, HDC dc) {
    // Every other message returns null, keeping the system's colours.
    if ((message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) || !parent_)
        return nullptr;
    POINT origin{};
    // A control at (10, 20) in its parent gets brush origin (-10, -20), so the parent's pattern
    // continues under it unbroken.
    MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return parent_->BackgroundBrush();
}

void Control::ApplyFont(HFONT font) {
    // A control with its own font, and a form, are skipped themselves, but their children still
    // get the font.
    if (!HasOwnFont() && hwnd_ && kind_ != ControlKind::Form) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        OnFontChanged(font);
    }
    for (Control* child : children_)
        child->ApplyFont(font);
}

} // namespace tk
