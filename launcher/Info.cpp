#include "Info.h"

#include "AnsiText.h"
#include "Application.h"
#include "FileTests.h"
#include "Handles.h"
#include "ProfileInteger.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <optional>
#include <stdexcept>

namespace qm {

namespace {

constexpr const char* SettingsSection = "Settings";
constexpr const char* PresentationsSection = "Presentations";
constexpr const char* PresentationKey = "Presentation";
constexpr const char* ViewerKey = "PowerPoint Viewer";
constexpr const char* StartMonitorKey = "Start Monitor";
constexpr const char* CountKey = "TotalPresentationCount";
constexpr const char* SettingsKeys[] = {PresentationKey, ViewerKey, StartMonitorKey, CountKey};

constexpr DWORD ValueBufferSize = 2048;

// The profile functions look a bare file name up in the Windows folder; the user means the current
// folder, as every other file function takes it, so they are handed the full path.
std::wstring ProfilePath(const std::wstring& fileName) {
    const DWORD size = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return fileName;
    std::wstring path(size, L'\0');
    const DWORD length = GetFullPathNameW(fileName.c_str(), size, path.data(), nullptr);
    if (length == 0 || length >= size)
        return fileName;
    path.resize(length);
    return path;
}

// Has the system write out and drop its cached copy of the file, so that it reads the file again.
void ReleaseProfile(const std::wstring& fileName) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, fileName.c_str());
}

// Releases the file's cached copy, whatever happened before.
class ProfileFlush {
public:
    explicit ProfileFlush(const std::wstring& fileName) : fileName_(fileName) {}
    ~ProfileFlush() { ReleaseProfile(fileName_); }
    ProfileFlush(const ProfileFlush&) = delete;
    ProfileFlush& operator=(const ProfileFlush&) = delete;

private:
    const std::wstring& fileName_;
};

// Values are read wide, so that a UTF-16 file gives them exactly; the system widens the text of an
// ANSI file through the code page.
std::wstring ReadString(const std::wstring& fileName, const char* section, const char* key,
                        const wchar_t* absent = L"") {
    wchar_t buffer[ValueBufferSize];
    DWORD length = GetPrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), absent,
                                            buffer, ValueBufferSize, fileName.c_str());
    return std::wstring(buffer, std::min(length, ValueBufferSize - 1));
}

int32_t ReadInteger(const std::wstring& fileName, const char* section, const char* key) {
    return ParseProfileInteger(WideToAnsi(ReadString(fileName, section, key))).value_or(0);
}

