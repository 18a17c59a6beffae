#pragma once
// Text values of the registry, read and written in UTF-16, the form in which the registry keeps
// them: only the caller decides what a value that the ANSI code page lacks becomes. The program
// reads its own registry value through these as well, so this unit is linked into both.
#include <windows.h>

#include <optional>
#include <string>

namespace qmlib {

// What a REG_EXPAND_SZ value gives: nothing, its text as stored, or its text with its environment
// references expanded.
enum class ExpandableText { Refused, AsStored, Expanded };

// The text of a string value of an open key, up to its first NUL character; nothing when the value
// is missing or of another type than REG_SZ (and REG_EXPAND_SZ, as asked).
std::optional<std::wstring> ReadText(HKEY key, const std::wstring& valueName,
                                     ExpandableText expandable = ExpandableText::Refused);
// The same of a key opened for this one reading; nothing when the key is missing too. extraAccess
// selects a registry view.
std::optional<std::wstring> ReadText(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
                                     ExpandableText expandable = ExpandableText::Refused,
                                     REGSAM extraAccess = 0);

// Stores text (up to its first NUL character) as a REG_SZ value, creating the key as needed.
bool WriteText(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
               const std::wstring& text);

} // namespace qmlib
