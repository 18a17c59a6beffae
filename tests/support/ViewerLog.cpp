/*
 * Reads the test viewer's log as CR LF separated lines and picks out lines by their first word;
 * the process ids, a word's first value and the list file argument are parsed from those lines.
 * Every query rereads the file, so a test sees whatever the viewer has appended so far. The free
 * functions produce the text forms that tests compare against: a window handle in hexadecimal, and
 * the bytes of a list file.
 */
#include "ViewerLog.h"

#include "TestSupport.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace qmtest {

bool ViewerLog::Exists() const {
    return FileExists(path_);
}

std::vector<std::string> ViewerLog::Lines() const {
    std::vector<std::string> lines;
    // A missing or unreadable log gives no lines, so a test can poll before the viewer has written
    // anything.
    if (!Exists())
        return lines;
    std::string text;
    try {
        text = ReadBytes(path_);
    } catch (const std::exception&) {
        return lines;
    }
    size_t start = 0;
    // Only lines ended by CR LF are returned; a final line without its CR LF is left out until it
    // is complete.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> ViewerLog::LinesOf(const std::string& word) const {
    // A line matches when it equals the word or starts with the word and a blank, so "pid" matches
    // "pid 12 thread 3" but not "pids 4".
    std::vector<std::string> found;
    for (const std::string& line : Lines())
        if (line == word || line.rfind(word + " ", 0) == 0)
            found.push_back(line);
    return found;
}

std::optional<std::string> ViewerLog::Value(const std::string& word) const {
    const std::vector<std::string> lines = LinesOf(word);
    if (lines.empty())
        return std::nullopt;
    // Skips the word and its blank: line "arg 1 /L" with word "arg" gives "1 /L", and a line
    // holding just the word gives an empty string.
    return lines.front().size() > word.size() ? lines.front().substr(word.size() + 1) : std::string();
}

std::vector<DWORD> ViewerLog::ProcessIds() const {
    std::vector<DWORD> ids;
    for (const std::string& line : LinesOf("pid")) {
        // "pid <process> thread <thread>"
        size_t end = line.find(' ', 4);
        // The id starts at offset 4, after "pid ", and ends at the next blank; "pid 5120 thread
        // 88" gives 5120, and stoul throws if no digits are there.
        ids.push_back(static_cast<DWORD>(std::stoul(line.substr(4, end - 4))));
    }
    return ids;
}

std::optional<std::wstring> ViewerLog::ListFile() const {
    std::vector<std::string> args = LinesOf("arg");
    // "arg <n> <text>"
    auto text = [](const std::string& line) {
        // The search starts at offset 4, past "arg ", so the blank it finds is the one after the
        // argument number.
        size_t second = line.find(' ', 4);
        return second == std::string::npos ? std::string() : line.substr(second + 1);
    };
    // The first "/L" or "/l" that has a following argument wins, and that next argument is taken
    // as the list file path.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (text(args[i]) == "/L" || text(args[i]) == "/l")
            return FromUtf8(text(args[i + 1]));
    return std::nullopt;
}

std::string HandleText(HWND window) {
    char buffer[32];
    // Gives lower-case digits with no prefix or padding; handle 0x1A2B gives "1a2b".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), reinterpret_cast<uintptr_t>(window), 16);
    return std::string(buffer, result.ptr);
}

std::string ListFileBytes(const std::vector<std::wstring>& paths) {
    std::string bytes = "\xFF\xFE";
    auto unit = [&bytes](wchar_t c) {
        // Each UTF-16 unit is written low byte first, so L'A' becomes 41 00 and every path ends
        // with 0D 00 0A 00.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    };
    for (const std::wstring& path : paths) {
        for (wchar_t c : path)
            unit(c);
        unit(L'\r');
        unit(L'\n');
    }
    return bytes;
}

} // namespace qmtest
