/*
 * Tests the presentation library's exports and their C++ counterparts: building the viewer command
 * line, ordering display names, keeping settings under HKEY_CURRENT_USER, finding the viewer path,
 * reporting monitors and window class names, and launching a viewer. The registry tests share
 * SettingsStore, whose application name carries the process id and whose TearDown deletes both of
 * its trees; ViewerPath extends it to save, clear and restore the App Paths entry in both registry
 * views. RunProbe starts libraryprobe.exe so that a value written in one process can be read in
 * another. Launch copies testviewer.exe into a temporary folder, steers it through QM_TESTVIEWER_*
 * environment variables, reads its log and terminates every process it started.
 */
#include "PresentationLibrary.h"

#include "LibraryCore.h"
#include "TestSupport.h"
#include "ViewerLog.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qm::ShortString;

using qmtest::Hex;

using qmtest::Utf8;

using qmtest::HandleText;

// A letter of the code page beyond ASCII, where the code page has one.
std::wstring CodePageLetter() {
    std::wstring letter = L"\u00e9";
    // If the ANSI code page lacks this letter, the round trip gives back something else and the
    // empty string is returned, so folder names built from it stay ASCII rather than naming a
    // folder that cannot be written.
    return qm::AnsiToWide(qm::WideToAnsi(letter)) == letter ? letter : std::wstring();
}

// Prefills a result buffer with a length and marker characters, so an export that never writes its
// result leaves, for example, nine '#' behind instead of the expected text.
ShortString Filled(unsigned char length, char fill) {
    ShortString s;
    s.length = length;
    for (char& c : s.chars)
        c = fill;
    return s;
}

// CommandLineToArgvW splits by the same rules a started program uses for its argv, so comparing
// its words checks the quoting of a built command line.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> words(args, args + count);
    LocalFree(args);
    return words;
}

TEST(ViewerCommandLine, EachPathArrivesAsExactlyOneArgument) {
    const std::wstring letter = L"\u00e9";
    // The cases cover blanks, trailing backslashes that could escape a closing quote, backslash
    // runs before a blank, UNC paths, a non-ASCII letter and a list path that looks like the
    // switch itself.
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"C:\\Program Files\\Viewer\\PPTVIEW.EXE", L"C:\\Temp\\quillmont517.txt"},
        {L"C:\\a b\\v.exe", L"C:\\folder with blanks\\"},
        {L"C:\\v.exe", L"C:\\two\\\\"},
        {L"C:\\x\\ y\\v.exe", L"C:\\x\\\\ y\\\\l.txt"},
        {L"\\\\server\\share\\v.exe", L"\\\\server\\share\\list file.txt"},
        {L"C:\\caf" + letter + L"\\v.exe", L"/L"},
    };
    for (const auto& [viewer, list] : cases) {
        std::optional<std::wstring> line = qmlib::ViewerCommandLine(viewer, list);
        ASSERT_TRUE(line) << Utf8(viewer) << " " << Utf8(list);
        // Every line must split into exactly viewer, "/L" and list; for example "C:\two\\" has to
        // come back with both trailing backslashes.
        EXPECT_EQ(SplitCommandLine(*line), (std::vector<std::wstring>{viewer, L"/L", list})) << Utf8(*line);
    }
}

TEST(ViewerCommandLine, NoCommandLineForPathsThatAreNoFileNames) {
    // Empty paths and paths holding a quote, newline or tab give no command line, whether they
    // stand in the viewer or the list position.
    for (const wchar_t* bad : {L"", L"C:\\a\".exe", L"C:\\v.exe\" /x \"y", L"C:\\a\nb.exe", L"C:\\a\tb"}) {
        EXPECT_FALSE(qmlib::ViewerCommandLine(bad, L"C:\\l.txt")) << Utf8(bad);
        EXPECT_FALSE(qmlib::ViewerCommandLine(L"C:\\v.exe", bad)) << Utf8(bad);
    }
}

TEST(DisplayOrder, NumbersCountNotLettersAndNamesWithoutNumbersComeLast) {
    std::vector<std::wstring> names = {L"\\\\.\\DISPLAY10", L"Monitor",         L"\\\\.\\DISPLAY2",
                                       L"\\\\.\\DISPLAY",   L"\\\\.\\display1", L"\\\\.\\DISPLAY3x"};
    // Traced: display1 (index 4) comes first despite its lower case, then DISPLAY2 (2), then
    // DISPLAY10 (0), because 10 is compared as a number; Monitor (1), DISPLAY (3) and DISPLAY3x
    // (5) have no trailing number and follow in their given order.
    EXPECT_EQ(qmlib::DisplayOrder(names), (std::vector<size_t>{4, 2, 0, 1, 3, 5}));
}

