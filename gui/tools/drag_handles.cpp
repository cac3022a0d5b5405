/*
 * Draws the two handle shapes by adding a fixed outline, kept as point offsets, to the handle's
 * position and passing the points to GUI::DrawPolygon; nothing is kept between calls.
 */
#include "gui/tools/drag_handles.h"

#include "gui/kit/kit_functions.h"

#include <QPoint>

void DrawCornerHandle(QPainter* painter, int x, int y, int sx, int sy)
{
    static const int dx[11] = {-1, 7, 9, 9, 7, 3, 3, 1, -1, -3, -3};
    static const int dy[11] = {-3, -3, -1, 1, 3, 3, 7, 9, 9, 7, -1};
    QPoint points[11];
    // With sx = -1 the end of the long arm, at +9, lands at x - 9.
    for (int i = 0; i < 11; ++i)
        points[i] = QPoint(x + sx * dx[i], y + sy * dy[i]);
    GUI::DrawPolygon(painter, points, 11);
}

void DrawEdgeHandle(QPainter* painter, int x, int y, bool lying)
{
    static const int lx[8] = {-9, -7, 7, 9, 9, 7, -7, -9};
    static const int ly[8] = {-1, -3, -3, -1, 1, 3, 3, 1};
    static const int ux[8] = {-3, -1, 1, 3, 3, 1, -1, -3};
    static const int uy[8] = {-7, -9, -9, -7, 7, 9, 9, 7};
    QPoint points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = lying ? QPoint(x + lx[i], y + ly[i]) : QPoint(x + ux[i], y + uy[i]);
    GUI::DrawPolygon(painter, points, 8);
}
