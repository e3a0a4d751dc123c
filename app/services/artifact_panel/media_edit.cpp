// The picture and video edit requests of ArtifactIO: routing an ask to a tool, extend, repair, background
// removal, and saving or restoring a derived version. Every request suppresses the client's error toast;
// the image editor words the failures itself.
#include "services/artifact_panel/artifact_io.h"

#include "services/artifact_panel/artifact_io_internal.h"
#include "services/http/api_http_client.h"
#include "utils/json_writer.h"

using namespace artifact_io;

namespace {

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// What a failed picture edit raises: a rejection the user should read when the server gave words with a
// reason (or a 409 or 413), else a plain error with its words or `fallback`.
[[noreturn]] void raiseImageEditError(const HttpResponse& failed, const QString& fallback)
{
    const std::optional<QString> message = ArtifactIO::serverMessage(failed);
    const QJsonValue body = failed.data();
    const bool reasoned = body.isObject() && body.toObject().value(QLatin1StringView("reason")).isString();
    if (message && (reasoned || failed.status == 409 || failed.status == 413))
        throw ImageEditRejectedException(*message);
    throw ArtifactIOError(message.value_or(fallback));
}

QString requiredPicture(const HttpResponse& answer, const QString& missing)
{
    const QJsonValue picture = dataOf(answer).toObject().value(QLatin1StringView("imageBase64"));
    if (!picture.isString() || picture.toString().isEmpty())
        throw ArtifactIOError(missing);
    return picture.toString();
}

HttpRequestOptions editOptions(std::optional<qint64> receiveTimeoutMs = std::nullopt)
{
    HttpRequestOptions options = quietOptions(true);
    options.receiveTimeoutMs = receiveTimeoutMs;
    return options;
}

ImageDerivedVersionResult derivedVersionOf(const HttpResponse& answer, const QString& emptyReply)
{
    if (answer.body.isEmpty())
        throw ArtifactIOError(emptyReply);
    QString why;
    const std::optional<ImageDerivedVersionResult> result = ImageDerivedVersionResult::fromJson(answer.object(), &why);
    if (!result)
        throw ArtifactIOError(why);
    return *result;
}

} // namespace

QCoro::Task<QJsonObject> ArtifactIO::modifyRoute(QString ask, bool hasSelection, QList<PlacementPreset> placements)
{
    OrderedJsonArray presets;
    for (const PlacementPreset& preset : placements) {
        if (preset.key.isEmpty() || preset.label.isEmpty())
            continue;
        OrderedJsonObject row;
        row.insert(QStringLiteral("key"), preset.key);
        row.insert(QStringLiteral("label"), preset.label);
        presets.append(row);
    }
    OrderedJsonObject body;
    body.insert(QStringLiteral("ask"), ask);
    body.insert(QStringLiteral("hasSelection"), hasSelection);
    body.insert(QStringLiteral("placements"), presets);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/media/modify-route")), body,
                                                                    editOptions(kModifyRouteReceiveTimeoutMs));
    if (!answer.isSuccess())
        raiseImageEditError(answer, QStringLiteral("Couldn't work out that ask."));
    const QJsonValue data = dataOf(answer);
    if (!data.isObject() || !data.toObject().value(QLatin1StringView("pick")).isString())
        throw ArtifactIOError(QStringLiteral("The route reply was empty."));
    co_return data.toObject();
}

QCoro::Task<ExtendResult> ArtifactIO::extendBytes(QString imageBase64, int targetWidth, int targetHeight, QString requestId,
                                                  std::optional<QString> anchor, std::optional<QJsonObject> sides,
                                                  std::optional<QString> scene)
{
    OrderedJsonObject target;
    target.insert(QStringLiteral("w"), targetWidth);
    target.insert(QStringLiteral("h"), targetHeight);
    OrderedJsonObject body;
    body.insert(QStringLiteral("imageBase64"), imageBase64);
    body.insert(QStringLiteral("target"), target);
    if (anchor)
        body.insert(QStringLiteral("anchor"), *anchor);
    if (sides)
        body.insert(QStringLiteral("sides"), *sides);
    if (!isBlank(scene))
        body.insert(QStringLiteral("scene"), *scene);
    body.insert(QStringLiteral("requestId"), requestId);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/media/extend")), body,
                                                                    editOptions(kExtendReceiveTimeoutMs));
    if (!answer.isSuccess())
        raiseImageEditError(answer, QStringLiteral("Couldn't extend the picture."));
    ExtendResult result;
    result.imageBase64 = requiredPicture(answer, QStringLiteral("The extend reply was empty."));
    const QJsonObject data = dataOf(answer).toObject();
    result.w = data.value(QLatin1StringView("w")).isDouble() ? int(data.value(QLatin1StringView("w")).toDouble()) : 0;
    result.h = data.value(QLatin1StringView("h")).isDouble() ? int(data.value(QLatin1StringView("h")).toDouble()) : 0;
    co_return result;
}

