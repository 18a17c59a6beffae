// Shows started from the command line and with "&Start Show": the hidden main window, the show
// window on monitor 1, the list file, the hot key, the end of the viewer, "/s", the control
// messages of another program, a second press of "&Start Show" and a monitor unplugged in a show.
#include "ShowTest.h"

#include "AnsiText.h"
#include "PresentationLibrary.h"

namespace bb {

// Polls for up to 15s until the log records "list" and, when needWindow is set, also "window". It
// calls meanwhile on every poll so a watcher can sample the main window while the test waits.
// Afterwards the first logged process id is put under Guard even when the wait timed out. That id
// is returned only on success; otherwise the result is 0. When the log holds no id at all, it
// returns 0 without guarding anything.
DWORD ShowTest::WaitForViewer(const ViewerLog& log, bool needWindow, const std::function<void()>& meanwhile) {
    const bool came = qmtest::WaitFor(
        [&] {
            if (meanwhile)
                meanwhile();
            return log.Has("list") && (!needWindow || log.Has("window"));
        },
        15s);
    std::vector<DWORD> ids = log.ProcessIds();
    if (ids.empty())
        return 0;
    // The guard is taken before the success check, so a viewer that logged its id but not "list"
    // in time is still held by the fixture.
    Guard(ids.front());
    return came ? ids.front() : 0;
}

// The library's rectangle for its first monitor (index 0) counts only when it equals the full
// rectangle of one of the system's display monitors and is non-empty. A failed check is reported,
// but the rectangle is still returned so the caller's own comparison shows the mismatch.
RECT ShowTest::Monitor1() {
    const RECT rect = LibraryMonitorRect(0);
    bool real = false;
    for (const MONITORINFO& monitor : DisplayMonitors())
        real = real || SameRect(monitor.rcMonitor, rect);
    EXPECT_TRUE(real && rect.right > rect.left && rect.bottom > rect.top)
        << "monitor 1 of the library " << RectText(rect) << " is no monitor of this system";
    return rect;
}

// Checks the list file that the viewer was given. Its folder must be TempFolder() with the
// trailing backslash. Its name must be the prefix, a decimal number and the suffix. Its bytes must
// equal ListFileBytes(paths). The path is returned even when a check fails, so callers can still
// wait for it to vanish; with no list file logged, the result is empty.
std::wstring ShowTest::ExpectListFile(const ViewerLog& log, const std::vector<std::wstring>& paths) {
    std::optional<std::wstring> listFile = log.ListFile();
    EXPECT_TRUE(listFile.has_value()) << "the viewer was given no list file";
    if (!listFile)
        return {};
    const std::wstring& path = *listFile;
    // With no backslash, find_last_of gives npos and slash + 1 wraps to 0, so the folder part is
    // empty and the whole path becomes the name.
    const size_t slash = path.find_last_of(L'\\');
    EXPECT_EQ(path.substr(0, slash + 1), TempFolder()) << "the list file is not in the temporary folder";
    const std::wstring name = path.substr(slash + 1);
    const std::wstring prefix = L"quillmont", suffix = L".txt";
    // The strict > leaves at least one character between prefix and suffix, so number[0] below is
    // always valid.
    bool patterned =
        name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix);
    if (patterned) {
        const std::wstring number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // The number has no leading zero except "0" itself, at most four digits and a value below
        // 1024. So "quillmont17.txt" passes, while "quillmont017.txt" and "quillmont1024.txt"
        // fail. The size test comes before std::stoi, so stoi only ever sees four digits.
        patterned = number.find_first_not_of(L"0123456789") == std::wstring::npos &&
                    (number == L"0" || number[0] != L'0') && number.size() <= 4 && std::stoi(number) < 1024;
    }
    EXPECT_TRUE(patterned) << "list file name " << Narrow(name);
    EXPECT_TRUE(qmtest::FileExists(path)) << "the list file is gone while the viewer runs";
    // The bytes are compared only while the file exists, so a vanished file gives one failure
    // instead of a read of a missing file.
    if (qmtest::FileExists(path)) {
        EXPECT_EQ(Hex(qmtest::ReadBytes(path)), Hex(ListFileBytes(paths)));
    }
    return path;
}

