/*
 * Reads and writes registry string values as UTF-16. The private Key holder closes whatever handle
 * a registry call opened into it when it leaves scope. The key-path ReadText opens its key with
 * KEY_QUERY_VALUE plus the caller's view flags and passes it to the handle ReadText. That overload
 * sizes and reads the value, cuts it at its first NUL, and then returns it, refuses it or expands
 * it, depending on its type and the ExpandableText asked for. WriteText creates the key as needed
 * and stores REG_SZ text.
 */
#include "Registry.h"

#include <vector>

namespace qmlib {

namespace {

// Owns one key handle, closed in the destructor; copying is deleted so that no handle is closed
// twice.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (key_)
            RegCloseKey(key_);
    }
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Keeps only what comes before the first NUL: "ab\0cd" gives "ab", and a value stored with its
// terminator loses just that terminator.
std::wstring UpToNul(const wchar_t* data, size_t size) {
    std::wstring text(data, size);
    if (size_t nul = text.find(L'\0'); nul != std::wstring::npos)
        text.resize(nul);
    return text;
}

} // namespace

std::optional<std::wstring> ReadText(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
                                     ExpandableText expandable, REGSAM extraAccess) {
    Key key;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE | extraAccess, key.Out()) != ERROR_SUCCESS)
        return std::nullopt;
    return ReadText(key.Get(), valueName, expandable);
}

std::optional<std::wstring> ReadText(HKEY key, const std::wstring& valueName, ExpandableText expandable) {
    // The value may grow between the question for its size and the reading; ask again then.
    std::vector<wchar_t> data;
    DWORD type = REG_NONE;
    // At most five rounds, attempts 0 to 4; a value still growing on the last round gives nothing.
    for (int attempt = 0;; ++attempt) {
        DWORD size = 0;
        LONG status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // Sizes are in bytes, and a foreign value may hold an odd number of them.
        data.assign(size / sizeof(wchar_t) + 2, L'\0');
        status = RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
        if (status == ERROR_SUCCESS) {
            // Halving the byte count drops a trailing odd byte: 7 bytes keeps 3 characters.
            data.resize(size / sizeof(wchar_t));
            break;
        }
        if (status != ERROR_MORE_DATA || attempt == 4)
            return std::nullopt;
    }
    // Plain text, and expandable text kept as stored, return here; any other type, or expandable
    // text that was refused, gives nothing below.
    if (type == REG_SZ || (type == REG_EXPAND_SZ && expandable == ExpandableText::AsStored))
        return UpToNul(data.data(), data.size());
    if (type != REG_EXPAND_SZ || expandable != ExpandableText::Expanded)
        return std::nullopt;
    std::wstring raw = UpToNul(data.data(), data.size());
    // A null buffer asks only for the length, terminator included; 0 means the expansion failed,
    // and the unexpanded text is returned.
    DWORD needed = ExpandEnvironmentStringsW(raw.c_str(), nullptr, 0);
    if (needed == 0)
        return raw;
    std::vector<wchar_t> expanded(needed + 1, L'\0');
    if (ExpandEnvironmentStringsW(raw.c_str(), expanded.data(), needed + 1) == 0)
        return raw;
    return std::wstring(expanded.data());
}

bool WriteText(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
               const std::wstring& text) {
    Key key;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        key.Out(), nullptr) != ERROR_SUCCESS)
        return false;
    std::wstring stored = UpToNul(text.data(), text.size());
    // The byte count includes the terminating NUL: "ab" stores 6 bytes.
    return RegSetValueExW(key.Get(), valueName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(stored.c_str()),
                          static_cast<DWORD>((stored.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

} // namespace qmlib
