// Ends the process at once, as the operating system's termination call does: exit code 0, no clean-up,
// no window close. Used when the setup program or the shell must find the app gone.
#pragma once

class WindowsHardExit {
public:
    WindowsHardExit() = delete;

    // Never returns normally: it ends the process, or throws std::runtime_error
    // ("TerminateProcess failed (GetLastError=<code>)." when the call was refused; "TerminateProcess
    // accepted the call but the process is still alive after 30s." when it was accepted but the
    // process kept running through thirty one-second sleeps).
    static void terminate();
};
