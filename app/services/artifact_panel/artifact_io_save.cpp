#include "services/artifact_panel/artifact_io.h"

#include "services/artifact_panel/artifact_io_internal.h"
#include "services/artifact_panel/artifact_model.h"
#include "services/http/api_http_client.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QJsonDocument>
#include <QSaveFile>
#include <QStringConverter>

using namespace artifact_io;

namespace {

ArtifactIO::SaveFileDialog& saveFileDialog()
{
    static ArtifactIO::SaveFileDialog dialog;
    return dialog;
}

ArtifactIO::ShareSheet& shareSheet()
{
    static ArtifactIO::ShareSheet sheet;
    return sheet;
}

QString deckPath(const QString& deckId, const QString& tail = {})
{
    return QStringLiteral("/documents/deck/") + url::pathSegment(deckId) + tail;
}

QString magazinePath(const QString& magazineId, const QString& tail)
{
    return QStringLiteral("/documents/magazine/") + url::pathSegment(magazineId) + tail;
}

// The plain error of a failed request: the server's words, else `fallback`.
ArtifactIOError plainFailure(const HttpResponse& failed, const QString& fallback)
{
    return ArtifactIOError(ArtifactIO::serverMessage(failed).value_or(fallback));
}

QJsonObject requireData(const HttpResponse& answer, const QString& missing)
{
    const QJsonValue data = dataOf(answer);
    if (!data.isObject())
        throw ArtifactIOError(missing);
    return data.toObject();
}

MagazineSaveResult magazineResultOf(const HttpResponse& answer, const QString& missing)
{
    const QJsonObject data = requireData(answer, missing);
    const QJsonValue bound = data.value(QLatin1StringView("boundArtifact"));
    const QJsonValue map = data.value(QLatin1StringView("paginationMap"));
    if (!bound.isObject() || !map.isObject())
        throw ArtifactIOError(QStringLiteral("Magazine response missing boundArtifact/paginationMap."));
    QString why;
    const std::optional<BoundArtifact> artifact = BoundArtifact::fromJson(bound.toObject(), &why);
    if (!artifact)
        throw ArtifactIOError(QStringLiteral("Magazine response has an unreadable boundArtifact: ") + why);
    const std::optional<MagazinePaginationMap> pagination = MagazinePaginationMap::fromJson(map.toObject());
    if (!pagination)
        throw ArtifactIOError(QStringLiteral("Magazine response has an unreadable paginationMap."));
    return MagazineSaveResult { *artifact, *pagination };
}

// The server's words in a magazine export's error body, which may arrive as JSON or as UTF-8 bytes of it.
std::optional<QString> magazineExportServerMessage(const HttpResponse& failed)
{
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(failed.body);
    if (decoder.hasError())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (const QLatin1StringView key : { QLatin1StringView("message"), QLatin1StringView("error") }) {
        if (object.value(key).isString())
            return object.value(key).toString();
    }
    return std::nullopt;
}

} // namespace

void ArtifactIO::setSaveFileDialog(SaveFileDialog dialog)
{
    saveFileDialog() = std::move(dialog);
}

