#include "services/artifact_panel/buffer_registry.h"

#include "services/artifact_panel/editable_artifact.h"
#include "services/artifact_panel/markdown_buffer.h"

#include <QHash>

namespace {

QHash<int, BufferRegistry::Builder>& bufferRegistryBuilders()
{
    static QHash<int, BufferRegistry::Builder> builders;
    return builders;
}

// Markdown is always there, also before anything else touched the markdown buffer's file.
void bufferRegistryEnsureMarkdown()
{
    static const bool done = [] {
        auto& builders = bufferRegistryBuilders();
        if (!builders.contains(int(DocumentFormat::markdown))) {
            builders.insert(int(DocumentFormat::markdown), [](const QByteArray& bytes, const BufferOptions& options) {
                return std::static_pointer_cast<EditableArtifact>(
                    MarkdownBuffer::fromBytes(bytes, options.prettyPrintJson, options.sourceLanguage));
            });
        }
        return true;
    }();
    Q_UNUSED(done);
}

QHash<int, BufferRegistry::AsyncBuilder>& bufferRegistryAsyncBuilders()
{
    static QHash<int, BufferRegistry::AsyncBuilder> builders;
    return builders;
}

} // namespace

void BufferRegistry::registerBuilder(DocumentFormat format, Builder builder)
{
    auto& builders = bufferRegistryBuilders();
    if (builder)
        builders.insert(int(format), std::move(builder));
    else
        builders.remove(int(format));
}

bool BufferRegistry::has(DocumentFormat format)
{
    bufferRegistryEnsureMarkdown();
    return bufferRegistryBuilders().contains(int(format));
}

std::shared_ptr<EditableArtifact> BufferRegistry::build(DocumentFormat format, const QByteArray& bytes,
                                                        const BufferOptions& options)
{
    bufferRegistryEnsureMarkdown();
    const auto found = bufferRegistryBuilders().constFind(int(format));
    if (found == bufferRegistryBuilders().constEnd() || !*found)
        return nullptr;
    return (*found)(bytes, options);
}

void BufferRegistry::registerAsyncBuilder(DocumentFormat format, AsyncBuilder builder)
{
    auto& builders = bufferRegistryAsyncBuilders();
    if (builder)
        builders.insert(int(format), std::move(builder));
    else
        builders.remove(int(format));
}

QCoro::Task<std::shared_ptr<EditableArtifact>> BufferRegistry::buildAsync(DocumentFormat format, QByteArray bytes,
                                                                          BufferOptions options)
{
    const AsyncBuilder builder = bufferRegistryAsyncBuilders().value(int(format));
    if (!builder)
        co_return build(format, bytes, options);
    std::shared_ptr<EditableArtifact> buffer = co_await builder(std::move(bytes), std::move(options));
    co_return buffer;
}
