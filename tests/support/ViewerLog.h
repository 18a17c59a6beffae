#pragma once
// What a test sees of the test viewer: the log it appends to, one line per event, and the list
// files it is given.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace qmtest {

// The log that the test viewer appends to. Each line begins with a word that names the event.
class ViewerLog {
public:
    explicit ViewerLog(std::wstring path) : path_(std::move(path)) {}

    const std::wstring& Path() const { return path_; }
    bool Exists() const;
    std::vector<std::string> Lines() const;
    // Lines that begin with the word (or words), followed by a blank or ending there.
    std::vector<std::string> LinesOf(const std::string& word) const;
    size_t Count(const std::string& word) const { return LinesOf(word).size(); }
    bool Has(const std::string& word) const { return Count(word) > 0; }
    // What follows the word and its blank on its first line; nothing when no line has the word.
    std::optional<std::string> Value(const std::string& word) const;
    std::vector<DWORD> ProcessIds() const;
    // The list file that the viewer was given after "/L".
    std::optional<std::wstring> ListFile() const;

private:
    std::wstring path_;
};

// A window handle as the log writes it: hexadecimal digits.
std::string HandleText(HWND window);

// The bytes that a list file of these paths holds: the UTF-16 LE mark, then each path and CR LF.
std::string ListFileBytes(const std::vector<std::wstring>& paths);

} // namespace qmtest
