#pragma once
// The warning box: a dialog of the toolkit's own, laid out by the rules below and not by the
// system's message box, whose inner windows are not ours to move.
//
// Look. The system's warning icon at the top left, the text beside it, its first line level with
// the icon's top (a text less high than the icon is centred beside it), one OK button centred below;
// margins of 12 pixels at 96 dots per inch. The text is in the system's message font, the icon in
// the system's icon size, both for the resolution of the owner's monitor.
//
// Width. A line of the text is at most three quarters as wide as the work area of the owner's
// monitor, and never wider than what the work area leaves beside the icon and the margins. The text
// is composed once, for lines of that width: a line that the composer fitted shows whole, any other
// wraps at word breaks. The box is as wide as its widest line needs.
//
// Height and place. The box is as high as its text needs and lies centred on the work area of the
// owner's monitor; a text too high for the work area is cut at its bottom, so callers keep theirs
// short.
//
// Keys and focus. OK is the default button and has the focus; Enter, Esc and the close box press
// it. The owner is disabled while the box shows, and is active again afterwards, so that its focus
// goes back where it was.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tk {

// Whether a line of text fits on one line of the box.
using LineFits = std::function<bool(std::wstring_view line)>;

// Shows the warning box over the owner with the text that `compose` makes for the box's lines, and
// returns when the user has pressed OK. Throws when the box cannot be shown; whatever `compose`
// throws passes to the caller before anything shows.
void ShowWarningBox(HWND owner, const std::function<std::wstring(const LineFits&)>& compose,
                    const std::wstring& caption);

} // namespace tk