void ArtifactIO::setShareSheet(ShareSheet sheet)
{
    shareSheet() = std::move(sheet);
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveToSource(OpenArtifact artifact, std::optional<QString> expectedHash,
                                                             std::optional<QString> leaseToken)
{
    if (!artifact.artifact || !artifact.artifact->isEditable() || !artifact.formatHint)
        throw ArtifactIOError(QStringLiteral("Read-only artifact has no bytes to save."));
    const QByteArray bytes = artifact.artifact->serialize();
    const auto* source = std::get_if<UrlSource>(&artifact.source);
    if (!source)
        throw ArtifactIOError(QStringLiteral("Source ") + sourceTypeName(artifact.source) + QStringLiteral(" is not saveable in place."));
    if (!source->saveUrl || source->saveUrl->isEmpty())
        throw ArtifactIOError(QStringLiteral("Document has no save URL. Use Save as… instead."));
    // The bytes and the session's credentials go to the service only.
    if (!isApiAddress(*source->saveUrl))
        throw ArtifactIOError(QStringLiteral("This document's save address is not on the service. Use Save as… instead."));
    // Only a held lease and a known server version may overwrite the stored copy.
    if (!leaseToken || leaseToken->isEmpty())
        throw WriteLeaseMissingException(QStringLiteral("This document isn't held for editing right now, so it can't be saved in place. Use Save as… instead."));
    if (!expectedHash || expectedHash->isEmpty())
        throw WriteLeaseMissingException(QStringLiteral("The stored version of this document isn't known, so saving in place could overwrite newer changes. Use Save as… instead."));

    const QByteArray type = contentType(*artifact.formatHint).toUtf8();
    HttpRequestOptions options;
    options.headers.append({ QByteArrayLiteral("Content-Type"), type });
    options.headers.append({ QByteArrayLiteral("X-Lease-Token"), leaseToken->toUtf8() });
    options.headers.append({ QByteArrayLiteral("X-Expected-Hash"), expectedHash->toUtf8() });
    const HttpResponse answer = co_await ApiHttpClient::http().put(ApiHttpClient::url(*source->saveUrl),
                                                                   HttpBody::raw(bytes, type), std::move(options));
    if (!answer.isSuccess()) {
        if (answer.status == 409)
            throw StaleDocumentException(serverMessage(answer).value_or(QStringLiteral("This document changed elsewhere. Refresh to see the latest.")));
        throw plainFailure(answer, QStringLiteral("Could not save the document."));
    }
    co_return optionalText(dataOf(answer).toObject(), QLatin1StringView("contentHash"), QStringLiteral("Save response"));
}

QString ArtifactIO::documentFilenameWithExtension(const QString& title, const QString& extension, const QString& suffix)
{
    QString cleaned = title;
    for (const QChar bad : QStringLiteral("\\/:*?\"<>|"))
        cleaned.replace(bad, QLatin1Char('_'));
    const QString ending = QLatin1Char('.') + extension.toLower();
    QString base;
    if (cleaned.endsWith(ending, Qt::CaseInsensitive)) {
        base = cleaned.left(cleaned.size() - ending.size());
    } else {
        const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
        base = dot > 0 ? cleaned.left(dot) : cleaned;
    }
    return base + suffix + QLatin1Char('.') + extension;
}

QString ArtifactIO::documentFilename(const QString& title, DocumentFormat format)
{
    return documentFilenameWithExtension(title, fileExtension(format));
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveRawBytesAs(QByteArray bytes, QString extension, QString suggestedName)
{
    const SaveFileDialog dialog = saveFileDialog();
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> path = co_await dialog(QStringLiteral("Save document"), suggestedName, extension);
    if (!path || path->isEmpty())
        co_return std::nullopt;
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ArtifactIOError(QStringLiteral("Could not write the file: ") + file.errorString());
    co_return path;
}

QCoro::Task<std::optional<QString>> ArtifactIO::saveBytesAs(QByteArray bytes, QString suggestedName, DocumentFormat format)
{
    const QString extension = fileExtension(format);
    const std::optional<QString> path = co_await saveRawBytesAs(std::move(bytes), extension, std::move(suggestedName));
    co_return path;
}

QCoro::Task<std::optional<QString>> ArtifactIO::exportLocal(QByteArray bytes, OpenArtifact artifact, DocumentFormat format)
{
    const QString extension = fileExtension(format);
    const QString suggested = documentFilenameWithExtension(artifact.title, extension);
    const std::optional<QString> path = co_await saveRawBytesAs(std::move(bytes), extension, suggested);
    co_return path;
}

QCoro::Task<> ArtifactIO::shareBytes(QByteArray bytes, QString mimeType)
{
    const ShareSheet sheet = shareSheet();
    if (sheet)
        co_await sheet(std::move(bytes), std::move(mimeType));
}

QCoro::Task<QByteArray> ArtifactIO::convertMarkdown(QString fileName, QString markdown, QString target)
{
    HttpRequestOptions options = quietOptions(true);
    options.receiveTimeoutMs = kConvertReceiveTimeoutMs;
    options.sendTimeoutMs = kFetchSendTimeoutMs;
    OrderedJsonObject body;
    body.insert(QStringLiteral("markdown"), markdown);
    body.insert(QStringLiteral("target"), target);
    body.insert(QStringLiteral("fileName"), fileName);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QStringLiteral("/documents/convert")),
                                                                    body, std::move(options));
    // The reply is read as bytes, so an error body is never read as the server's words.
    if (!answer.isSuccess())
        throw ArtifactIOError(QStringLiteral("Conversion failed."));
    if (answer.body.isEmpty())
        throw ArtifactIOError(QStringLiteral("Conversion returned an empty file."));
    co_return answer.body;
}