// Shared ending of a show. The hot key must end the viewer within 2s and the list file must
// disappear within 2s. The main window must come back within 5s and the program must still be
// running 700ms later. Then Exit must close it with exit code 0.
void ShowTest::ExpectHotKeyStopsTheShowAndExitCloses(ProgramDriver& program, ProcessGuard& viewerProcess,
                                                     const std::wstring& listFile) {
    ASSERT_TRUE(PressHotKey());
    EXPECT_TRUE(viewerProcess.WaitForExit(2s)) << "the hot key does not stop the viewer";
    EXPECT_TRUE(qmtest::WaitFor([&] { return !qmtest::FileExists(listFile); }, 2s))
        << "the list file is left";
    HWND main = program.WaitForMainWindow(5s);
    ASSERT_NE(main, nullptr) << "the main window does not come back";
    // WaitFor returning false here means the program kept running for the whole 700ms, which is
    // what the test wants.
    EXPECT_FALSE(qmtest::WaitFor([&] { return !program.Running(); }, 700ms)) << "the program closed";
    Click(FindChild(main, L"E&xit", L"Button"));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
}

// Called on every poll of a wait. It latches everVisible_ the first time the main window is seen
// visible. When checkAnswers_ is set, it counts each poll that finds a main window in asked_, and
// each such window that does not answer within 1000ms in unanswered_.
void MainWindowWatch::operator()() {
    if (program_.MainWindowVisible())
        everVisible_ = true;
    if (!checkAnswers_)
        return;
    HWND main = program_.MainWindow();
    if (!main)
        return;
    ++asked_;
    if (!Responds(main, 1000ms))
        ++unanswered_;
}

namespace {

TEST_F(ShowTest, CommandLineShowRunsHiddenOnMonitor1AndTheHotKeyStopsIt) {
    // A name with a letter that the code page lacks is played as it stands, not as its look-alike.
    const std::wstring show = Presentation(L"\u0142za.ppt");
    // A file under the look-alike name exists too, so playing the converted name would hand the
    // viewer a real but wrong file, and the list file bytes checked below would differ.
    Presentation(L"lza.ppt");
    ViewerLog log = NewViewerLog();
    ProgramDriver& program = Start(Quoted(show) + L" 1", ShowEnvironment(log));
    MainWindowWatch watch(program);
    // std::ref hands over this watch rather than a copy, so EverVisible() later reflects every
    // poll made during the wait.
    const DWORD viewer = WaitForViewer(log, true, std::ref(watch));
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    // WaitForViewer has already guarded this id; the call here gives the test the ProcessGuard to
    // wait on.
    ProcessGuard& viewerProcess = Guard(viewer);

    const RECT monitor = Monitor1();
    std::vector<HWND> windows = ShowWindows(viewer);
    ASSERT_EQ(windows.size(), 1u);
    HWND showWindow = windows.front();
    EXPECT_TRUE(qmtest::WaitFor([&] {
        watch();
        return SameRect(WindowRect(showWindow), monitor);
    })) << "the show window is at "
        << RectText(WindowRect(showWindow)) << ", not on monitor 1 " << RectText(monitor);
    // Every tick hands the show window the focus; the viewer's own activation gives it only once.
    const size_t focused = log.Count("setfocus");
    EXPECT_TRUE(qmtest::WaitFor([&] {
        watch();
        return log.Count("setfocus") >= focused + 3;
    })) << "the show window is not given the focus";

    const std::wstring listFile = ExpectListFile(log, {show});
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr) << "the main window does not exist while the show runs";
    // False only if no poll of the watch, during the viewer wait or the two waits above, ever saw
    // the main window visible.
    EXPECT_FALSE(watch.EverVisible()) << "the main window was shown during the show";
    EXPECT_TRUE(Responds(main));

    ASSERT_TRUE(PressHotKey());
    EXPECT_TRUE(viewerProcess.WaitForExit(2s)) << "the hot key does not stop the viewer";
    EXPECT_TRUE(qmtest::WaitFor([&] { return !qmtest::FileExists(listFile); }, 2s))
        << "the list file is left";
    EXPECT_NE(program.WaitForMainWindow(5s), nullptr) << "the main window does not come back";
    // Besides the list file, nothing at all may remain in the temporary folder after the show.
    EXPECT_TRUE(TempFolderFiles().empty());
    // The window shows the command line's presentation.
    EXPECT_EQ(ListBoxItems(FindChildOfClass(main, L"ListBox")), std::vector<std::wstring>{show});

    EXPECT_FALSE(qmtest::WaitFor([&] { return !program.Running(); }, 700ms)) << "the program closed";
    Click(FindChild(main, L"E&xit", L"Button"));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
}

