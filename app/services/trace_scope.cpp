#include "services/trace_scope.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QTimer>

#include <array>
#include <exception>

TraceScope::ScopeRef& TraceScope::currentSlot()
{
    static thread_local ScopeRef current;
    return current;
}

QString TraceScope::mintTraceId()
{
    std::array<quint32, 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::array<unsigned char, 16> bytes {};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(bytes.data()), 16).toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
                               + hex.mid(20, 12));
}

std::optional<QString> TraceScope::currentTraceId()
{
    const auto& scope = currentSlot();
    if (!scope || scope->closed)
        return std::nullopt;
    return scope->traceId;
}

std::optional<QString> TraceScope::currentTrigger()
{
    const auto& scope = currentSlot();
    if (!scope || scope->closed)
        return std::nullopt;
    return scope->trigger;
}

QList<QPair<QByteArray, QByteArray>> TraceScope::headers()
{
    QList<QPair<QByteArray, QByteArray>> result;
    const auto traceId = currentTraceId();
    result.append({QByteArray(kTraceIdHeader), (traceId ? *traceId : mintTraceId()).toLatin1()});
    if (const auto trigger = currentTrigger())
        result.append({QByteArray(kTriggerHeader), trigger->toLatin1()});
    return result;
}

void TraceScope::closeSoon(const ScopeRef& scope)
{
    QTimer::singleShot(0, [scope] { scope->closed = true; });
}

void TracedPromiseBase::reportDroppedFailure() const noexcept
{
    if (!exception_)
        return;
    try {
        std::rethrow_exception(exception_);
    } catch (const std::exception& error) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[TraceScope] a traced task nobody awaited failed: ") + QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcDiagnostics).noquote() << QStringLiteral("[TraceScope] a traced task nobody awaited failed");
    }
}
