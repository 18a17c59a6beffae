#include "PathFit.h"

namespace qm {

namespace {

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The text with `kept` of its characters left, split between its two ends around "...", the cuts
// moved off the middle of surrogate pairs.
std::wstring CutInTheMiddle(std::wstring_view text, size_t kept) {
    size_t headEnd = (kept + 1) / 2;
    size_t tailStart = text.size() - kept / 2;
    if (headEnd > 0 && IsHighSurrogate(text[headEnd - 1]))
        --headEnd;
    if (tailStart < text.size() && IsLowSurrogate(text[tailStart]))
        ++tailStart;
    std::wstring line(text.substr(0, headEnd));
    line += L"...";
    line += text.substr(tailStart);
    return line;
}

// The line made with the most characters kept, of fewer than `length`, that fits, found by halving:
// fewer characters kept never widen the line. With none that fits, the line that keeps none.
template <typename Make>
std::wstring Longest(size_t length, const Make& make, const std::function<bool(std::wstring_view)>& fits) {
    size_t low = 0, high = length - 1;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        if (fits(make(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return make(low);
}

} // namespace

std::wstring FitPath(const std::wstring& path, const std::function<bool(std::wstring_view line)>& fits) {
    if (path.empty() || fits(path))
        return path;
    const size_t separator = path.find_last_of(L"\\/:");
    const size_t nameStart = separator == std::wstring::npos ? 0 : separator;
    const std::wstring_view folder = std::wstring_view(path).substr(0, nameStart);
    const std::wstring_view name = std::wstring_view(path).substr(nameStart);
    const std::wstring noFolder = folder.empty() ? std::wstring() : L"...";
    if (!folder.empty() && fits(noFolder + std::wstring(name)))
        return Longest(
            folder.size(), [&](size_t kept) { return CutInTheMiddle(folder, kept) + std::wstring(name); },
            fits);
    // Not even the name fits whole: it is cut in its middle as well.
    return Longest(
        name.size(), [&](size_t kept) { return noFolder + CutInTheMiddle(name, kept); }, fits);
}

} // namespace qm