// Takes a monitor away as unplugging it would: Wine reloads the monitors of every process when its
// video device map changes. The value comes back when the object goes.
class UnpluggedMonitor {
public:
    // Reads the REG_SZ value named by the device under the video device map, then deletes it. The
    // value is kept only when both steps succeed, so the destructor writes back exactly what was
    // removed and nothing else. A value longer than the 512-character buffer makes RegGetValueW
    // fail, and then nothing is removed.
    explicit UnpluggedMonitor(std::wstring device) : device_(std::move(device)) {
        wchar_t value[512];
        // The size is in bytes, not characters, as RegGetValueW takes it.
        DWORD size = sizeof(value);
        if (RegGetValueW(HKEY_LOCAL_MACHINE, kVideoMap, device_.c_str(), RRF_RT_REG_SZ, nullptr, value,
                         &size) == ERROR_SUCCESS &&
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kVideoMap, device_.c_str()) == ERROR_SUCCESS)
            value_ = value;
    }
    ~UnpluggedMonitor() {
        if (value_)
            RegSetKeyValueW(HKEY_LOCAL_MACHINE, kVideoMap, device_.c_str(), REG_SZ, value_->c_str(),
                            static_cast<DWORD>((value_->size() + 1) * sizeof(wchar_t)));
    }
    // True only when the value was really removed; the tests assert this before relying on a
    // monitor being gone.
    bool Unplugged() const { return value_.has_value(); }

private:
    static constexpr const wchar_t* kVideoMap = L"HARDWARE\\DEVICEMAP\\VIDEO";
    std::wstring device_;
    std::optional<std::wstring> value_;
};

// Runs on displays of their own with two monitors of one resolution, the second right or left of
// the primary (blackbox_monitor2_*).
TEST_F(ShowTest, AShowOnMonitor2IsPlacedExactlyOnIt) {
    const std::vector<RECT> monitors = NamedMonitors();
    // NamedMonitors() is empty on an ordinary display, and the test then skips instead of failing;
    // any other count than two is an error.
    if (monitors.empty())
        GTEST_SKIP() << "needs a display of its own with two monitors of one resolution";
    ASSERT_EQ(monitors.size(), 2u);
    ASSERT_TRUE(ReportsMonitors(monitors));
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    ProgramDriver& program = Start(Quoted(show) + L" 2", ShowEnvironment(log));
    const DWORD viewer = WaitForViewer(log);
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    std::vector<HWND> windows = ShowWindows(viewer);
    ASSERT_EQ(windows.size(), 1u);
    // monitors[1] is the second named monitor; the show window must cover it exactly, not just
    // overlap it.
    EXPECT_TRUE(qmtest::WaitFor([&] { return SameRect(WindowRect(windows.front()), monitors[1]); }))
        << "the show window is at " << RectText(WindowRect(windows.front())) << ", not on monitor 2 "
        << RectText(monitors[1]);
    ProcessGuard& viewerProcess = Guard(viewer);
    const std::wstring listFile = ExpectListFile(log, {show});

    // Monitor 2 unplugged during the show: the show window stays where it is, whatever the ticks
    // that follow are told about a monitor that is gone.
    {
        // The hot key and Exit run inside this scope so the show ends while the monitor is still
        // gone. Leaving the scope restores the registry value, and the count must then return to
        // 2.
        UnpluggedMonitor unplugged(L"\\Device\\Video1");
        ASSERT_TRUE(unplugged.Unplugged());
        // Both the system metric and the enumerated monitor list must drop to one before the tick
        // checks mean anything.
        ASSERT_TRUE(qmtest::WaitFor([] { return GetMonitorCount() == 1 && DisplayMonitors().size() == 1; }))
            << "monitor 2 is still there";
        const size_t focused = log.Count("setfocus");
        // Three new focus events show that the ticks keep running after the monitor disappears;
        // the window rectangle is checked only once that is proven.
        ASSERT_TRUE(qmtest::WaitFor([&] { return log.Count("setfocus") >= focused + 3; }))
            << "the ticks stopped";
        EXPECT_TRUE(SameRect(WindowRect(windows.front()), monitors[1]))
            << "the show window went to " << RectText(WindowRect(windows.front()));
        ExpectHotKeyStopsTheShowAndExitCloses(program, viewerProcess, listFile);
    }
    EXPECT_TRUE(qmtest::WaitFor([] { return GetMonitorCount() == 2; })) << "monitor 2 does not come back";
}