QCoro::Task<DeckSaveResult> ArtifactIO::saveDeck(QJsonObject document, std::optional<QString> expectedHash, QString deckId)
{
    HttpRequestOptions options;
    if (expectedHash)
        options.headers.append({ QByteArrayLiteral("X-Expected-Hash"), expectedHash->toUtf8() });
    OrderedJsonObject body;
    body.insert(QStringLiteral("docJson"), document);
    const HttpResponse answer = co_await ApiHttpClient::http().put(ApiHttpClient::url(deckPath(deckId)), body, std::move(options));
    if (!answer.isSuccess()) {
        if (answer.status == 409)
            throw StaleDocumentException(serverMessage(answer).value_or(
                QStringLiteral("This presentation changed elsewhere. Reload to get the latest version.")));
        throw plainFailure(answer, QStringLiteral("Could not save the presentation."));
    }
    const std::optional<DeckSaveResult> saved = DeckSaveResult::fromJson(requireData(answer, QStringLiteral("Save response missing data.")));
    if (!saved)
        throw ArtifactIOError(QStringLiteral("Save response missing data."));
    co_return *saved;
}

QCoro::Task<DeckSaveResult> ArtifactIO::revertDeck(QString deckId, QString versionArtifactId)
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        ApiHttpClient::url(deckPath(deckId, QStringLiteral("/revert/") + url::pathSegment(versionArtifactId))));
    if (!answer.isSuccess())
        throw plainFailure(answer, QStringLiteral("Could not revert the presentation."));
    const std::optional<DeckSaveResult> reverted = DeckSaveResult::fromJson(requireData(answer, QStringLiteral("Revert response missing data.")));
    if (!reverted)
        throw ArtifactIOError(QStringLiteral("Revert response missing data."));
    co_return *reverted;
}

QCoro::Task<QList<DeckVersion>> ArtifactIO::listDeckVersions(QString deckId)
{
    QList<QJsonObject> rows;
    try {
        rows = co_await fetchVersionRows(deckId, false);
    } catch (const HttpFailure& failed) {
        throw ArtifactIOError(serverWords(failed.body()).value_or(QStringLiteral("Could not load version history.")));
    }
    QList<DeckVersion> versions;
    for (const QJsonObject& row : rows) {
        const std::optional<DeckVersion> version = DeckVersion::fromJson(row);
        if (!version)
            throw ArtifactIOError(QStringLiteral("Could not load version history."));
        versions.append(*version);
    }
    co_return versions;
}

QCoro::Task<DeckExportResult> ArtifactIO::exportDeck(QString deckId, QString format, std::optional<int> scale)
{
    HttpRequestOptions options;
    options.query.append({ QStringLiteral("format"), format });
    if (scale)
        options.query.append({ QStringLiteral("scale"), QString::number(*scale) });
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(deckPath(deckId, QStringLiteral("/export"))),
                                                                    {}, std::move(options));
    if (!answer.isSuccess()) {
        if (answer.status == 501)
            throw DeckExportUnavailableException(serverMessage(answer).value_or(QStringLiteral("That export format is not available right now.")));
        throw plainFailure(answer, QStringLiteral("Could not export the presentation."));
    }
    const std::optional<DeckExportResult> exported = DeckExportResult::fromJson(requireData(answer, QStringLiteral("Export response missing data.")));
    if (!exported)
        throw ArtifactIOError(QStringLiteral("Export response missing data."));
    co_return *exported;
}