// Runs the probe program, which calls one export in a process of its own.
std::optional<std::string> RunProbe(const qmtest::TempDir& temp, const std::wstring& command,
                                    const std::vector<std::string>& texts) {
    // The result file is deleted first so that a file left by an earlier probe cannot pass for
    // this one's answer.
    std::wstring outFile = temp.File(L"probe result.bin");
    DeleteFileW(outFile.c_str());
    // The probe path and the output file are quoted because both may contain blanks; each text is
    // appended as its own word in the form Hex gives it.
    std::wstring line = L"\"" + qmtest::BinDir() + L"libraryprobe.exe\" \"" + outFile + L"\" " + command;
    for (const std::string& text : texts)
        line += L" " + qm::AnsiToWide(Hex(text));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line buffer, hence the non-const line.data().
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    // exitCode starts as a failure; a probe still running after 30 seconds is terminated, and a
    // timeout or any non-zero exit yields nullopt.
    DWORD exitCode = 1;
    bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    if (!ended || exitCode != 0)
        return std::nullopt;
    // The answer is the whole content of the output file as bytes.
    return qmtest::ReadBytes(outFile);
}

// Keeps a value's type and its exact bytes, including any trailing NUL, so tests can check how a
// string was stored.
struct RawValue {
    DWORD type = REG_NONE;
    std::string data;
};

// Queries twice, first for the size and then for the data, and trims to the size the second call
// reports; view picks a registry view, 0 being the process's own; a missing key or value gives
// nullopt, and the empty name reads the key's default value.
std::optional<RawValue> ReadRaw(HKEY root, const std::string& subKey, const char* name, REGSAM view = 0) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.assign(size, '\0');
        status = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.data.data()),
                                  &size);
        value.data.resize(size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Creates the key when absent and writes the bytes as given, so callers append '\0' for strings or
// leave it off to make an unterminated value; ASSERT_EQ returns only from this helper.
void WriteRaw(HKEY root, const std::string& subKey, const char* name, DWORD type, const std::string& data,
              REGSAM view = 0) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(root, subKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

bool KeyExists(HKEY root, const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class SettingsStore : public ::testing::Test {
protected:
    // Both trees are removed even when a test failed midway, so later runs start without
    // leftovers.
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + app).c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + other).c_str());
    }

    // Wraps GetSetting with ShortString arguments; the 200 '#' prefill shows up if the export
    // leaves its result unwritten.
    static std::string Get(const std::string& application, const std::string& section, const std::string& key,
                           const std::string& defaultValue) {
        ShortString result = Filled(200, '#');
        ShortString a(application), s(section), k(key), d(defaultValue);
        ::GetSetting(&a, &s, &k, &d, &result);
        return result.str();
    }

    // The process id in the name keeps concurrent test runs from sharing registry keys.
    std::string app = "Quillmont Library Test " + std::to_string(GetCurrentProcessId());
    std::string other = app + " Other";
    qmtest::TempDir temp;
};

TEST_F(SettingsStore, ValuesLastBeyondTheProcessInTheDocumentedPlace) {
    // The folder holds a byte above 127, checking that non-ASCII bytes are stored and returned
    // unchanged.
    const std::string folder = "C:\\Daten\\Pr\xe4sentationen\\";
    qm::LibrarySaveSetting(app, "Configuration", "Last Save Folder", folder);
    EXPECT_EQ(Get(app, "Configuration", "Last Save Folder", "none"), folder);

    // The value lands under Software\<application>\<section>, named by the key, as REG_SZ with
    // exactly one terminating NUL.
    std::optional<RawValue> raw =
        ReadRaw(HKEY_CURRENT_USER, "Software\\" + app + "\\Configuration", "Last Save Folder");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(raw->data, folder + '\0');

    // The probe reads in another process what this one saved, then saves a value this one reads,
    // so values outlive the process that wrote them.
    EXPECT_EQ(RunProbe(temp, L"get", {app, "Configuration", "Last Save Folder", "none"}), folder);
    ASSERT_TRUE(RunProbe(temp, L"save", {app, "Configuration", "Last Load Folder", "D:\\Shows\\"}));
    EXPECT_EQ(Get(app, "Configuration", "Last Load Folder", "none"), "D:\\Shows\\");

    // Saving again replaces the earlier value rather than keeping both.
    qm::LibrarySaveSetting(app, "Configuration", "Last Save Folder", "E:\\");
    EXPECT_EQ(Get(app, "Configuration", "Last Save Folder", "none"), "E:\\");

    // Applications, sections and keys are separate places.
    qm::LibrarySaveSetting(app, "Other Section", "Last Save Folder", "F:\\");
    qm::LibrarySaveSetting(other, "Configuration", "Last Save Folder", "G:\\");
    EXPECT_EQ(Get(app, "Configuration", "Last Save Folder", "none"), "E:\\");
    EXPECT_EQ(Get(app, "Other Section", "Last Save Folder", "none"), "F:\\");
    EXPECT_EQ(Get(other, "Configuration", "Last Save Folder", "none"), "G:\\");
}

