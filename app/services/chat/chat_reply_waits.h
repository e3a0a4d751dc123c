// Waits on a streamed answer of the assistant host, shared by user turns and interrupt answers.
// `chatReplyHeaders` returns once the status line and headers are in, or the reply finished or went away;
// `chatReplyFinished` once the reply finished or went away.
#pragma once

#include <QCoroTask>

class QNetworkReply;

QCoro::Task<> chatReplyHeaders(QNetworkReply* reply);
QCoro::Task<> chatReplyFinished(QNetworkReply* reply);
