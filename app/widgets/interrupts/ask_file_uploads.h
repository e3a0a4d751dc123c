// Fills the file step's upload seam (`AskFileHooks::upload`) with the attachment upload: a picked file is
// sent to POST /upload/multiple and answered with the server's id. A failed upload (missing file, over
// the size limit, a refused or duplicate upload) gives nothing; the step then says it could not upload it.
//
// Tests: tests/ask_controls/ask_step_field_widget_test.cpp (against the stand-in service).
#pragma once

#include "theme/ui/elegant/ask/ask_file_hooks.h"

QCoro::Task<std::optional<AskUploadedFile>> uploadAskFile(QString path);
void installAskFileUploads();
