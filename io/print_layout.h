#pragma once
// Where a printed picture goes on the page: scaled to fit the painter's viewport
// with its aspect kept, anchored at the top-left corner with a margin of 15 device
// units, 30 units smaller than the fitting size in each direction.

#include <QRect>
#include <QSize>

// Landscape exactly when the picture is wider than high.
inline bool printLandscape(int width, int height) { return height < width; }

inline QRect printTargetRect(const QRect& viewport, int width, int height)
{
    const QSize fitted = QSize(width, height).scaled(viewport.size(), Qt::KeepAspectRatio);
    return QRect(viewport.left() + 15, viewport.top() + 15, fitted.width() - 30, fitted.height() - 30);
}