TEST_F(SettingsStore, MissingValuesGiveTheDefaultWhole) {
    // 255 is the largest length a ShortString holds, so the longest possible default must come
    // back whole.
    const std::string longDefault(255, 'd');
    EXPECT_EQ(Get(app, "Configuration", "Last Viewer Folder", longDefault), longDefault);
    // A missing value with an empty default gives the empty text, not the 200 '#' of the prefill.
    EXPECT_EQ(Get(app, "Configuration", "Last Viewer Folder", ""), "");
    qm::LibrarySaveSetting(app, "Configuration", "Last Presentation Folder", "C:\\");
    EXPECT_EQ(Get(app, "Configuration", "Last Viewer Folder", "x"), "x");
    EXPECT_EQ(Get(app, "Elsewhere", "Last Presentation Folder", "x"), "x");
    EXPECT_EQ(Get(other, "Configuration", "Last Presentation Folder", "x"), "x");
}

// Cut, or with a look-alike in place of a letter that the code page lacks, a folder would be another.
TEST_F(SettingsStore, ForeignValuesThatNoShortStringHoldsUnalteredAreIgnored) {
    const std::string section = "Software\\" + app + "\\Configuration";
    std::string longText;
    // Builds 600 letters, too many for the 255 a ShortString can hold, so the value must be
    // ignored rather than cut short.
    for (int i = 0; i < 600; ++i)
        longText += static_cast<char>('a' + i % 26);
    WriteRaw(HKEY_CURRENT_USER, section, "Long", REG_SZ, longText + '\0');
    EXPECT_EQ(Get(app, "Configuration", "Long", "default"), "default");
    // Written through the wide API, so the stored character may be one the ANSI conversion would
    // replace.
    const std::wstring foreign = L"C:\\\u0100\\";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, qm::AnsiToWide(section).c_str(), L"Foreign", REG_SZ,
                              foreign.c_str(), static_cast<DWORD>((foreign.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    EXPECT_EQ(Get(app, "Configuration", "Foreign", "default"), "default");
    // A REG_SZ written without its terminator still reads as its three characters.
    WriteRaw(HKEY_CURRENT_USER, section, "Unterminated", REG_SZ, "abc");
    EXPECT_EQ(Get(app, "Configuration", "Unterminated", "default"), "abc");
    // Values of other types, a DWORD and raw bytes, give the default even when their bytes could
    // pass as text.
    WriteRaw(HKEY_CURRENT_USER, section, "Number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(Get(app, "Configuration", "Number", "default"), "default");
    WriteRaw(HKEY_CURRENT_USER, section, "Bytes", REG_BINARY, "C:\\x");
    EXPECT_EQ(Get(app, "Configuration", "Bytes", "default"), "default");

    // 255 bytes above 127 are the longest text that fits, and must round-trip unchanged.
    const std::string full(255, '\xe4');
    qm::LibrarySaveSetting(app, "Configuration", "Full", full);
    EXPECT_EQ(Get(app, "Configuration", "Full", ""), full);
}

TEST_F(SettingsStore, CarelessCallersGetSafeAnswers) {
    // Each pointer argument is nulled in turn; every call must return without faulting, and each
    // result is checked against a fresh prefill.
    ShortString a(app), s("Configuration"), k("Key"), v("value"), d("default");
    ShortString result = Filled(9, '#');
    ::GetSetting(nullptr, &s, &k, &d, &result);
    // A null application gives the default.
    EXPECT_EQ(result.str(), "default");
    ::SaveSetting(&a, &s, &k, &v);
    result = Filled(9, '#');
    ::GetSetting(&a, &s, &k, nullptr, &result);
    // A null default does not hide a stored value.
    EXPECT_EQ(result.str(), "value");
    result = Filled(9, '#');
    ::GetSetting(&a, &s, nullptr, nullptr, &result);
    // With null key and null default the result is empty.
    EXPECT_EQ(result.str(), "");
    ::GetSetting(&a, &s, &k, &d, nullptr);

    // A null value stores the empty text; null or empty names store nothing.
    ::SaveSetting(&a, &s, &k, nullptr);
    EXPECT_EQ(Get(app, "Configuration", "Key", "default"), "");
    // A name of its own, so the test can tell whether a key was created and remove it either way.
    const std::string unique = "Quillmont Stray " + std::to_string(GetCurrentProcessId());
    ShortString empty, stray(unique);
    ::SaveSetting(&empty, &stray, &k, &v);
    ::SaveSetting(nullptr, &stray, &k, &v);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\" + unique));
    // Removes the stray key in case a save created it, since TearDown deletes only the two fixture
    // trees.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + unique).c_str());
    ShortString fresh(other);
    ::SaveSetting(&fresh, &empty, &k, &v);
    ::SaveSetting(&fresh, &s, &empty, &v);
    ::SaveSetting(&fresh, nullptr, nullptr, nullptr);
    // Empty or null section and key names create nothing, not even the application's key.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\" + other));
}

// A short string that ends right before a page that cannot be read, as a caller's string may.
class EdgeString {
public:
    // Reserves two pages and makes the second inaccessible, then places the length byte and text
    // so the last character is the last readable byte; any read past the length faults.
    explicit EdgeString(const std::string& text) {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        pages_ = static_cast<char*>(
            VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (!pages_ || !VirtualProtect(pages_ + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old))
            throw std::runtime_error("cannot place a string before an unreadable page");
        // Traced for a 4096-byte page and "Edge": start is 4096 - 1 - 4 = 4091, the length byte
        // sits at 4091 and the text fills 4092 to 4095; the text must be under 256 characters to
        // fit the length byte.
        char* start = pages_ + system.dwPageSize - 1 - text.size();
        *start = static_cast<char>(text.size());
        text.copy(start + 1, text.size());
        // Only the length byte and the text exist at this address; the rest of a ShortString's
        // buffer would lie in the inaccessible page.
        string_ = reinterpret_cast<const ShortString*>(start);
    }
    // Copying is deleted because each copy would free the same pages in its destructor.
    EdgeString(const EdgeString&) = delete;
    EdgeString& operator=(const EdgeString&) = delete;
    ~EdgeString() { VirtualFree(pages_, 0, MEM_RELEASE); }
    operator const ShortString*() const { return string_; }

private:
    char* pages_ = nullptr;
    const ShortString* string_ = nullptr;
};

// Every string argument ends at the inaccessible page, so an export reading past a string's length
// would crash this test.
TEST_F(SettingsStore, ShortStringArgumentsAreReadNoFurtherThanTheirLength) {
    const EdgeString a(app), s("Configuration"), k("Edge"), missing("Missing"), v("edge value"), d("default"),
        empty(""), viewer("D:\\edge\\pptview.exe");
    ShortString result = Filled(9, '#');
    ::SaveSetting(a, s, k, v);
    EXPECT_EQ(Get(app, "Configuration", "Edge", ""), "edge value");
    ::GetSetting(a, s, k, d, &result);
    EXPECT_EQ(result.str(), "edge value");
    ::GetSetting(a, s, missing, d, &result);
    EXPECT_EQ(result.str(), "default");
    ::GetSetting(a, s, missing, empty, &result);
    EXPECT_EQ(result.str(), "");
    ::SetPowerPointViewer2003Executable(a, viewer);
    ::GetPowerPointViewer2003Executable(a, &result);
    EXPECT_EQ(result.str(), "D:\\edge\\pptview.exe");
    // processId starts non-zero, so the launch of a list path that names no file must both stay
    // within its strings and report 0.
    HANDLE process = nullptr;
    DWORD processId = 1;
    ::LaunchPresentation(viewer, v, 0, &process, &processId);
    EXPECT_EQ(processId, 0u);
}

const char* const kAppPathKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\PPTVIEW.EXE";

// Keeps the registration of the viewer as it was before the test, in both registry views.
class ViewerPath : public SettingsStore {
protected:
    // Saves the default value of each view and removes the key, so each test starts with no viewer
    // registered.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            saved[i] = ReadRaw(HKEY_LOCAL_MACHINE, kAppPathKey, "", kViews[i]);
            Unregister(kViews[i]);
        }
    }
    // Backwards, because where both views are one key the first view's entry must be the last written.
    void TearDown() override {
        for (int i = 1; i >= 0; --i) {
            Unregister(kViews[i]);
            if (saved[i])
                WriteRaw(HKEY_LOCAL_MACHINE, kAppPathKey, "", saved[i]->type, saved[i]->data, kViews[i]);
        }
        SettingsStore::TearDown();
    }

    // Writes the default view only, with a terminating NUL appended for the string types.
    static void Register(const std::string& path, DWORD type = REG_SZ) {
        WriteRaw(HKEY_LOCAL_MACHINE, kAppPathKey, "", type, path + '\0');
    }
    static void Unregister(REGSAM view = 0) { RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kAppPathKey, view, 0); }

    // KEY_WOW64_32KEY selects the 32-bit view; 0 leaves the process's own view.
    static constexpr REGSAM kViews[2] = {0, KEY_WOW64_32KEY};
    std::optional<RawValue> saved[2];
};

TEST_F(ViewerPath, StoredPathLastsBeyondTheProcess) {
    const std::string path = "C:\\Program Files\\Viewer \xe9\\PPTVIEW.EXE";
    // The path holds a byte above 127, to check that it is kept unchanged.
    qm::LibrarySetViewer(app, ShortString(path));
    EXPECT_EQ(qm::LibraryGetViewer(app), path);
    EXPECT_EQ(RunProbe(temp, L"getviewer", {app}), path);
    ASSERT_TRUE(RunProbe(temp, L"setviewer", {app, "D:\\pptview.exe"}));
    EXPECT_EQ(qm::LibraryGetViewer(app), "D:\\pptview.exe");
    EXPECT_EQ(qm::LibraryGetViewer(other), "");
    // Storing the viewer path leaves the "Last Viewer Folder" setting unset.
    EXPECT_EQ(Get(app, "Configuration", "Last Viewer Folder", "none"), "none");
}

TEST_F(ViewerPath, WithoutAStoredPathTheRegisteredViewerIsGiven) {
    // SetUp removed the registration, so without a stored path nothing is found.
    EXPECT_EQ(qm::LibraryGetViewer(app), "");
    const std::string registered = "C:\\Program Files\\Microsoft Office\\PPTVIEW.EXE";
    Register(registered);
    EXPECT_EQ(qm::LibraryGetViewer(app), registered);
    qm::LibrarySetViewer(app, ShortString(""));
    EXPECT_EQ(qm::LibraryGetViewer(app), registered);
    qm::LibrarySetViewer(app, ShortString("D:\\own\\pptview.exe"));
    EXPECT_EQ(qm::LibraryGetViewer(app), "D:\\own\\pptview.exe");

    // Checked through other, which has no stored path: a quoted registration comes back without
    // its quotes.
    Register("\"" + registered + "\"");
    EXPECT_EQ(qm::LibraryGetViewer(other), registered);
    char systemRoot[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("SystemRoot", systemRoot, MAX_PATH), 0u);
    // A REG_EXPAND_SZ registration is expanded, compared here against SystemRoot read from the
    // environment.
    Register("%SystemRoot%\\PPTVIEW.EXE", REG_EXPAND_SZ);
    EXPECT_EQ(qm::LibraryGetViewer(other), std::string(systemRoot) + "\\PPTVIEW.EXE");
    // A registration of another type gives the empty text.
    WriteRaw(HKEY_LOCAL_MACHINE, kAppPathKey, "", REG_DWORD, std::string(4, '\0'));
    EXPECT_EQ(qm::LibraryGetViewer(other), "");
}

TEST_F(ViewerPath, CarelessCallersGetSafeAnswers) {
    Register("C:\\registered\\PPTVIEW.EXE");
    // A stored path is set first, so the null calls below can be seen to change or keep it.
    ShortString a(app), path("C:\\stored\\pptview.exe");
    ::SetPowerPointViewer2003Executable(&a, &path);
    ShortString result = Filled(9, '#');
    ::GetPowerPointViewer2003Executable(nullptr, &result);
    // A null application ignores stored paths and gives the registration.
    EXPECT_EQ(result.str(), "C:\\registered\\PPTVIEW.EXE");
    ::GetPowerPointViewer2003Executable(&a, nullptr);
    ::SetPowerPointViewer2003Executable(nullptr, &path);
    ::SetPowerPointViewer2003Executable(&a, nullptr);
    // The registration comes back for a again, so the setter call with a null path cleared the
    // stored path.
    result = Filled(9, '#');
    ::GetPowerPointViewer2003Executable(&a, &result);
    EXPECT_EQ(result.str(), "C:\\registered\\PPTVIEW.EXE");
}

// The monitors as the display devices list them, in the order Windows numbers them.
struct Display {
    // rect is in desktop coordinates; primary is set only when the device list marks the device as
    // primary.
    std::wstring name;
    RECT rect;
    bool primary;
};

// Collects every monitor's device name and rectangle; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectRects(HMONITOR monitor, HDC, LPRECT, LPARAM out) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info))
        reinterpret_cast<std::vector<Display>*>(out)->push_back({info.szDevice, info.rcMonitor, false});
    return TRUE;
}

