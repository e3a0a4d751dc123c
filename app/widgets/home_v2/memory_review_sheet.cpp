#include "widgets/home_v2/memory_review_sheet.h"

MemoryReviewSheet::MemoryReviewSheet(MemoryReviewRequest request, QWidget* parent)
    : QWidget(parent), request_(std::move(request))
{
}

MemoryReviewSheet::~MemoryReviewSheet() = default;

QString MemoryReviewSheet::sourceLine(const std::optional<QString>&)
{
    return {};
}

std::optional<QString> MemoryReviewSheet::editedText() const
{
    return std::nullopt;
}

void MemoryReviewSheet::toggleEditing() { }

QCoro::Task<> MemoryReviewSheet::save()
{
    co_return;
}

QCoro::Task<> MemoryReviewSheet::discard()
{
    co_return;
}

void MemoryReviewSheet::refresh() { }

QCoro::Task<std::optional<MemoryReviewResult>> showMemoryReviewSheet(QWidget*, MemoryReviewRequest)
{
    co_return std::nullopt;
}
