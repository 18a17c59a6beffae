/*
 * Builds the fixture that every black-box test runs inside. The constructor makes the temp folder,
 * removes InstallPath and stores the test viewer's path through the presentation library. Tests
 * then build environments with ShowEnvironment, start programs and make files in the private
 * folder. The destructor first drops the program drivers, then guards each viewer process named in
 * each log the test asked for, then drops those guards and removes InstallPath again. The free
 * helpers list files, compare the library's monitors with the ones Windows enumerates, parse
 * QM_TEST_MONITORS and find show windows.
 */
#include "BlackBoxFixture.h"

#include "AnsiText.h"
#include "PresentationLibrary.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bb {

namespace {

const char* const kLibraryApplication = "Brindlecort Quillmont";
const wchar_t* const kInstallKey = L"Software\\Brindlecort\\Quillmont";

// Skips a monitor whose info cannot be read, and returns TRUE so that enumeration goes on to the
// rest.
BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<MONITORINFO>*>(param)->push_back(info);
    return TRUE;
}

} // namespace

BlackBoxTest::BlackBoxTest() {
    // The trailing backslash lets TempFolderFiles append "*" directly.
    tempFolder_ = dir_.File(L"temp\\");
    CreateDirectoryW(tempFolder_.c_str(), nullptr);
    DeleteInstallPath();
    StoreViewer(TestViewerPath());
}

BlackBoxTest::~BlackBoxTest() {
    // Programs end before viewers are guarded, so that no program starts another viewer after its
    // log has been read.
    programs_.clear();
    for (const std::wstring& path : logPaths_)
        for (DWORD id : ViewerLog(path).ProcessIds())
            Guard(id);
    guards_.clear();
    DeleteInstallPath();
}

std::vector<std::wstring> BlackBoxTest::TempFolderFiles() const {
    return FilesIn(tempFolder_);
}

ViewerLog BlackBoxTest::NewViewerLog() {
    // Logs are numbered from 1 per fixture: viewer1.log, viewer2.log and so on.
    std::wstring path = dir_.File(L"viewer" + std::to_wstring(++logs_) + L".log");
    logPaths_.push_back(path);
    return ViewerLog(path);
}

EnvironmentChanges BlackBoxTest::ShowEnvironment(const ViewerLog& log, const std::wstring& mode,
                                                 std::optional<int> seconds) const {
    EnvironmentChanges changes{
        {L"TMP", tempFolder_}, {L"TEMP", tempFolder_}, {L"QM_TESTVIEWER_LOG", log.Path()}};
    // An empty mode or an absent seconds value becomes nullopt, which removes the variable instead
    // of setting it empty.
    changes.emplace_back(L"QM_TESTVIEWER_MODE",
                         mode.empty() ? std::nullopt : std::optional<std::wstring>(mode));
    changes.emplace_back(L"QM_TESTVIEWER_SECONDS",
                         seconds ? std::optional<std::wstring>(std::to_wstring(*seconds)) : std::nullopt);
    return changes;
}

ProgramDriver& BlackBoxTest::Start(const std::wstring& arguments, const EnvironmentChanges& environment,
                                   const std::wstring& currentFolder) {
    // Each driver is held by unique_ptr, so the returned reference stays valid while more programs
    // start. An empty folder means the private folder.
    programs_.push_back(std::make_unique<ProgramDriver>(arguments, environment,
                                                        currentFolder.empty() ? dir_.Path() : currentFolder));
    return *programs_.back();
}

ProgramDriver& BlackBoxTest::StartShown(const std::wstring& arguments, const EnvironmentChanges& environment,
                                        HWND& mainWindow) {
    ProgramDriver& program = Start(arguments, environment);
    mainWindow = program.WaitForMainWindow();
    return program;
}

std::wstring BlackBoxTest::Presentation(const std::wstring& name) {
    std::wstring path = dir_.File(name);
    qmtest::WriteBytes(path, "not a real presentation");
    return path;
}