// The file's first bytes (fewer when it is shorter), or nothing when it cannot be opened for reading.
std::optional<std::string> FileStart(const std::wstring& fileName, DWORD count) {
    tk::FileHandle file(CreateFileW(fileName.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    std::string bytes(count, '\0');
    DWORD read = 0;
    if (count > 0 && !ReadFile(file.Get(), bytes.data(), count, &read, nullptr))
        return std::nullopt;
    bytes.resize(read);
    return bytes;
}

// The NUL-ended strings that a profile function lists, asked again with a larger buffer while the
// list comes back cut short, with a length of size - 2.
template <typename List> std::vector<std::wstring> ReadProfileList(List list) {
    std::vector<wchar_t> buffer(65536);
    DWORD length = 0;
    for (;;) {
        const auto size = static_cast<DWORD>(buffer.size());
        length = list(buffer.data(), size);
        if (length + 2 < size)
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::wstring> strings;
    for (size_t start = 0; start < length;) {
        size_t end = start;
        while (end < length && buffer[end] != L'\0')
            ++end;
        if (end > start)
            strings.emplace_back(buffer.data() + start, end - start);
        start = end + 1;
    }
    return strings;
}

// The lines of a section as the profile functions keep them: "name=value", or "name" for a line
// without "=", in the file's order.
std::vector<std::wstring> ReadSectionLines(const std::wstring& fileName, const std::wstring& section) {
    return ReadProfileList([&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionW(section.c_str(), buffer, size, fileName.c_str());
    });
}

// A value that the profile reader is known to give back as it stands: no quote at its start, which
// it may take off with one at the end, no blank or control character at either end, which it trims,
// and far shorter than the reading buffer. Any other value is for the platform to judge.
bool ReadsBackAsIs(std::wstring_view value) {
    auto trimmable = [](wchar_t c) { return c <= L' ' || iswspace(c); };
    return value.size() < ValueBufferSize / 2 &&
           (value.empty() || (value.front() != L'"' && value.front() != L'\'' && !trimmable(value.front()) &&
                              !trimmable(value.back())));
}

// A key name of ASCII letters and digits only. One that needed trimming, or that holds a control
// character or a letter beyond ASCII, may show in the section otherwise than the key reader
// compares it: a NUL ends the name in the section's text, but not for the key reader.
bool IsBareName(std::wstring_view name) {
    return std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    });
}

// The values of positions 1..count, ascending, from one reading of the section; the profile
// reader's answer for any other position is empty, which names no file. A value is taken from
// the section where the profile reader is known to give it unchanged: the first key of the
// position, its name bare, its value one that reads back as it stands. Any other position is read
// on its own, so the platform's rules for quotes, cuts, blanks and letters beyond ASCII decide it.
std::vector<std::wstring> ReadPresentations(const std::wstring& fileName, int32_t count) {
    std::map<int32_t, std::optional<std::wstring>> values;
    for (const std::wstring& line : ReadSectionLines(fileName, AnsiToWide(PresentationsSection))) {
        const size_t equals = line.find(L'=');
        const std::wstring_view name = std::wstring_view(line).substr(0, equals);
        const int32_t position = CandidateKeyPosition(name, PresentationKey, count);
        if (position == 0 || values.count(position))
            continue;
        const std::wstring value = equals == std::wstring::npos ? std::wstring() : line.substr(equals + 1);
        const bool plain = IsBareName(name) && ReadsBackAsIs(value);
        values.emplace(position, plain ? std::optional<std::wstring>(value) : std::nullopt);
    }
    std::vector<std::wstring> presentations;
    presentations.reserve(values.size());
    for (const auto& [position, value] : values) {
        if (value) {
            presentations.push_back(*value);
        } else {
            const std::string key = PresentationKey + std::to_string(position);
            presentations.push_back(ReadString(fileName, PresentationsSection, key.c_str()));
        }
    }
    return presentations;
}

bool SameText(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// The lines of every section, in the file's order, that no write of a list of count entries
// touches: keys that SaveInfo does not write, and other sections whole.
using SectionLines = std::vector<std::pair<std::wstring, std::vector<std::wstring>>>;
SectionLines LinesNotWritten(const std::wstring& fileName, int32_t count) {
    const std::wstring settings = AnsiToWide(SettingsSection),
                       presentations = AnsiToWide(PresentationsSection);
    auto written = [&](const std::wstring& section, std::wstring_view key) {
        if (SameText(section, presentations))
            return CandidateKeyPosition(key, PresentationKey, count) != 0;
        return SameText(section, settings) &&
               std::any_of(std::begin(SettingsKeys), std::end(SettingsKeys),
                           [&](const char* name) { return SameText(key, AnsiToWide(name)); });
    };
    SectionLines sections;
    const std::vector<std::wstring> names = ReadProfileList([&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesW(buffer, size, fileName.c_str());
    });
    for (const std::wstring& name : names) {
        std::vector<std::wstring> lines;
        for (std::wstring& line : ReadSectionLines(fileName, name))
            if (!written(name, std::wstring_view(line).substr(0, line.find(L'='))))
                lines.push_back(std::move(line));
        sections.emplace_back(name, std::move(lines));
    }
    return sections;
}

// Whether the file ends with a line break, in UTF-16 when wide; an empty file has nothing to lose.
bool EndsWithLineBreak(const std::wstring& fileName, bool wide) {
    tk::FileHandle file(CreateFileW(fileName.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size))
        return false;
    if (size.QuadPart == 0)
        return true;
    const DWORD tail = wide ? 2 : 1;
    LARGE_INTEGER at{};
    at.QuadPart = size.QuadPart - tail;
    char bytes[2] = {};
    DWORD read = 0;
    return at.QuadPart >= 0 && SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) &&
           ReadFile(file.Get(), bytes, tail, &read, nullptr) && read == tail && bytes[0] == '\n' &&
           bytes[1] == '\0';
}

// A copy of a file (or an empty file when there is none) in the same folder, for the profile
// writer to work on while the file itself stays as it was. It takes the file's place in one step,
// and is deleted on every other path.
class ScratchCopy {
public:
    // Path() is empty when the folder takes no new file or the file cannot be read.
    ScratchCopy(const std::wstring& original, bool exists) {
        const size_t slash = original.find_last_of(L"\\/");
        const std::wstring folder = slash == std::wstring::npos ? L"." : original.substr(0, slash + 1);
        wchar_t path[MAX_PATH];
        if (!GetTempFileNameW(folder.c_str(), L"qm", 0, path))
            return;
        path_ = path;
        // The copy takes the file's attributes along; the profile writer needs a plain file.
        if (exists &&
            (!CopyFileW(original.c_str(), path, FALSE) || !SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL)))
            Discard();
    }
    ~ScratchCopy() { Discard(); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    const std::wstring& Path() const { return path_; }

    // Puts the copy, with the given attributes (none: as it is), in the original's place.
    bool Replace(const std::wstring& original, DWORD attributes) {
        ReleaseProfile(path_);
        if ((attributes != 0 && !SetFileAttributesW(path_.c_str(), attributes)) ||
            !MoveFileExW(path_.c_str(), original.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        path_.clear();
        return true;
    }

private:
    void Discard() {
        if (path_.empty())
            return;
        // Released first: the system might otherwise write its cached copy out again.
        ReleaseProfile(path_);
        DeleteFileW(path_.c_str());
        path_.clear();
    }

    std::wstring path_;
};

} // namespace

void InitInfo(TInfo& info) {
    info.List.clear();
    info.StartMonitor = 0;
    info.CloseAfterShow = false;
}

void FreeInfo(TInfo& info) {
    std::vector<std::wstring>().swap(info.List);
}

bool LoadInfo(const std::wstring& name, TInfo& info) {
    const std::wstring fileName = ProfilePath(name);
    // The profile functions read a file that they cannot open as an empty one.
    if (FileExists(fileName) && !FileStart(fileName, 0))
        return false;
    ProfileFlush flush(fileName);
    const int32_t count = ReadInteger(fileName, SettingsSection, CountKey);
    if (count <= 0)
        info.List.push_back(ReadString(fileName, SettingsSection, PresentationKey));
    info.ViewerFileName = ReadString(fileName, SettingsSection, ViewerKey);
    info.StartMonitor = ReadInteger(fileName, SettingsSection, StartMonitorKey);
    if (count <= 0)
        return true;
    for (std::wstring& path : ReadPresentations(fileName, count))
        if (FileExists(path))
            info.List.push_back(std::move(path));
    return true;
}

std::vector<std::wstring> SaveInfo(const std::wstring& name, const TInfo& info) {
    const std::wstring fileName = ProfilePath(name);
    ProfileFlush flush(fileName);
    if (info.List.empty())
        throw std::out_of_range("List index out of bounds (0)");
    const tk::Error failed(L"Unable to write to " + name);
    // The profile writer may report success when the disk is full and leave the file cut short, so
    // it works on a copy, which replaces the file only once it reads back whole.
    const DWORD attributes = GetFileAttributesW(fileName.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        throw failed;
    ScratchCopy copy(fileName, exists);
    const std::wstring& scratch = copy.Path();
    if (scratch.empty())
        throw failed;
    // The profile functions keep an existing UTF-16 file in UTF-16, any other in the ANSI code page.
    const bool wideFile = FileStart(scratch, 2) == "\xFF\xFE";
    const auto count = static_cast<int32_t>(info.List.size());
    const SectionLines kept = LinesNotWritten(scratch, count);
    const bool endedWithLineBreak = EndsWithLineBreak(scratch, wideFile);

    // Each write gives what the reader should give back for it.
    auto write = [&](const char* section, const std::string& key, const std::wstring& value) {
        if (!WritePrivateProfileStringW(AnsiToWide(section).c_str(), AnsiToWide(key).c_str(), value.c_str(),
                                        scratch.c_str()))
            throw failed;
        return ReadsBackAsIs(value) ? value : ReadString(scratch, section, key.c_str());
    };
    // A value goes into an ANSI file as its ANSI form gives it back, so that the system's own
    // conversion on writing changes nothing more. A value that this alters, or that the reader
    // gives back otherwise (trimmed, unquoted, cut), is reported.
    std::vector<std::wstring> altered;
    auto writePath = [&](const char* section, const std::string& key, const std::wstring& value) {
        const std::wstring written = wideFile ? value : AnsiToWide(WideToAnsi(value));
        std::wstring answer = write(section, key, written);
        if ((written != value || answer != value) &&
            std::find(altered.begin(), altered.end(), value) == altered.end())
            altered.push_back(value);
        return answer;
    };
    const std::wstring settings[] = {
        writePath(SettingsSection, PresentationKey, info.List.front()),
        writePath(SettingsSection, ViewerKey, info.ViewerFileName),
        write(SettingsSection, StartMonitorKey, std::to_wstring(info.StartMonitor)),
        write(SettingsSection, CountKey, std::to_wstring(info.List.size()))};
    std::vector<std::wstring> presentations;
    for (size_t i = 0; i < info.List.size(); ++i)
        presentations.push_back(
            writePath(PresentationsSection, PresentationKey + std::to_string(i + 1), info.List[i]));

    // Read from the disk, not the system's cached copy: every value written, and everything else
    // of the file up to its last line.
    ReleaseProfile(scratch);
    bool whole = ReadPresentations(scratch, count) == presentations &&
                 (!endedWithLineBreak || EndsWithLineBreak(scratch, wideFile));
    for (size_t i = 0; i < std::size(SettingsKeys); ++i)
        whole = whole && ReadString(scratch, SettingsSection, SettingsKeys[i], L"\n") == settings[i];
    const SectionLines now = whole ? LinesNotWritten(scratch, count) : SectionLines();
    whole = whole && now.size() >= kept.size() && std::equal(kept.begin(), kept.end(), now.begin());
    if (!whole || !copy.Replace(fileName, exists ? attributes : 0))
        throw failed;
    return altered;
}

} // namespace qm
