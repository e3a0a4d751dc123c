// The message of a caught exception, for logs: what() of a standard exception, else "unknown error".
#pragma once

#include <QString>

#include <exception>

QString exceptionText(const std::exception_ptr& error);