TEST_F(ShowTest, TheHotKeyLeavesTheProgramRunningAfterSlashS) {
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    // "/s" comes before the presentation and monitor number; unlike the ending without "/s", the
    // hot key must still leave the program running.
    ProgramDriver& program = Start(L"/s " + Quoted(show) + L" 1", ShowEnvironment(log));
    MainWindowWatch watch(program);
    const DWORD viewer = WaitForViewer(log, true, std::ref(watch));
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    ProcessGuard& viewerProcess = Guard(viewer);
    const std::wstring listFile = ExpectListFile(log, {show});
    EXPECT_FALSE(watch.EverVisible()) << "the main window was shown during the show";

    ExpectHotKeyStopsTheShowAndExitCloses(program, viewerProcess, listFile);
}

TEST_F(ShowTest, SlashSClosesTheProgramWhenTheViewerEndsByItself) {
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    // Unlike the hot key tests, the viewer here ends without the hot key; the "exit" entry in its
    // log below proves that.
    ProgramDriver& program = Start(L"/s " + Quoted(show) + L" 1", ShowEnvironment(log, {}, 2));
    MainWindowWatch watch(program);
    const DWORD viewer = WaitForViewer(log, true, std::ref(watch));
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    const std::wstring listFile = ExpectListFile(log, {show});

    // The watch is sampled on every poll for up to 15s, so a main window flashed up while the
    // program closes is still caught.
    EXPECT_TRUE(qmtest::WaitFor(
        [&] {
            watch();
            return !program.Running();
        },
        15s))
        << "the program does not close after the show";
    // With 0ms the call only reads the exit code of the program that the wait above already saw
    // end.
    EXPECT_EQ(program.WaitForExit(0ms), std::optional<DWORD>(0));
    EXPECT_TRUE(log.Has("exit")) << "the viewer did not end by itself";
    EXPECT_FALSE(watch.EverVisible()) << "the main window was shown";
    EXPECT_FALSE(qmtest::FileExists(listFile));
    EXPECT_TRUE(TempFolderFiles().empty());
}

TEST_F(ShowTest, StartShowButtonRunsTheLoadedListAndTheWindowReturnsWhenTheViewerEnds) {
    const std::wstring first = Presentation(L"a.ppt"), second = Presentation(L"b.pps");
    // A settings file named with a letter that the code page lacks, beside a look-alike.
    const std::wstring settings = Dir().File(L"\u0142.qlmv");
    // The settings file is written as code-page bytes, so every path in it goes through the same
    // conversion that the program reads back.
    auto ansi = [](const std::wstring& text) { return qm::WideToAnsi(text); };
    qmtest::WriteBytes(settings, "[Settings]\r\nPresentation=" + ansi(first) +
                                     "\r\nPowerPoint Viewer=" + ansi(TestViewerPath()) +
                                     "\r\nStart Monitor=1\r\nTotalPresentationCount=2\r\n"
                                     "[Presentations]\r\nPresentation1=" +
                                     ansi(first) + "\r\nPresentation2=" + ansi(second) + "\r\n");
    // The look-alike settings file lists only the second presentation, so loading it instead of
    // the named file would change the list checked below.
    qmtest::WriteBytes(Dir().File(L"l.qlmv"), "[Settings]\r\nPresentation=" + ansi(second) + "\r\n");
    // The button stores the path that the window shows, which came from the settings file.
    StoreViewer(Dir().File(L"Old\\pptview.exe"));

    ViewerLog log = NewViewerLog();
    HWND main = nullptr;
    // "/l" loads a settings file without starting a show; the missing viewer log checked below
    // proves that no viewer ran.
    ProgramDriver& program = StartShown(L"/l " + Quoted(settings), ShowEnvironment(log, {}, 3), main);
    ASSERT_NE(main, nullptr);
    HWND list = FindChildOfClass(main, L"ListBox");
    EXPECT_EQ(ListBoxItems(list), (std::vector<std::wstring>{first, second}));
    EXPECT_NE(FindChild(main, TestViewerPath(), L"Edit"), nullptr);
    HWND start = FindChild(main, L"&Start Show", L"Button");
    ASSERT_NE(start, nullptr);
    // The button is enabled only after the program has checked the loaded files, so clicking
    // before this wait could be ignored.
    ASSERT_TRUE(qmtest::WaitFor([&] { return IsWindowEnabled(start) != FALSE; }))
        << "Start Show stays disabled";
    EXPECT_FALSE(log.Exists()) << "\"/l\" started a show";
    // Focus-away mode asked for before the show does not outlast the launch.
    ASSERT_TRUE(SendWithin(main, WM_USER, 1, 0));

    Click(start);
    const DWORD viewer = WaitForViewer(log);
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    ProcessGuard& viewerProcess = Guard(viewer);
    // The main window must hide within 2s once the viewer runs.
    EXPECT_TRUE(qmtest::WaitFor([&] { return !IsWindowVisible(main); }, 2s))
        << "the main window stays visible";
    // The stored viewer path was set to another path before the click, so equality shows that the
    // click stored the edit's path.
    EXPECT_EQ(StoredViewer(), TestViewerPath());
    const std::wstring listFile = ExpectListFile(log, {first, second});
    const RECT monitor = Monitor1();
    std::vector<HWND> windows = ShowWindows(viewer);
    ASSERT_FALSE(windows.empty());
    // Code 1 was sent before the click; a correctly placed show window proves that launching left
    // focus-away mode.
    EXPECT_TRUE(qmtest::WaitFor([&] { return SameRect(WindowRect(windows.front()), monitor); }))
        << "the show window is not placed (focus-away mode from before the launch?)";

    // The viewer ends after three seconds.
    EXPECT_TRUE(viewerProcess.WaitForExit(15s));
    EXPECT_TRUE(log.Has("exit"));
    EXPECT_TRUE(qmtest::WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5s))
        << "the main window does not come back";
    EXPECT_FALSE(qmtest::FileExists(listFile)) << "the list file is left";
    EXPECT_TRUE(TempFolderFiles().empty());
    // After the viewer ends, the program must stay open for at least 700ms instead of closing as
    // "/s" would make it.
    EXPECT_FALSE(qmtest::WaitFor([&] { return !program.Running(); }, 700ms)) << "the program closed";
    Click(FindChild(main, L"E&xit", L"Button"));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
}