// Orders the monitors by their index among display devices, skipping devices not attached to the
// desktop and matching the rest by device name; the library's monitor indices are expected in this
// order.
std::vector<Display> Displays() {
    std::vector<Display> monitors;
    EnumDisplayMonitors(nullptr, nullptr, CollectRects, reinterpret_cast<LPARAM>(&monitors));
    std::vector<Display> displays;
    for (DWORD i = 0;; ++i) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof(device);
        if (!EnumDisplayDevicesW(nullptr, i, &device, 0))
            break;
        if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP))
            continue;
        for (const Display& m : monitors)
            if (m.name == device.DeviceName)
                displays.push_back(
                    {m.name, m.rect, (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0});
    }
    return displays;
}

SIZE SizeOf(const RECT& r) {
    return {r.right - r.left, r.bottom - r.top};
}

TEST(Monitors, CountRectanglesAndResolutionsFollowTheDisplays) {
    std::vector<Display> displays = Displays();
    ASSERT_GE(displays.size(), 2u) << "the test display needs two heads";
    // Sizes are compared as width * 100000 + height, so 1920 x 1080 gives 192001080; equal numbers
    // would leave AreMonitorsEqual untested for false.
    ASSERT_NE(SizeOf(displays[0].rect).cx * 100000 + SizeOf(displays[0].rect).cy,
              SizeOf(displays[1].rect).cx * 100000 + SizeOf(displays[1].rect).cy)
        << "the test display needs heads of different sizes";
    EXPECT_EQ(GetMonitorCount(), static_cast<int32_t>(displays.size()));

    SIZE primary{};
    for (const Display& d : displays)
        if (d.primary)
            primary = SizeOf(d.rect);
    int equal = 0;
    for (size_t i = 0; i < displays.size(); ++i) {
        int32_t left = -1, top = -1, width = -1, height = -1;
        ::GetMonitorInfo(static_cast<int32_t>(i), &left, &top, &width, &height);
        const RECT& r = displays[i].rect;
        EXPECT_EQ((std::vector<int32_t>{left, top, width, height}),
                  (std::vector<int32_t>{r.left, r.top, r.right - r.left, r.bottom - r.top}))
            << "monitor " << i;
        // AreMonitorsEqual(i) is expected true exactly when monitor i has the primary monitor's
        // size.
        bool same = SizeOf(r).cx == primary.cx && SizeOf(r).cy == primary.cy;
        EXPECT_EQ(AreMonitorsEqual(static_cast<int32_t>(i)), same) << "monitor " << i;
        equal += same ? 1 : 0;
    }
    // At least the primary equals itself, and since two heads differ in size, not every monitor
    // can be equal.
    EXPECT_GE(equal, 1);
    EXPECT_LT(equal, static_cast<int>(displays.size()));

    int32_t top = -1, height = -1;
    ::GetMonitorInfo(1, nullptr, &top, nullptr, &height);
    // Null output pointers are skipped while the others are still filled.
    EXPECT_EQ(top, displays[1].rect.top);
    EXPECT_EQ(height, SizeOf(displays[1].rect).cy);
}

