/*
 * Wraps the standard push button, static, group box, edit and list box controls. Each constructor
 * creates its native child through CreateChildWindow, and the notifications routed back arrive as
 * OnCommand, OnCtlColor, OnFontChanged and OnSetCursor. A button ties into its form: setting the
 * default flag makes the keyboard rules reframe, and a click on a modal form sets the form's modal
 * result. A label created with zero size sizes itself to its text, converting pixels back to
 * 96-DPI bounds. A list box keeps its horizontal extent as wide as its widest entry, and
 * ListBox::Update suspends redrawing during batches.
 */
#include "StdControls.h"

#include "Application.h"
#include "Form.h"

#include <commctrl.h>

#include <algorithm>

namespace tk {

// Buttons

Button::Button(Control& parent, std::string name, const Bounds& bounds, const std::wstring& caption)
    : Control(ControlKind::Button, std::move(name), &parent, false) {
    // A button is created as a plain push button; ShowDefaultFrame switches the default frame on
    // and off later.
    CreateChildWindow(WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, caption);
}

// When form_ is null, only the flag changes.
void Button::SetDefault(bool isDefault) {
    default_ = isDefault;
    if (form_)
        form_->Keys().Reframe();
}

void Button::ShowDefaultFrame(bool shown) {
    const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    // Returns early when the type bits already match the wish; for example, BS_DEFPUSHBUTTON with
    // shown true does nothing. BM_SETSTYLE with TRUE redraws the button.
    if (((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) == shown)
        return;
    SendMessageW(hwnd_, BM_SETSTYLE, (style & ~BS_TYPEMASK) | (shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                 TRUE);
}

// A disabled button ignores every click, including calls from code. OnClick runs before the modal
// result is set, and a nonzero result ends ShowModal's loop only while the form is modal.
void Button::Click() {
    if (!Enabled())
        return;
    if (OnClick)
        OnClick();
    if (modalResult_ != 0 && form_ && form_->IsModal())
        form_->SetModalResult(modalResult_);
}

bool Button::OnCommand(WORD code) {
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
}

// Labels

Label::Label(Control& parent, std::string name, const Bounds& bounds, const std::wstring& caption,
             Alignment alignment, bool wordWrap)
    : Control(ControlKind::Label, std::move(name), &parent, false) {
    // SS_NOTIFY makes the static send STN_CLICKED. wordWrap affects only left alignment.
    DWORD style = WS_VISIBLE | SS_NOTIFY;
    switch (alignment) {
    case Alignment::Right:
        style |= SS_RIGHT;
        break;
    case Alignment::Center:
        style |= SS_CENTER;
        break;
    case Alignment::Left:
        style |= wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
        break;
    }
    // Zero width and height, as in Bounds{10, 10, 0, 0}, ask the label to size itself to its
    // caption.
    autoSize_ = bounds.width == 0 && bounds.height == 0;
    CreateChildWindow(WC_STATICW, style, 0, bounds, caption);
    if (autoSize_)
        SizeToText();
}

void Label::SetCaption(const std::wstring& text) {
    Control::SetCaption(text);
    if (autoSize_)
        SizeToText();
}

// Setting autoSize_ keeps later caption and font changes resizing the label. The text is measured
// as one line in the window's font, or in the DC's default font when the window has none.
void Label::SizeToText() {
    autoSize_ = true;
    HDC dc = GetDC(hwnd_);
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    std::wstring text = Caption();
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Rounded up, so that the text still fits once the bounds are scaled back.
    const int dpi = FormDpi();
    // For example, at 144 DPI 100 pixels give (9600 + 143) / 144 = 67 rather than the truncated
    // 66.
    auto unscaled = [dpi](LONG pixels) { return static_cast<int>((pixels * 96 + dpi - 1) / dpi); };
    Bounds b = GetBounds();
    b.width = unscaled(rect.right - rect.left);
    b.height = unscaled(rect.bottom - rect.top);
    SetBounds(b);
}

void Label::OnFontChanged(HFONT) {
    if (autoSize_)
        SizeToText();
}

bool Label::OnCommand(WORD code) {
    if (code != STN_CLICKED)
        return false;
    if (OnClick)
        OnClick();
    return true;
}

// Returns false when handCursor_ is unset, leaving the default cursor.
bool Label::OnSetCursor() {
    if (!handCursor_)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

// Group boxes

GroupBox::GroupBox(Control& parent, std::string name, const Bounds& bounds, const std::wstring& caption)
    : Control(ControlKind::GroupBox, std::move(name), &parent, true) {
    // WS_EX_CONTROLPARENT lets dialog navigation reach the group box's children.
    CreateChildWindow(WC_BUTTONW, WS_VISIBLE | BS_GROUPBOX, WS_EX_CONTROLPARENT, bounds, caption);
}

// Edits

Edit::Edit(Control& parent, std::string name, const Bounds& bounds, const std::wstring& text, bool readOnly)
    : Control(ControlKind::Edit, std::move(name), &parent, false) {
    CreateChildWindow(WC_EDITW, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
                      WS_EX_CLIENTEDGE, bounds, text);
}

HBRUSH Edit::OnCtlColor(UINT message, HDC dc) {
    // A read-only or disabled edit asks as a static does. A field that cannot be typed in must not
    // look like one that can: it shows the system's read-only face, never the page it stands on.
    if (message != WM_CTLCOLORSTATIC)
        return nullptr;
    // The background colour matches the returned brush, so the cells behind the text blend in.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
}

// List boxes

ListBox::ListBox(Control& parent, std::string name, const Bounds& bounds)
    : Control(ControlKind::ListBox, std::move(name), &parent, false) {
    // LBS_EXTENDEDSEL allows several marks, and LBS_NOINTEGRALHEIGHT keeps the exact height.
    // WS_HSCROLL only appears once WidenFor sets an extent.
    CreateChildWindow(WC_LISTBOXW,
                      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_EXTENDEDSEL |
                          LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                      WS_EX_CLIENTEDGE, bounds, L"");
}

int ListBox::Count() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
}

std::wstring ListBox::Item(int index) const {
    LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    // One more character is allocated for the terminator, and resizing to the copied count drops
    // it. An invalid index gives an empty string.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied =
        SendMessageW(hwnd_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

std::vector<std::wstring> ListBox::Items() const {
    std::vector<std::wstring> items;
    int count = Count();
    for (int i = 0; i < count; ++i)
        items.push_back(Item(i));
    return items;
}

void ListBox::AddString(const std::wstring& text) {
    // Without a sort style, LB_ADDSTRING appends at the end.
    LRESULT index = SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index == LB_ERR || index == LB_ERRSPACE)
        throw Error(L"Out of memory while adding to a list");
}

void ListBox::Append(const std::wstring& text) {
    AddString(text);
    WidenFor(std::span<const std::wstring>(&text, 1));
}

void ListBox::AppendAll(const std::vector<std::wstring>& texts) {
    if (texts.empty())
        return;
    // Update disables redrawing until the function returns, even when AddString throws. characters
    // counts each text plus its terminator: {"ab", "cde"} reserves 7 characters, or 14 bytes.
    Update update(*this);
    size_t characters = 0;
    for (const std::wstring& text : texts)
        characters += text.size() + 1;
    // Room for all entries at once, instead of growing the list box's storage step by step.
    SendMessageW(hwnd_, LB_INITSTORAGE, texts.size(), characters * sizeof(wchar_t));
    for (const std::wstring& text : texts)
        AddString(text);
    WidenFor(texts);
}

void ListBox::Delete(int index) {
    SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void ListBox::Exchange(int i, int j) {
    if (i == j)
        return;
    // The higher slot is replaced first, so the lower index is unaffected. For i = 2 and j = 5,
    // slot 5 gets a and then slot 2 gets b. Deleting a string loses its mark, hence the saved
    // flags.
    std::wstring a = Item(i);
    std::wstring b = Item(j);
    bool selectedI = Selected(i);
    bool selectedJ = Selected(j);
    int low = i < j ? i : j;
    int high = i < j ? j : i;
    const std::wstring& lowText = i < j ? b : a;
    const std::wstring& highText = i < j ? a : b;
    SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(high), 0);
    SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(high),
                 reinterpret_cast<LPARAM>(highText.c_str()));
    SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(low), 0);
    SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(low), reinterpret_cast<LPARAM>(lowText.c_str()));
    // The texts change places; the marks stay where they were.
    SetSelected(i, selectedI);
    SetSelected(j, selectedJ);
}

void ListBox::Clear() {
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    // Resetting the extent removes the horizontal scroll bar of the emptied list.
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, 0, 0);
}

