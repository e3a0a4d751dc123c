// Turns a staged attachment whose upload ended as a duplicate into one that can be sent: it refers to
// the library's existing document, to a new copy of it (POST /documents/<id>/clone), or to the existing
// document after asking the server to read it again (POST /documents/<id>/reprocess). The document id
// from the server goes into the path as one encoded segment.
//
// The result is the attachment with the new id, address and file name, status success and progress 100,
// or the failure (a request error, or a clone answer without a `data` object). Nothing is staged here:
// the duplicate prompt writes the result into its staging controller.
// Tests: tests/uploads/duplicate_resolution_test.cpp against the stand-in service.
#pragma once

#include "models/attachment.h"
#include "services/http/api_result.h"

#include <QCoroTask>

enum class DuplicateResolutionChoice { useExisting, addSeparately, readAgain };

// An attachment without a match resolves to itself unchanged.
QCoro::Task<ApiResult<Attachment>> resolveDuplicateUpload(DuplicateResolutionChoice choice, Attachment attachment);