QCoro::Task<QString> ArtifactIO::repairBytes(QString imageBase64, QString maskBase64, QString requestId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("imageBase64"), imageBase64);
    body.insert(QStringLiteral("maskBase64"), maskBase64);
    body.insert(QStringLiteral("requestId"), requestId);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/media/repair")), body,
                                                                    editOptions(kRepairReceiveTimeoutMs));
    if (!answer.isSuccess()) {
        const std::optional<QString> message = serverMessage(answer);
        if ((answer.status == 400 || answer.status == 422) && message)
            throw ImageEditRejectedException(*message);
        throw ImageEditRejectedException(QStringLiteral("The repair engine is unavailable right now."));
    }
    co_return requiredPicture(answer, QStringLiteral("The repair reply was empty."));
}

QCoro::Task<QString> ArtifactIO::removeBackgroundBytes(QString imageBase64)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("imageBase64"), imageBase64);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(QStringLiteral("/media/remove-background-bytes")), body, editOptions());
    if (!answer.isSuccess()) {
        if (answer.status == 502)
            throw BackgroundRemovalUnavailableException(serverMessage(answer).value_or(
                QStringLiteral("Could not remove the background right now. Please try again.")));
        throw ArtifactIOError(serverMessage(answer).value_or(QStringLiteral("Could not remove the background.")));
    }
    co_return requiredPicture(answer, QStringLiteral("Background-removal response was empty."));
}

QCoro::Task<ImageDerivedVersionResult> ArtifactIO::replaceImageRender(QByteArray bytes, std::optional<QString> conversationId,
                                                                      QString documentId, QString fileName,
                                                                      std::optional<QJsonObject> recipe,
                                                                      std::optional<QString> summary)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("imageBase64"), QString::fromLatin1(bytes.toBase64()));
    body.insert(QStringLiteral("fileName"), fileName);
    if (conversationId)
        body.insert(QStringLiteral("conversationId"), *conversationId);
    if (recipe)
        body.insert(QStringLiteral("recipeJson"), *recipe);
    if (!isBlank(summary))
        body.insert(QStringLiteral("summary"), summary->trimmed());
    const HttpResponse answer = co_await ApiHttpClient::http().put(
        ApiHttpClient::url(documentPath(documentId, QStringLiteral("/image"))), body, editOptions());
    if (!answer.isSuccess())
        raiseImageEditError(answer, QStringLiteral("Could not save this image."));
    co_return derivedVersionOf(answer, QStringLiteral("Save response was empty."));
}

QCoro::Task<ImageDerivedVersionResult> ArtifactIO::restoreImageRender(QString documentId, QString renderPath)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("renderPath"), renderPath);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(documentPath(documentId, QStringLiteral("/versions/restore"))), body, editOptions());
    if (!answer.isSuccess())
        raiseImageEditError(answer, QStringLiteral("Could not restore this version."));
    co_return derivedVersionOf(answer, QStringLiteral("Restore response was empty."));
}

QCoro::Task<ImageDerivedVersionResult> ArtifactIO::saveVideoDerivedVersion(std::optional<QString> conversationId,
                                                                           QString documentId, QJsonObject recipe,
                                                                           std::optional<QString> summary,
                                                                           QString uploadedFileId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("uploadedFileId"), uploadedFileId);
    if (conversationId)
        body.insert(QStringLiteral("conversationId"), *conversationId);
    body.insert(QStringLiteral("recipeJson"), recipe);
    if (!isBlank(summary))
        body.insert(QStringLiteral("summary"), summary->trimmed());
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(documentPath(documentId, QStringLiteral("/derived-video-version"))), body, editOptions());
    if (!answer.isSuccess())
        throw ArtifactIOError(serverMessage(answer).value_or(QStringLiteral("Could not save this video.")));
    co_return derivedVersionOf(answer, QStringLiteral("Save response was empty."));
}