bool ListBox::Selected(int index) const {
    // LB_GETSEL returns LB_ERR (-1) for an invalid index, which reads as unselected.
    return SendMessageW(hwnd_, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void ListBox::SetSelected(int index, bool selected) {
    // LB_SETSEL takes the flag in wParam and the index in lParam.
    SendMessageW(hwnd_, LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
}

int ListBox::SelectedCount() const {
    LRESULT count = SendMessageW(hwnd_, LB_GETSELCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

void ListBox::OnFontChanged(HFONT) {
    // WidenFor only ever grows the extent, so it is reset to 0 and all entries are measured again
    // in the new font.
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, 0, 0);
    WidenFor(Items());
}

void ListBox::WidenFor(std::span<const std::wstring> texts) {
    // Long paths get a horizontal scroll bar instead of being cut off.
    HDC dc = GetDC(hwnd_);
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    LONG widest = 0;
    for (const std::wstring& text : texts) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, size.cx);
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    LRESULT current = SendMessageW(hwnd_, LB_GETHORIZONTALEXTENT, 0, 0);
    // The extent only grows, with an 8-pixel margin: a widest text of 300 pixels gives 308.
    if (widest + 8 > current)
        SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

ListBox::Update::Update(ListBox& list) : hwnd_(list.Handle()) {
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
}

ListBox::Update::~Update() {
    // Changes made while redrawing was off were never painted, so the whole list is invalidated
    // and erased.
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

} // namespace tk