QCoro::Task<MagazineSaveResult> ArtifactIO::editMagazine(std::optional<QString> expectedFingerprint, QString magazineId,
                                                         QJsonArray operations)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("operations"), operations);
    if (expectedFingerprint)
        body.insert(QStringLiteral("expectedFingerprint"), *expectedFingerprint);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(magazinePath(magazineId, QStringLiteral("/edit"))), body);
    if (!answer.isSuccess()) {
        if (answer.status == 409)
            throw StaleDocumentException(serverMessage(answer).value_or(QStringLiteral("This issue changed elsewhere. Reload to get the latest version.")));
        throw plainFailure(answer, QStringLiteral("Could not save that change."));
    }
    co_return magazineResultOf(answer, QStringLiteral("Edit response missing data."));
}

QCoro::Task<MagazineSaveResult> ArtifactIO::rethemeMagazine(QString magazineId, std::optional<QString> designLanguage,
                                                            std::optional<QString> expectedFingerprint)
{
    OrderedJsonObject body;
    if (designLanguage)
        body.insert(QStringLiteral("designLanguage"), *designLanguage);
    if (expectedFingerprint)
        body.insert(QStringLiteral("expectedFingerprint"), *expectedFingerprint);
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(magazinePath(magazineId, QStringLiteral("/retheme"))), body);
    if (!answer.isSuccess()) {
        if (answer.status == 409)
            throw StaleDocumentException(serverMessage(answer).value_or(QStringLiteral("This issue changed elsewhere. Reload to get the latest version.")));
        throw plainFailure(answer, QStringLiteral("Could not re-theme this issue."));
    }
    co_return magazineResultOf(answer, QStringLiteral("Retheme response missing data."));
}

QCoro::Task<QByteArray> ArtifactIO::exportMagazinePdf(QString magazineId)
{
    OrderedJsonObject body;
    body.insert(QStringLiteral("format"), QStringLiteral("pdf"));
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(magazinePath(magazineId, QStringLiteral("/export"))), body);
    if (!answer.isSuccess())
        throw MagazineExportUnavailableException(magazineExportServerMessage(answer).value_or(
            QStringLiteral("This issue can't be exported to PDF right now. Try again in a moment.")));
    // An empty answer is no PDF: saving it would write an empty file and report success.
    if (answer.body.isEmpty())
        throw MagazineExportUnavailableException(QStringLiteral("This issue could not be exported right now."));
    co_return answer.body;
}

QCoro::Task<QJsonObject> ArtifactIO::fetchMagazineLayout(QString magazineId)
{
    // The library record of a document: "data" of the reply, else the body itself.
    const auto documentOf = [](const HttpResponse& answer) {
        const QJsonObject body = answer.object();
        const QJsonValue data = body.value(QLatin1StringView("data"));
        return data.isObject() ? data.toObject() : body;
    };
    const HttpResponse magazine = co_await ApiHttpClient::http().get(ApiHttpClient::url(documentPath(magazineId)), quietOptions(true));
    const QJsonValue layoutId = magazine.isSuccess()
        ? documentOf(magazine).value(QLatin1StringView("metadata")).toObject().value(QLatin1StringView("specFileId"))
        : QJsonValue();
    if (!layoutId.isString() || layoutId.toString().isEmpty())
        throw ArtifactIOError(QStringLiteral("Couldn't find this issue's editable content."));
    const HttpResponse layoutRecord = co_await ApiHttpClient::http().get(ApiHttpClient::url(documentPath(layoutId.toString())), quietOptions(true));
    QString layoutUrl;
    if (layoutRecord.isSuccess()) {
        const QJsonObject document = documentOf(layoutRecord);
        const QJsonValue link = document.contains(QLatin1StringView("documentUrl")) ? document.value(QLatin1StringView("documentUrl"))
                                                                                   : document.value(QLatin1StringView("url"));
        layoutUrl = link.toString();
    }
    if (layoutUrl.isEmpty())
        throw ArtifactIOError(QStringLiteral("Couldn't load this issue's editable content."));
    const QByteArray bytes = co_await fetchUrl(layoutUrl, { .skipAuth = true, .suppressErrorToast = true });
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    const QJsonDocument parsed = decoder.hasError() ? QJsonDocument() : QJsonDocument::fromJson(text.toUtf8());
    if (!parsed.isObject())
        throw ArtifactIOError(QStringLiteral("This issue's saved content looks corrupted."));
    co_return parsed.object();
}
