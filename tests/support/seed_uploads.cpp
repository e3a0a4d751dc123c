#include "seed_uploads.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>
#include <algorithm>
#include <memory>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QByteArray uploadsSeedHeaderParam(const QByteArray& header, const QByteArray& name)
{
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QString::fromLatin1(name)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    return match.hasMatch() ? match.captured(1).toUtf8() : QByteArray();
}

QJsonObject uploadsSeedDocument(const QString& id, const QString& base)
{
    const bool duplicate = id == QLatin1String(kUploadsSeedDuplicateId);
    return QJsonObject {{QStringLiteral("id"), id},
                        {QStringLiteral("fileName"), duplicate ? QString::fromLatin1(kUploadsSeedDuplicateName)
                                                               : id + QStringLiteral(".pdf")},
                        {QStringLiteral("fetchUrl"), base + QStringLiteral("/documents/") + id + QStringLiteral("/content")},
                        {QStringLiteral("processingStatus"), QStringLiteral("completed")}};
}

} // namespace

QList<UploadsSeedPart> uploadsSeedParts(const QByteArray& contentType, const QByteArray& body)
{
    QList<UploadsSeedPart> parts;
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype position = body.indexOf(delimiter);
    while (position >= 0) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            break;
        position += 2; // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (headersEnd < 0 || next < 0)
            break;
        UploadsSeedPart part;
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = uploadsSeedHeaderParam(value, "name");
                part.fileName = uploadsSeedHeaderParam(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        position = next + 2;
        position = body.indexOf(delimiter, position);
    }
    return parts;
}

void seedUploads(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto counter = std::make_shared<int>(0);
    StandInService* owner = &service;
    service.route("POST", "/upload/multiple", [owner, counter](const StandInRequest& request, StandInReply& reply) {
        const QList<UploadsSeedPart> parts = uploadsSeedParts(request.header("content-type"), request.body);
        const auto file = std::find_if(parts.begin(), parts.end(),
                                       [](const UploadsSeedPart& part) { return part.name == "files"; });
        if (file == parts.end()) {
            reply.sendError(400, QStringLiteral("No file in the form"));
            return;
        }
        const QString name = QString::fromUtf8(file->fileName);
        const QString base = owner->url().toString().chopped(owner->url().toString().endsWith(u'/') ? 1 : 0);
        if (name.startsWith(QLatin1String("fail-"))) {
            reply.sendError(500, QString::fromLatin1(kUploadsSeedFailure));
            return;
        }
        if (name.startsWith(QLatin1String("dup-")) && name.endsWith(QLatin1String(".pdf"))) {
            const QJsonObject entry {{QStringLiteral("existing"), uploadsSeedDocument(QString::fromLatin1(kUploadsSeedDuplicateId), base)}};
            reply.sendData(QJsonObject {{QStringLiteral("successful"), QJsonArray()},
                                        {QStringLiteral("duplicates"), QJsonArray {entry}}});
            return;
        }
        const int number = ++*counter;
        const QJsonObject record {{QStringLiteral("id"), QStringLiteral("file-%1").arg(number)},
                                  {QStringLiteral("url"), base + QStringLiteral("/files/%1/").arg(number) + name},
                                  {QStringLiteral("fileName"), name},
                                  {QStringLiteral("size"), qint64(file->body.size())}};
        reply.sendData(QJsonObject {{QStringLiteral("successful"), QJsonArray {record}}});
    });
    service.route("POST", "/documents/:id/clone", [owner](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param(QStringLiteral("id"));
        if (id.startsWith(QLatin1String("broken"))) {
            reply.sendError(500, QStringLiteral("Could not copy the document"));
            return;
        }
        const QString base = owner->url().toString().chopped(owner->url().toString().endsWith(u'/') ? 1 : 0);
        const QJsonObject original = uploadsSeedDocument(id, base);
        reply.sendData(QJsonObject {{QStringLiteral("id"), id + QStringLiteral("-copy")},
                                    {QStringLiteral("url"), base + QStringLiteral("/documents/") + id + QStringLiteral("-copy/content")},
                                    {QStringLiteral("fileName"), QStringLiteral("Copy of ") + original.value(QLatin1String("fileName")).toString()}});
    });
    service.route("POST", "/documents/:id/reprocess", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject {{QStringLiteral("id"), request.param(QStringLiteral("id"))},
                                    {QStringLiteral("processingStatus"), QStringLiteral("processing")}});
    });
    service.route("GET", "/documents/:id", [owner](const StandInRequest& request, StandInReply& reply) {
        const QString base = owner->url().toString().chopped(owner->url().toString().endsWith(u'/') ? 1 : 0);
        reply.sendData(uploadsSeedDocument(request.param(QStringLiteral("id")), base));
    });
}
