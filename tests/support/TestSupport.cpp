/*
 * Supplies the tests' shared helpers. TempDir makes a uniquely numbered folder under the system
 * temporary folder. On destruction it moves the current folder out of that folder and deletes it
 * through RemoveTree, which compares each entry's resolved path with its expected place, so a link
 * is removed as itself or left alone. The file helpers read and write whole files as raw bytes,
 * and WaitFor polls a condition while pumping this thread's messages. The window helpers collect
 * the text of windows and message boxes, asking with a timeout so that a hung window cannot block
 * the test.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qmtest {

TempDir::TempDir() {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    static unsigned counter = 0;
    for (;;) {
        // The trailing backslash lets Path() plus a name form a file path directly.
        std::wstring candidate = std::wstring(base) + L"qmtest" + std::to_wstring(GetCurrentProcessId()) +
                                 L"_" + std::to_wstring(++counter) + L"\\";
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // A name that is already taken is skipped by looping to the next counter value; any other
        // failure ends the search.
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create temp dir");
    }
}

namespace {

// The path, below its volume, that the system resolves the name to; empty when it cannot be opened.
std::wstring ResolvedPath(const std::wstring& path) {
    // Access 0 with backup semantics opens folders as well as files without asking for read
    // rights, and FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, so a path that still resolves
    // elsewhere was followed by the system regardless.
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    // FILE_NAME_INFO keeps its name inline after a length field; the extra 65536 bytes leave room
    // for a name of up to 32768 UTF-16 units.
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + 65536);
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    const BOOL ok = GetFileInformationByHandleEx(file, FileNameInfo, info, static_cast<DWORD>(buffer.size()));
    CloseHandle(file);
    // FileNameLength counts bytes and the name has no terminator, so it is converted to a count of
    // wide characters.
    return ok ? std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t)) : std::wstring();
}

// Compares ordinally and ignores case, with no locale rules.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

// Deletes a folder with everything in it, touching only names found inside it. A link is never
// followed: opened as itself, it is removed as itself; a link that the system follows even so (Wine
// does, and deleting it there deletes its target) resolves outside its own place, and is left where
// it is, with the folders that hold it.
void RemoveTree(const std::wstring& folder) {
    // The folder is resolved once, so that each entry's resolved path can be checked against the
    // resolved folder plus the entry's name.
    const std::wstring resolvedFolder = ResolvedPath(folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            // An entry that resolves anywhere other than resolvedFolder\name was reached through a
            // link the system followed. It is skipped, so the folder stays non-empty and the final
            // RemoveDirectoryW leaves it. If the folder itself cannot be resolved, nothing inside
            // it is touched.
            if (resolvedFolder.empty() || !SamePath(ResolvedPath(path), resolvedFolder + L"\\" + name))
                continue;
            const DWORD attributes = entry.dwFileAttributes;
            // A real subfolder is emptied recursively; a directory link is removed as an empty
            // directory without being entered.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                RemoveTree(path);
            } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveDirectoryW(path.c_str());
            } else {
                // Attributes are reset first because DeleteFileW refuses a read-only file.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    // This does nothing if anything was left inside the folder.
    RemoveDirectoryW(folder.c_str());
}

} // namespace

TempDir::~TempDir() {
    // The process's current folder cannot be removed, and a file dialog leaves it where a file
    // was chosen: move it out first.
    std::wstring currentFolder(GetCurrentDirectoryW(0, nullptr), L'\0');
    // The first call, with size 0, returns the length including the terminator; the second returns
    // the length without it, so the resize trims the terminator.
    currentFolder.resize(
        GetCurrentDirectoryW(static_cast<DWORD>(currentFolder.size()), currentFolder.data()));
    if (currentFolder.empty() || currentFolder.back() != L'\\')
        currentFolder += L'\\';
    if (currentFolder.size() >= path_.size() && SamePath(currentFolder.substr(0, path_.size()), path_)) {
        const std::wstring parent = path_.substr(0, path_.find_last_of(L'\\', path_.size() - 2) + 1);
        SetCurrentDirectoryW(parent.c_str());
    }
    // The "\\?\" form reaches past MAX_PATH. The shell's delete does not (under Wine it then empties
    // the current folder instead), nor does std::filesystem::remove_all of MinGW's library.
    RemoveTree(L"\\\\?\\" + path_.substr(0, path_.size() - 1));
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create file");
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot open file");
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    // Reads in 65536-byte pieces until a read returns zero bytes or fails; sharing every access
    // lets it read a file that another process still holds open for writing or deleting.
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

bool FileExists(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // A folder counts as missing; only files are reported.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // Messages are pumped before each check, so a condition that waits on a timer or window
        // message of this thread can become true. The condition is tested at least once, even with
        // a zero deadline, and then about every 20 ms.
        PumpMessages();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High nibble first: byte 0xA5 gives "a5".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string Utf8(std::wstring_view text) {
    // Empty input returns early because a zero length makes the conversion call fail.
    if (text.empty())
        return {};
    // The first call measures the UTF-8 length and the second fills the buffer; the input needs no
    // terminator because its length is passed.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring FromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::wstring WindowText(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    // WM_GETTEXT with a timeout reaches windows of other processes and controls that store their
    // own text, and the 2-second limit keeps a hung window from blocking. If the message fails,
    // GetWindowTextW is the fallback.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 2000,
                             &copied))
        copied = static_cast<DWORD_PTR>(std::max(GetWindowTextW(window, buffer, 4096), 0));
    // The count is capped at 4095, the most that a 4096-unit buffer holds along with its
    // terminator.
    return std::wstring(buffer, std::min<size_t>(copied, 4095));
}

std::vector<HWND> MessageBoxTextControls(HWND box) {
    std::vector<HWND> controls;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(child, cls, 16);
        // Static controls with style type SS_ICON show the box's icon and are left out; the rest
        // are kept in sibling order.
        if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
            controls.push_back(child);
    }
    return controls;
}

std::wstring MessageBoxText(HWND box) {
    std::wstring text;
    for (HWND control : MessageBoxTextControls(box)) {
        const std::wstring part = WindowText(control);
        if (part.empty())
            continue;
        if (!text.empty())
            text += L"\n";
        text += part;
    }
    return text;
}

std::wstring BinDir() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    // Cuts after the last backslash or slash and keeps the separator, so the result ends with one.
    return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

} // namespace qmtest
