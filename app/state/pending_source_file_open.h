// The one drive-file link waiting for the documents page: the router stores a parsed "/documents" link
// here (a newer link replaces one not taken yet), the documents page takes it when it is built and
// whenever the slot changes (setting it back to none), and the sign-out sweep clears it. Created on
// first use and never destroyed.
//
// Tests: tests/source_browser/source_file_open_test.cpp.
#pragma once

#include "toolkit/value_notifier.h"
#include "utils/source_file_link.h"

#include <optional>

ValueNotifier<std::optional<SourceFileLink>>& pendingSourceFileOpen();