TEST_F(ShowTest, TwoQuickPressesOfStartShowStartOneViewer) {
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    HWND main = nullptr;
    ProgramDriver& program = StartShown(L"/l " + Quoted(show) + L" 1", ShowEnvironment(log), main);
    ASSERT_NE(main, nullptr);
    HWND start = FindChild(main, L"&Start Show", L"Button");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(qmtest::WaitFor([&] { return IsWindowEnabled(start) != FALSE; }))
        << "Start Show stays disabled";

    // Both presses are queued before the first can hide the window, as with a double-click.
    Click(start);
    // Both clicks are sent before the window has had a chance to hide, so the second press meets a
    // show that has already started.
    Click(start);
    const DWORD viewer = WaitForViewer(log);
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    // The window hides only when the queue has run empty, so both presses have been handled.
    ASSERT_TRUE(qmtest::WaitFor([&] { return !IsWindowVisible(main); }, 2s));
    // The program's child processes must be exactly the one viewer whose id was logged.
    EXPECT_EQ(program.ChildProcesses(), std::vector<DWORD>{viewer}) << "more than one viewer runs";

    ASSERT_TRUE(PressHotKey());
    ASSERT_NE(program.WaitForMainWindow(5s), nullptr) << "the main window does not come back";
    // Every child process must be gone within 2s of the hot key, and no list file may remain.
    EXPECT_TRUE(qmtest::WaitFor([&] { return program.ChildProcesses().empty(); }, 2s))
        << "a viewer outlives the hot key";
    EXPECT_TRUE(TempFolderFiles().empty()) << "a list file is left";
    Click(FindChild(main, L"E&xit", L"Button"));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
}

