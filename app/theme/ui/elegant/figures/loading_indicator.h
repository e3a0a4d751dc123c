// The spinners of paged lists: a 32 by 32 ring, stroke 3, in a neutral grey on a faint track, the same
// in both themes; and the last row a paged list shows while its next page loads.
#pragma once

#include "theme/circular_loader.h"
#include "theme/orlo_tokens.h"

#include <QMargins>

class LoadingIndicator : public CircularLoader {
    Q_OBJECT
public:
    explicit LoadingIndicator(int size = 32, qreal strokeWidth = 3, QWidget* parent = nullptr);

    static CircularLoaderParams paramsFor(int size, qreal strokeWidth);
};

class PaginationLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit PaginationLoadingIndicator(QMargins padding = QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg), QWidget* parent = nullptr);

    LoadingIndicator* indicator() const { return indicator_; }

private:
    LoadingIndicator* indicator_;
};
