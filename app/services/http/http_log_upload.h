// The file log's upload sent through the shared HTTP client, so that it carries the signed-in user's
// token and the usual headers: a multipart form of `file`, `source`, `userId` and `logType` ("debug"),
// 30 s time-outs, no error toast.
//
//     FileLogger::setUploadSender(&sendLogUploadOverApi);
#pragma once

#include "services/file_logger.h"

#include <QCoroTask>

QCoro::Task<LogUploadReply> sendLogUploadOverApi(LogUploadRequest request);

// The multipart body of the upload with `boundary` between the parts (exposed for tests).
QByteArray logUploadMultipartBody(const LogUploadRequest& request, const QByteArray& boundary);