TEST_F(ShowTest, ControlCode3WithTheInstanceNumberEndsShowAndProgram) {
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    ProgramDriver& program = Start(L"/n 42 " + Quoted(show) + L" 1", ShowEnvironment(log));
    const DWORD viewer = WaitForViewer(log);
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    ProcessGuard& viewerProcess = Guard(viewer);
    const std::wstring listFile = ExpectListFile(log, {show});
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    // Code 3 carries the instance number in lParam. Neither 41 nor 0 matches "/n 42", so neither
    // may end anything. Without "/n", code 3 with 0 does end the program (see the focus-away
    // test), so 0 is no wildcard.
    for (LPARAM other : {LPARAM{41}, LPARAM{0}})
        ASSERT_TRUE(PostMessageW(main, WM_USER, 3, other));
    // For a full second neither the program nor the viewer may end, and the list file must stay in
    // place.
    EXPECT_FALSE(qmtest::WaitFor([&] { return !program.Running() || !viewerProcess.Running(); }, 1000ms))
        << "a control message for another instance ended the show";
    EXPECT_TRUE(qmtest::FileExists(listFile));

    // The matching number must end the program with code 0, and the viewer must follow within 2s.
    ASSERT_TRUE(PostMessageW(main, WM_USER, 3, 42));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(viewerProcess.WaitForExit(2s)) << "the viewer outlives the program";
    EXPECT_FALSE(qmtest::FileExists(listFile)) << "the list file is left";
}

TEST_F(ShowTest, FocusAwayLeavesTheShowWindowWhereItIsUntilCode2) {
    const std::wstring show = Presentation(L"a.ppt");
    ViewerLog log = NewViewerLog();
    ProgramDriver& program = Start(Quoted(show) + L" 1", ShowEnvironment(log));
    const DWORD viewer = WaitForViewer(log);
    ASSERT_NE(viewer, 0u) << "the viewer did not start";
    ProcessGuard& viewerProcess = Guard(viewer);
    const RECT monitor = Monitor1();
    HWND showWindow = ShowWindows(viewer).front();
    ASSERT_TRUE(qmtest::WaitFor([&] { return SameRect(WindowRect(showWindow), monitor); }));
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);

    // SendWithin requires an answer, so focus-away mode is on before the window is moved below.
    ASSERT_TRUE(SendWithin(main, WM_USER, 1, 0)) << "code 1 is not answered";
    // A rectangle of 400 by 300 at 100,120, away from monitor 1, so any new placement by the
    // program is visible.
    const RECT away{100, 120, 100 + 400, 120 + 300};
    SetWindowPos(showWindow, nullptr, away.left, away.top, away.right - away.left, away.bottom - away.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(qmtest::WaitFor([&] { return SameRect(WindowRect(showWindow), away); }, 2s));
    const size_t focused = log.Count("setfocus");
    // For 1500ms, several ticks, the window must keep the rectangle it was moved to.
    EXPECT_FALSE(qmtest::WaitFor([&] { return !SameRect(WindowRect(showWindow), away); }, 1500ms))
        << "the show window was placed again in focus-away mode: " << RectText(WindowRect(showWindow));
    // The activation that code 1 asks for may still arrive; the ticks give no focus.
    EXPECT_LE(log.Count("setfocus"), focused + 1) << "the show window is given the focus in focus-away mode";
    EXPECT_FALSE(IsWindowVisible(main));
    // A show window that comes to the foreground loses it again.
    ASSERT_TRUE(BringToForeground(showWindow));
    EXPECT_TRUE(qmtest::WaitFor([&] { return GetForegroundWindow() != showWindow; }, 2s))
        << "the show window keeps the foreground in focus-away mode";
    EXPECT_TRUE(SameRect(WindowRect(showWindow), away));

    // Code 2 returns to normal mode: the window is placed on monitor 1 again, focused by the
    // ticks, and keeps the foreground for a full second.
    ASSERT_TRUE(SendWithin(main, WM_USER, 2, 0)) << "code 2 is not answered";
    EXPECT_TRUE(qmtest::WaitFor([&] { return SameRect(WindowRect(showWindow), monitor); }, 2s))
        << "the show window is not placed again after code 2";
    const size_t refocused = log.Count("setfocus");
    EXPECT_TRUE(qmtest::WaitFor([&] { return log.Count("setfocus") >= refocused + 3; }))
        << "the show window is not given the focus after code 2";
    ASSERT_TRUE(BringToForeground(showWindow));
    EXPECT_FALSE(qmtest::WaitFor([&] { return GetForegroundWindow() != showWindow; }, 1000ms))
        << "the show window loses the foreground in normal mode";

    // Without "/n", code 3 with lParam 0 ends the program with code 0, and the viewer follows
    // within 2s.
    ASSERT_TRUE(PostMessageW(main, WM_USER, 3, 0));
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
    EXPECT_TRUE(viewerProcess.WaitForExit(2s));
    EXPECT_TRUE(TempFolderFiles().empty());
}

} // namespace
} // namespace bb
