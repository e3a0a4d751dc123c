// What the updater's Windows steps need to know about this machine and process: the Windows folder,
// the user's temporary folder, the running executable and the process seam. Tests point these at a
// temporary folder and a fake process runner.
//
// Windows seams: `WindowsEnvironment` (Windows folder, temporary folder, executable path, process id and the
// `ProcessRunner`), `ProcessRunner` (waited `run`, `startDetached`, `terminateCurrentProcess`; the system one uses
// `QProcess` and `WindowsHardExit`), `WindowsPackage::current()` (package detection from the install folder;
// `setCurrentForTesting`). The registry is read and written only through `reg.exe` command lines
// (`WindowsMsixMigration::queryArguments` / `addArguments`); `WindowsMachineFacts` parses the tool's output. Tests
// use `tests/update/fake_windows.h` (a recording runner with an in-memory registry that prints what the tool
// prints); its `terminateCurrentProcess` returns, which callers take as "the process ended here".
#pragma once

#include <QString>

class ProcessRunner;

class WindowsEnvironment {
public:
    WindowsEnvironment() = delete;

    // The WINDIR environment variable, or "C:\Windows" when it is not set.
    static QString windir();
    // windir() followed by "\System32\reg.exe".
    static QString regExe();
    // The user's temporary folder (no trailing separator).
    static QString tempFolder();
    // The running executable's resolved path, and its folder.
    static QString executablePath();
    static QString executableFolder();
    static qint64 processId();
    static ProcessRunner& processes();

    // Seams (empty text or null: the real value again).
    static void setTempFolder(const QString& folder);
    static void setExecutablePath(const QString& path);
    static void setProcessRunner(ProcessRunner* runner);
};
