// Streamed answers of the assistant host, shared by user turns and interrupt answers.
// `chatRespondRequest` is the POST of a turn: the caller's authorisation headers, JSON in, an event
// stream out, no transfer limit, and the shared client's rule that the bearer token (and the body)
// never follow a redirect to another origin.
// `chatReplyHeaders` returns once the status line and headers are in, or the reply finished or went away;
// `chatReplyFinished` once the reply finished or went away.
#pragma once

#include "services/http/http_client.h"

#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>

#include <optional>

class QNetworkReply;

QNetworkRequest chatRespondRequest(const QString& uri, const HttpHeaders& auth, const std::optional<QString>& conversationId);

QCoro::Task<> chatReplyHeaders(QNetworkReply* reply);
QCoro::Task<> chatReplyFinished(QNetworkReply* reply);