// Example: starting at 10 characters and asked for 80, the first step adds 60 'd' plus a
// backslash, giving 71. The remaining 9 then get 8 'd' plus a backslash, giving 80. For remaining
// 62, the cap remaining - 3 adds 59 characters plus a backslash, which leaves 2.
std::wstring BlackBoxTest::DeepFolder(std::wstring folder, size_t length) {
    while (folder.size() < length) {
        const size_t remaining = length - folder.size();
        // Never leave one character to fill: a folder name needs one besides its backslash.
        folder += std::wstring(remaining > 61 ? std::min<size_t>(60, remaining - 3) : remaining - 1, L'd');
        folder += L'\\';
        EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << Narrow(folder);
    }
    return folder;
}

void BlackBoxTest::StoreViewer(const std::wstring& path) {
    qm::LibrarySetViewer(kLibraryApplication, qm::ShortString::FromWide(path));
}

std::wstring BlackBoxTest::StoredViewer() const {
    return qm::AnsiToWide(qm::LibraryGetViewer(kLibraryApplication));
}

void BlackBoxTest::SetInstallPath(const std::wstring& path, DWORD type) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the installation key");
    // The byte count includes the terminating NUL; the type can be set to REG_EXPAND_SZ to test
    // expandable values.
    const auto bytes = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    LSTATUS status =
        RegSetValueExW(key, L"InstallPath", 0, type, reinterpret_cast<const BYTE*>(path.c_str()), bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("cannot set InstallPath");
}

// A missing key or value is not an error: there is then nothing to remove.
void BlackBoxTest::DeleteInstallPath() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstallKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, L"InstallPath");
    RegCloseKey(key);
}

ProcessGuard& BlackBoxTest::Guard(DWORD processId) {
    guards_.push_back(std::make_unique<ProcessGuard>(processId));
    return *guards_.back();
}

std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

std::vector<std::wstring> FilesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    // The pattern expects the folder to end in a backslash.
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::string Narrow(const std::wstring& text) {
    return qmtest::Utf8(text);
}

std::string Hex(const std::string& bytes) {
    return qmtest::Hex(bytes);
}

std::vector<MONITORINFO> DisplayMonitors() {
    std::vector<MONITORINFO> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// The library gives width and height, which are turned back into right and bottom. A bad index
// yields the zero rectangle.
RECT LibraryMonitorRect(int index) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    ::GetMonitorInfo(index, &left, &top, &width, &height);
    return RECT{left, top, left + width, top + height};
}

std::vector<RECT> NamedMonitors() {
    char text[1024];
    // A result as large as the buffer is only the size it would need, so it counts as no variable.
    const DWORD n = GetEnvironmentVariableA("QM_TEST_MONITORS", text, sizeof(text));
    std::vector<RECT> monitors;
    // Example: "1920x1080+0+0 1280x1024-1280+0" gives two rectangles. %d reads the sign of "+0"
    // and "-1280", and %n advances past each entry; parsing stops at the first entry without four
    // numbers.
    int width = 0, height = 0, left = 0, top = 0, used = 0;
    // Without the variable the buffer holds nothing that was written: read nothing then.
    for (const char* rest = n > 0 && n < sizeof(text) ? text : "";
         std::sscanf(rest, " %dx%d%d%d%n", &width, &height, &left, &top, &used) == 4; rest += used)
        monitors.push_back(RECT{left, top, left + width, top + height});
    return monitors;
}

testing::AssertionResult ReportsMonitors(const std::vector<RECT>& monitors) {
    const std::vector<MONITORINFO> real = DisplayMonitors();
    // The count must match both Windows and the library before any rectangles are compared.
    if (real.size() != monitors.size() || GetMonitorCount() != static_cast<int32_t>(monitors.size()))
        return testing::AssertionFailure() << real.size() << " monitors, not " << monitors.size();
    for (size_t i = 0; i < monitors.size(); ++i) {
        const RECT library = LibraryMonitorRect(static_cast<int>(i));
        const bool isReal = std::any_of(real.begin(), real.end(),
                                        [&](const MONITORINFO& m) { return SameRect(m.rcMonitor, library); });
        // Each library rectangle must equal the named one in the same order, and must also be one
        // that Windows actually enumerates.
        if (!SameRect(library, monitors[i]) || !isReal)
            return testing::AssertionFailure()
                   << "monitor " << i + 1 << " is " << RectText(library) << ", not " << RectText(monitors[i]);
    }
    return testing::AssertionSuccess();
}

std::vector<HWND> ShowWindows(DWORD viewerProcessId) {
    return TopLevelWindows(viewerProcessId, L"screenClass");
}

} // namespace bb