TEST(Monitors, IndicesOutsideTheRangeAreNoMonitor) {
    const int32_t count = GetMonitorCount();
    ASSERT_GE(count, 2);
    // Negative, extreme and one-past-the-end indices are all no monitor.
    for (int32_t index : {-1, -2, INT32_MIN, count, count + 1, INT32_MAX}) {
        EXPECT_FALSE(AreMonitorsEqual(index)) << index;
        int32_t left = 0x5a5a, top = 0x5a5a, width = 0x5a5a, height = 0x5a5a;
        ::GetMonitorInfo(index, &left, &top, &width, &height);
        // Each output is set from the 0x5a5a marker to 0, not left as it was.
        EXPECT_EQ((std::vector<int32_t>{left, top, width, height}), (std::vector<int32_t>{0, 0, 0, 0}))
            << index;
    }
    ::GetMonitorInfo(-1, nullptr, nullptr, nullptr, nullptr);
}

TEST(ClassName, IsTheWindowsOwnClassName) {
    // 255 characters, the longest class name that can be registered, must come back whole.
    const std::string longName = "QmLibraryTest" + std::string(240, 'N') + "xy";
    ASSERT_EQ(longName.size(), 255u);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = longName.c_str();
    ASSERT_NE(RegisterClassExA(&windowClass), 0);
    HWND window = CreateWindowExA(0, longName.c_str(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    ASSERT_TRUE(window);
    HWND button =
        CreateWindowExW(0, L"Button", L"", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    ASSERT_TRUE(button);

    EXPECT_EQ(qm::LibraryGetClassName(window), longName);
    EXPECT_EQ(qm::LibraryGetClassName(button), "Button");
    ::GetClassNameStr(window, nullptr);
    DestroyWindow(window);
    // After DestroyWindow the handle is stale; the name must be empty, not the prefill.
    ShortString result = Filled(9, '#');
    ::GetClassNameStr(window, &result);
    EXPECT_EQ(result.str(), "");
    result = Filled(9, '#');
    ::GetClassNameStr(nullptr, &result);
    EXPECT_EQ(result.str(), "");
    UnregisterClassA(longName.c_str(), windowClass.hInstance);
}

// Starts the test viewer through the library; the viewer writes what it sees to a log file.
class Launch : public ::testing::Test {
protected:
    // The log path and lifetime are set in this process's environment before any viewer is
    // started; the mode is cleared so an earlier test's mode does not carry over.
    void SetUp() override {
        SetEnvironmentVariableW(L"QM_TESTVIEWER_LOG", logPath.c_str());
        SetEnvironmentVariableW(L"QM_TESTVIEWER_SECONDS", L"60");
        SetEnvironmentVariableW(L"QM_TESTVIEWER_MODE", nullptr);
        // The folder name has a blank and, where the code page has one, a non-ASCII letter, so the
        // launched path needs both quoting and conversion.
        std::wstring folder = temp.File(L"viewer folder " + CodePageLetter());
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        viewerPath = folder + L"\\test viewer.exe";
        ASSERT_TRUE(CopyFileW((qmtest::BinDir() + L"testviewer.exe").c_str(), viewerPath.c_str(), TRUE));
    }
    void TearDown() override {
        // Ends every viewer a test started, whether or not the test got so far, and closes its
        // handle.
        for (HANDLE process : started) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
        for (const wchar_t* name : {L"QM_TESTVIEWER_LOG", L"QM_TESTVIEWER_SECONDS", L"QM_TESTVIEWER_MODE"})
            SetEnvironmentVariableW(name, nullptr);
    }

    struct Result {
        HANDLE handle;
        DWORD id;
    };
    // Converts both paths to ShortString and calls the export with outputs preset to marker
    // values, so untouched outputs show up.
    Result Start(const std::wstring& viewer, const std::wstring& list, int32_t monitor = 0) {
        ShortString v = ShortString::FromWide(viewer), l = ShortString::FromWide(list);
        Result r{reinterpret_cast<HANDLE>(0x5a5a), 0x5a5a};
        ::LaunchPresentation(&v, &l, monitor, &r.handle, &r.id);
        // Only a launch that reported both a handle and an id is recorded for TearDown.
        if (r.handle && r.id)
            started.push_back(r.handle);
        return r;
    }

    // A line exactly as given, where the shared reader would take any line that begins with it.
    bool LogHas(const std::string& line) const {
        const std::vector<std::string> lines = log.Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Finds this process's windows of class screenClass, the class the test viewer shows.
    static std::vector<HWND> ShowWindows(DWORD processId) {
        struct Search {
            DWORD id;
            std::vector<HWND> found;
        } search{processId, {}};
        EnumWindows(
            [](HWND window, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == s->id && qm::LibraryGetClassName(window) == "screenClass")
                    s->found.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Keeps the written bytes in listBytes so a test can compare them with the hex the viewer
    // logs.
    std::wstring ListFile(const std::wstring& name, const std::vector<std::wstring>& entries) {
        std::wstring folder = temp.File(L"list folder " + CodePageLetter());
        // A second list in the same test reuses the folder, so a failure here is not checked.
        CreateDirectoryW(folder.c_str(), nullptr);
        std::wstring path = folder + L"\\" + name;
        listBytes = qmtest::ListFileBytes(entries);
        qmtest::WriteBytes(path, listBytes);
        return path;
    }

    qmtest::TempDir temp;
    std::wstring logPath = temp.File(L"viewer log.txt");
    qmtest::ViewerLog log{logPath};
    std::wstring viewerPath;
    std::string listBytes;
    std::vector<HANDLE> started;
};

// Whether this process holds a handle to the given thread.
bool HoldsThreadHandle(DWORD threadId) {
    // GetThreadId gives 0 for any value that is not a thread handle, so only a handle to that
    // thread can match.
    for (uintptr_t value = 4; value < 0x40000; value += 4)
        if (GetThreadId(reinterpret_cast<HANDLE>(value)) == threadId)
            return true;
    return false;
}

TEST_F(Launch, ViewerReceivesBothPathsAndTheListAndTheCallerItsProcess) {
    std::wstring list = ListFile(L"play list 1.txt", {L"C:\\Show\\first talk.ppt", L"D:\\b.pps"});
    // Monitor 1 is chosen so the startup position can be told apart from the primary monitor's.
    Result r = Start(viewerPath, list, 1);
    ASSERT_NE(r.id, 0u);
    ASSERT_NE(r.handle, nullptr);
    EXPECT_EQ(GetProcessId(r.handle), r.id);
    ASSERT_TRUE(qmtest::WaitFor([&] { return log.Count("window") > 0; }));
    EXPECT_EQ(WaitForSingleObject(r.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // The viewer must see exactly three arguments: its own path, /L and the list path.
    EXPECT_EQ(log.Value("args"), "3");
    EXPECT_EQ(log.Value("arg 0"), Utf8(viewerPath));
    EXPECT_EQ(log.Value("arg 1"), "/L");
    EXPECT_EQ(log.Value("arg 2"), Utf8(list));
    EXPECT_EQ(log.Value("list"), Hex(listBytes));
    EXPECT_TRUE(LogHas("entry C:\\Show\\first talk.ppt"));
    EXPECT_TRUE(LogHas("entry D:\\b.pps"));
    int32_t left = 0, top = 0, width = 0, height = 0;
    ::GetMonitorInfo(1, &left, &top, &width, &height);
    // The viewer is told where to start: the top left corner of monitor 1.
    EXPECT_EQ(log.Value("startup"), std::to_string(left) + " " + std::to_string(top));

    // The pid line starts with the process id and holds the thread id after "thread "; parsing
    // assumes both are present.
    const std::string pidLine = log.Value("pid").value_or("");
    EXPECT_EQ(pidLine.substr(0, pidLine.find(' ')), std::to_string(r.id));
    DWORD threadId = static_cast<DWORD>(std::stoul(pidLine.substr(pidLine.find("thread ") + 7)));
    // The library must close the thread handle it received when creating the process.
    EXPECT_FALSE(HoldsThreadHandle(threadId)) << "the viewer's thread handle was left open";

    std::vector<HWND> windows = ShowWindows(r.id);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(LogHas("window " + HandleText(windows[0])));
}

TEST_F(Launch, NothingStartsWhenAPathIsMissingOrCouldAddArguments) {
    std::wstring list = ListFile(L"list.txt", {L"C:\\a.ppt"});
    // Each refused launch must set both outputs to zero, replacing the markers.
    auto expectNothing = [](Result r, const char* what) {
        EXPECT_EQ(r.id, 0u) << what;
        EXPECT_EQ(r.handle, nullptr) << what;
    };
    expectNothing(Start(temp.File(L"no viewer.exe"), list), "missing viewer");
    expectNothing(Start(L"", list), "empty viewer");
    expectNothing(Start(viewerPath, list + L"\" \"/extra"), "quote in the list path");
    expectNothing(Start(viewerPath + L"\" \"x", list), "quote in the viewer path");
    expectNothing(Start(L"\"" + viewerPath + L"\"", list), "quoted viewer path");
    expectNothing(Start(viewerPath, L""), "empty list path");

    // Null arguments must refuse in the same way.
    ShortString v = ShortString::FromWide(viewerPath), l = ShortString::FromWide(list);
    Result r{reinterpret_cast<HANDLE>(0x5a5a), 0x5a5a};
    ::LaunchPresentation(nullptr, &l, 0, &r.handle, &r.id);
    expectNothing(r, "null viewer");
    r = {reinterpret_cast<HANDLE>(0x5a5a), 0x5a5a};
    ::LaunchPresentation(&v, nullptr, 0, &r.handle, &r.id);
    expectNothing(r, "null list");
    r = {reinterpret_cast<HANDLE>(0x5a5a), 0x5a5a};
    ::LaunchPresentation(&v, &l, 0, nullptr, &r.id);
    // With a null handle output the id is still zeroed.
    EXPECT_EQ(r.id, 0u);
    ::LaunchPresentation(&v, &l, 0, &r.handle, nullptr);
    // With a null id output the handle is still zeroed.
    EXPECT_EQ(r.handle, nullptr);

    // A viewer that did start would have logged before this one ends.
    SetEnvironmentVariableW(L"QM_TESTVIEWER_MODE", L"exit");
    Result last = Start(viewerPath, list, -1);
    ASSERT_NE(last.id, 0u);
    EXPECT_EQ(WaitForSingleObject(last.handle, 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(qmtest::WaitFor([&] { return LogHas("exit"); }));
    // Only the exit-mode viewer logged a pid line, so none of the refused calls started a viewer.
    EXPECT_EQ(log.Count("pid"), 1);
    // Monitor -1 does not exist, so the viewer gets no startup position.
    EXPECT_EQ(log.Count("startup"), 0) << "no monitor -1 to hint at";
    EXPECT_EQ(log.Count("window"), 0);
}

TEST_F(Launch, TestViewerReportsItsWindowAndEndsWhenClosed) {
    // An empty list is enough to start the viewer and show one window.
    Result r = Start(viewerPath, ListFile(L"list.txt", {}));
    ASSERT_NE(r.id, 0u);
    ASSERT_TRUE(qmtest::WaitFor([&] { return ShowWindows(r.id).size() == 1 && log.Count("window") == 1; }));
    HWND window = ShowWindows(r.id)[0];
    // The viewer logs its window before it shows it.
    EXPECT_TRUE(qmtest::WaitFor([&] { return IsWindowVisible(window) != FALSE; }));
    // The window must not already cover monitor 0 exactly, or the later move would prove nothing.
    RECT rect{};
    GetWindowRect(window, &rect);
    int32_t left = 0, top = 0, width = 0, height = 0;
    ::GetMonitorInfo(0, &left, &top, &width, &height);
    EXPECT_FALSE(rect.left == left && rect.top == top && rect.right - rect.left == width &&
                 rect.bottom - rect.top == height);

    // SendMessageA returns after the viewer has handled the message, so the log line can be
    // checked at once.
    SendMessageA(window, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(LogHas("setfocus " + HandleText(window)));
    // Moving the window onto monitor 0's full rectangle must be logged with the exact position,
    // size and handle.
    SetWindowPos(window, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    std::string pos = "pos " + std::to_string(left) + " " + std::to_string(top) + " " +
                      std::to_string(width) + " " + std::to_string(height) + " " + HandleText(window);
    EXPECT_TRUE(qmtest::WaitFor([&] { return LogHas(pos); })) << pos;

    // Closing the only window must end the viewer process, which logs "exit".
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(r.handle, 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(LogHas("exit"));
}

TEST_F(Launch, TestViewerFaultsOnDemand) {
    std::wstring list = ListFile(L"list.txt", {L"C:\\a.ppt"});
    // Each mode is set just before its own start; the environment is read when a viewer is
    // started.
    SetEnvironmentVariableW(L"QM_TESTVIEWER_MODE", L"multi");
    Result multi = Start(viewerPath, list);
    ASSERT_NE(multi.id, 0u);
    EXPECT_TRUE(qmtest::WaitFor([&] { return ShowWindows(multi.id).size() == 3; }));

    // In hang mode the window stops answering; SendMessageTimeoutW gives 0 once 300 ms pass
    // without a reply.
    SetEnvironmentVariableW(L"QM_TESTVIEWER_MODE", L"hang");
    Result hang = Start(viewerPath, list);
    ASSERT_NE(hang.id, 0u);
    ASSERT_TRUE(qmtest::WaitFor([&] { return LogHas("hang") && ShowWindows(hang.id).size() == 1; }));
    DWORD_PTR answer = 0;
    EXPECT_EQ(SendMessageTimeoutW(ShowWindows(hang.id)[0], WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &answer), 0);

    SetEnvironmentVariableW(L"QM_TESTVIEWER_MODE", nullptr);
    // With a lifetime of one second the viewer ends by itself within the 20 second wait.
    SetEnvironmentVariableW(L"QM_TESTVIEWER_SECONDS", L"1");
    Result timed = Start(viewerPath, list);
    ASSERT_NE(timed.id, 0u);
    EXPECT_EQ(WaitForSingleObject(timed.handle, 20000), WAIT_OBJECT_0);
    // The multi-window viewer is still running, so the other modes did not end it.
    EXPECT_EQ(WaitForSingleObject(multi.handle, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

} // namespace
