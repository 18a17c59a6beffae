#pragma once
// The system's common dialogs as the program uses them: file dialogs that keep their choices from
// one run to the next and leave the current folder as it was, and message boxes. The box for long
// lists of paths is the toolkit's own (WarningBox.h).
#include <windows.h>
// For the OFN_* option flags.
#include <commdlg.h>

#include <string>

namespace tk {

// A common open or save dialog. One object serves its window for life and keeps the file
// name, the filter index and the initial folder from one run to the next.
class FileDialog {
public:
    enum class Kind { Open, Save };

    FileDialog(Kind kind, std::string name);

    const std::string& Name() const { return name_; }

    std::wstring Title;
    // Pairs of description and pattern separated by "|": "Text files|*.txt|All files|*.*".
    std::wstring Filter;
    std::wstring DefaultExt;
    std::wstring FileName;
    std::wstring InitialDir;
    // OFN_* flags.
    DWORD Options = 0;
    int FilterIndex = 1;

    // Shows the dialog modally; true when a file was chosen, whose full path FileName then
    // holds. Throws when the dialog cannot be shown.
    bool Execute(HWND owner);

private:
    Kind kind_;
    std::string name_;
};

// Shows a message box over the owner and returns the button pressed (IDOK, IDYES, ...).
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);

} // namespace tk
