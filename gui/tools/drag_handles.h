#pragma once
// The drag-handle shapes of the crop frame and the geometry masks: an L at a corner,
// opening into the frame, and a rounded bar on an edge.

class QPainter;

// (sx, sy): the signs that turn the L towards the frame's inside; (1, 1) at the top
// left corner.
void DrawCornerHandle(QPainter* painter, int x, int y, int sx, int sy);
// Lying along a horizontal edge, or upright on a vertical one.
void DrawEdgeHandle(QPainter* painter, int x, int y, bool lying);
