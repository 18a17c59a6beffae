/*
 * Starts the program under test as a separate process with an edited environment and drives it
 * only from outside, with every wait bounded by a deadline. ProgramDriver builds an environment
 * block with EnvironmentBlock and starts the process through CreateProcessRetried. It owns the
 * resulting handle, finds the main window and message boxes by enumerating the process's top-level
 * windows, and kills the process on destruction. ProcessGuard does the same for a process opened
 * by identifier. The free helpers read another process's windows (class names, descendants, tab
 * captions, list items) and send it input: posted clicks, timed messages, key chords and
 * foreground requests.
 */
#include "ProgramDriver.h"

#include "TestSupport.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace bb {

namespace {

// Folds each character with towlower, so every name comparison built on it ignores case.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

std::wstring VariableName(const std::wstring& entry) {
    // Entries such as "=C:=C:\dir" keep their leading "=" as part of the name.
    size_t equals = entry.find(L'=', 1);
    // Because the search starts at index 1, "PATH=x" yields "PATH" (the "=" is at index 4). An
    // entry with no later "=" gives npos, and substr then returns the whole entry.
    return entry.substr(0, equals);
}

} // namespace

// Changes apply in order, and each first removes every entry with that name, so a later change to
// the same variable wins. A set variable is appended at the end rather than sorted. For entries
// "A=1" and "B=2" the block is "A=1\0B=2\0\0".
std::wstring EnvironmentBlock(const EnvironmentChanges& changes) {
    std::vector<std::wstring> entries;
    // If the environment strings cannot be read, the block starts empty and holds only the set
    // variables.
    if (wchar_t* current = GetEnvironmentStringsW()) {
        // The source block ends with an empty string, so a zero first character stops the walk.
        for (const wchar_t* p = current; *p; p += wcslen(p) + 1)
            entries.emplace_back(p);
        FreeEnvironmentStringsW(current);
    }
    for (const auto& [name, value] : changes) {
        const std::wstring key = Lower(name);
        // Removes entries whose names differ only in case too; the new entry keeps the caller's
        // spelling of the name.
        std::erase_if(entries, [&](const std::wstring& entry) { return Lower(VariableName(entry)) == key; });
        if (value)
            entries.push_back(name + L"=" + *value);
    }
    std::wstring block;
    for (const std::wstring& entry : entries) {
        block += entry;
        block.push_back(L'\0');
    }
    // The second terminator after the last entry's own NUL marks the end of the block.
    block.push_back(L'\0');
    return block;
}

namespace {

// Carries the filter and the results into CollectTopLevel through the LPARAM; it lives on the
// caller's stack only while EnumWindows runs.
struct EnumState {
    DWORD processId;
    std::wstring className;
    std::vector<HWND> windows;
};

// An empty className accepts any class. Returning TRUE keeps the enumeration going over every
// top-level window.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    if (WindowProcessId(window) == state->processId &&
        (state->className.empty() || ClassName(window) == state->className))
        state->windows.push_back(window);
    return TRUE;
}

// EnumChildWindows also visits grandchildren, so this gathers all descendants, not only direct
// children.
BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Under load Wine's CreateProcessW now and then fails with ERROR_INTERNAL_ERROR: the new process
// ended in Wine's own start-up, before the server heard that it had started and before any code of
// the program ran, so that nothing of it happened and a new start is safe. A few starts are made.
bool CreateProcessRetried(const std::wstring& program, const std::wstring& commandLine,
                          std::wstring& environment, const wchar_t* currentFolder,
                          PROCESS_INFORMATION& info) {
    // At most three attempts, 200 ms apart, and only ERROR_INTERNAL_ERROR is retried; any other
    // failure returns at once.
    for (int attempt = 1;; ++attempt) {
        // Copied on each attempt because CreateProcessW may write into the command-line buffer.
        std::wstring line = commandLine;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // The block holds wchar_t text, hence CREATE_UNICODE_ENVIRONMENT. A null currentFolder
        // inherits this process's folder, and no handles are inherited.
        if (CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                           environment.data(), currentFolder, &startup, &info))
            return true;
        // Returning straight after the failure leaves GetLastError intact for the caller, which
        // the ProgramDriver constructor reports.
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3)
            return false;
        Sleep(200);
    }
}

bool IsMainWindowCandidate(HWND window) {
    // WS_CAPTION is two style bits, so both must be set; comparing against the whole mask rejects
    // windows with only a border.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    return GetWindow(window, GW_OWNER) == nullptr && (style & WS_CAPTION) == WS_CAPTION &&
           ClassName(window) != L"#32770";
}

} // namespace

// The program path is quoted and followed by a space even when arguments is empty, and the process
// runs in this process's current folder. On timeout the process is terminated with code 99, waited
// on for up to 5 s, and nullopt is returned.
std::optional<DWORD> RunToEnd(const std::wstring& program, const std::wstring& arguments,
                              const EnvironmentChanges& environment, Milliseconds deadline) {
    std::wstring block = EnvironmentBlock(environment);
    PROCESS_INFORMATION info{};
    if (!CreateProcessRetried(program, L"\"" + program + L"\" " + arguments, block, nullptr, info))
        return std::nullopt;
    CloseHandle(info.hThread);
    std::optional<DWORD> result;
    // The deadline's count is used directly as milliseconds: 10s becomes 10000.
    if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(deadline.count())) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        result = code;
    } else {
        TerminateProcess(info.hProcess, 99);
        WaitForSingleObject(info.hProcess, 5000);
    }
    CloseHandle(info.hProcess);
    return result;
}

