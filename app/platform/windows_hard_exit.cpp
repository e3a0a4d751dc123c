#include "platform/windows_hard_exit.h"

#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void WindowsHardExit::terminate()
{
#ifdef Q_OS_WIN
    if (!::TerminateProcess(::GetCurrentProcess(), 0)) {
        const unsigned long code = ::GetLastError();
        throw std::runtime_error("TerminateProcess failed (GetLastError=" + std::to_string(code) + ").");
    }
#else
    std::_Exit(0);
#endif
    for (int i = 0; i < 30; ++i)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    throw std::runtime_error("TerminateProcess accepted the call but the process is still alive after 30s.");
}