std::wstring QuillmontPath() {
    // Joined without a separator, so BinDir must end with one.
    return qmtest::BinDir() + L"quillmont.exe";
}
std::wstring TestViewerPath() {
    return qmtest::BinDir() + L"testviewer.exe";
}

// Throws runtime_error with the error code when the start fails, so a constructed driver always
// holds a live handle. WaitForInputIdle waits up to 10 s, and its result is ignored: the
// constructor returns even if the program never becomes idle.
ProgramDriver::ProgramDriver(const std::wstring& arguments, const EnvironmentChanges& environment,
                             const std::wstring& currentFolder) {
    const std::wstring program = QuillmontPath();
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    std::wstring block = EnvironmentBlock(environment);
    PROCESS_INFORMATION info{};
    if (!CreateProcessRetried(program, commandLine, block,
                              currentFolder.empty() ? nullptr : currentFolder.c_str(), info))
        throw std::runtime_error("cannot start quillmont.exe, error " + std::to_string(GetLastError()));
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    WaitForInputIdle(process_, 10000);
}

ProgramDriver::~ProgramDriver() {
    // Kill runs first so the process never outlives the driver, then the handle is closed.
    Kill();
    CloseHandle(process_);
}

bool ProgramDriver::Running() const {
    // A zero timeout makes this a poll: WAIT_TIMEOUT means the process has not ended.
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> ProgramDriver::WaitForExit(Milliseconds deadline) {
    // Polled, so that windows of this process (none, normally) keep being served.
    if (!qmtest::WaitFor([&] { return !Running(); }, deadline))
        return std::nullopt;
    // Read only after WaitFor reported that the process ended, so the code is final rather than
    // STILL_ACTIVE.
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void ProgramDriver::Kill() {
    if (Running()) {
        // Exit code 99 marks a forced end. The wait of up to 5 s lets Running report false
        // afterwards in the usual case.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
}

// Takes a snapshot of all processes and keeps those whose recorded parent is this process;
// processes that have already ended are not in it. If the snapshot fails, the list is empty.
std::vector<DWORD> ProgramDriver::ChildProcesses() const {
    std::vector<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return children;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == processId_)
            children.push_back(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

HWND ProgramDriver::MainWindow() const {
    // Returns the first candidate in enumeration order, whether or not it is visible.
    for (HWND window : TopLevelWindows(processId_))
        if (IsMainWindowCandidate(window))
            return window;
    return nullptr;
}

HWND ProgramDriver::WaitForMainWindow(Milliseconds deadline) const {
    HWND found = nullptr;
    qmtest::WaitFor(
        [&] {
            found = MainWindow();
            return found && IsWindowVisible(found);
        },
        deadline);
    // Visibility is checked again because WaitFor's result is not used; found holds only the last
    // poll's window.
    return found && IsWindowVisible(found) ? found : nullptr;
}

bool ProgramDriver::MainWindowVisible() const {
    HWND window = MainWindow();
    return window && IsWindowVisible(window);
}

std::vector<HWND> ProgramDriver::MessageBoxes() const {
    std::vector<HWND> boxes;
    // Every visible top-level window of the dialog class counts, not only boxes made by
    // MessageBox.
    for (HWND window : TopLevelWindows(processId_, L"#32770"))
        if (IsWindowVisible(window))
            boxes.push_back(window);
    return boxes;
}

HWND ProgramDriver::WaitForMessageBox(Milliseconds deadline) const {
    HWND box = nullptr;
    qmtest::WaitFor(
        [&] {
            std::vector<HWND> boxes = MessageBoxes();
            // front() is the first in enumeration order, the topmost.
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        },
        deadline);
    return box;
}

// An identifier of 0, or a failed OpenProcess, leaves process_ null, which Valid reports. The
// requested rights cover waiting, terminating and the exit query.
ProcessGuard::ProcessGuard(DWORD processId) {
    if (processId != 0)
        process_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                               processId);
}

ProcessGuard::~ProcessGuard() {
    if (!process_)
        return;
    // Same ending as ProgramDriver::Kill: code 99, then up to 5 s for the process to end.
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool ProcessGuard::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool ProcessGuard::WaitForExit(Milliseconds deadline) {
    // False at once when no process was opened.
    return process_ && qmtest::WaitFor([&] { return !Running(); }, deadline);
}

std::wstring ClassName(HWND window) {
    wchar_t buffer[256] = {};
    int n = GetClassNameW(window, buffer, 256);
    // GetClassNameW returns the character count without the terminator, or 0 on failure, which
    // gives an empty string.
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

DWORD WindowProcessId(HWND window) {
    DWORD processId = 0;
    // Stays 0 when the window is invalid.
    GetWindowThreadProcessId(window, &processId);
    return processId;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// (10, 20, 110, 70) gives "(10, 20) 100x50": the position, then width x height.
std::string RectText(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::wstring& className) {
    EnumState state{processId, className, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.windows;
}

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FindChild(HWND parent, const std::wstring& caption, const std::wstring& className) {
    for (HWND child : ChildWindows(parent))
        if (WindowText(child) == caption &&
            (className.empty() || Lower(ClassName(child)) == Lower(className)))
            return child;
    return nullptr;
}

HWND FindChildOfClass(HWND parent, const std::wstring& className) {
    for (HWND child : ChildWindows(parent))
        if (Lower(ClassName(child)) == Lower(className))
            return child;
    return nullptr;
}

// TCM_GETITEMW needs its TCITEMW and text buffer in the tab control's address space, so one region
// holds the item at offset 0 and the text at byte 256; kTextOffset must stay at least
// sizeof(TCITEMW). If the process cannot be opened, the list is empty.
std::vector<std::wstring> TabCaptions(HWND tabControl) {
    std::vector<std::wstring> captions;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 WindowProcessId(tabControl));
    if (!process)
        return captions;
    constexpr size_t kTextOffset = 256;
    constexpr int kTextChars = 256;
    auto* remote =
        static_cast<char*>(VirtualAllocEx(process, nullptr, kTextOffset + kTextChars * sizeof(wchar_t),
                                          MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote) {
        const auto count = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            // An address in the other process, pointing into the allocated region.
            item.pszText = reinterpret_cast<wchar_t*>(remote + kTextOffset);
            item.cchTextMax = kTextChars;
            wchar_t text[kTextChars] = {};
            SIZE_T done = 0;
            // The item is read back because the control may redirect pszText to its own storage.
            // The text read leaves out one character so that text stays NUL-terminated locally.
            if (!WriteProcessMemory(process, remote, &item, sizeof(item), &done) ||
                !SendMessageW(tabControl, TCM_GETITEMW, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(remote)) ||
                !ReadProcessMemory(process, remote, &item, sizeof(item), &done) ||
                !ReadProcessMemory(process, item.pszText, text, sizeof(text) - sizeof(wchar_t), &done)) {
                // A placeholder keeps each caption's index equal to its tab's index.
                captions.emplace_back(L"<unreadable>");
                continue;
            }
            captions.emplace_back(text);
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return captions;
}

std::vector<std::wstring> ListBoxItems(HWND listBox) {
    std::vector<std::wstring> items;
    const auto count = static_cast<int>(SendMessageW(listBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<int>(SendMessageW(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        // LB_GETTEXTLEN returns LB_ERR (-1) on failure; the clamp turns that into a one-character
        // buffer. The extra character holds the terminator LB_GETTEXT writes.
        std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        const auto copied = static_cast<int>(
            SendMessageW(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data())));
        // Trims the terminator; a failed copy (LB_ERR) leaves an empty item.
        text.resize(static_cast<size_t>(std::max(copied, 0)));
        items.push_back(text);
    }
    return items;
}

bool MessageBoxHasIcon(HWND box) {
    for (HWND child : ChildWindows(box))
        if (Lower(ClassName(child)) == L"static" &&
            (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return true;
    return false;
}

bool PressMessageBoxButton(HWND box, const std::wstring& caption) {
    HWND button = FindChild(box, caption, L"Button");
    if (!button)
        return false;
    Click(button);
    return true;
}

void Click(HWND button) {
    // Returns before the click is handled; nothing confirms it happened.
    PostMessageW(button, BM_CLICK, 0, 0);
}

bool Responds(HWND window, Milliseconds within) {
    // WM_NULL does nothing, so an answer only proves that the window's thread is pumping messages.
    return SendWithin(window, WM_NULL, 0, 0, within);
}

bool SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Milliseconds within) {
    DWORD_PTR result = 0;
    // False on timeout or failure; the message's result is discarded.
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                               static_cast<UINT>(within.count()), &result) != 0;
}

// {VK_CONTROL, 'S'} produces Ctrl down, S down, S up, Ctrl up. Each event carries the scan code
// mapped from its virtual key. Returns true only when SendInput inserted every event. The keys go
// to whichever window has the input focus.
bool SendKeyChord(const std::vector<WORD>& virtualKeys) {
    std::vector<INPUT> inputs;
    auto key = [](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return input;
    };
    for (WORD vk : virtualKeys)
        inputs.push_back(key(vk, false));
    for (auto it = virtualKeys.rbegin(); it != virtualKeys.rend(); ++it)
        inputs.push_back(key(*it, true));
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

HWND FocusedWindow(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // Null when the thread's GUI state cannot be read.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool BringToForeground(HWND window, Milliseconds deadline) {
    return qmtest::WaitFor(
        [&] {
            if (GetForegroundWindow() == window)
                return true;
            // The system may refuse SetForegroundWindow, so the request is repeated on each poll
            // until it holds or the deadline passes.
            SetForegroundWindow(window);
            return GetForegroundWindow() == window;
        },
        deadline);
}

} // namespace bb
