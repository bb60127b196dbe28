/*
 * Integer point, size and rectangle values in the framework's form, with y growing downwards. A
 * CRect keeps its four edges as given, and only NormalizeRect reorders them.
 */
#pragma once

// The framework's point, size and rectangle values (integer, y growing downwards).
#include <algorithm>

#include "WinTypes.h"

struct CPoint {
    LONG x = 0, y = 0;
    CPoint() = default;
    CPoint(LONG x_, LONG y_) : x(x_), y(y_) {}
    void Offset(LONG dx, LONG dy) { x += dx, y += dy; }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
};

struct CSize {
    LONG cx = 0, cy = 0;
    CSize() = default;
    CSize(LONG cx_, LONG cy_) : cx(cx_), cy(cy_) {}
    bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const CSize& o) const { return !(*this == o); }
};

// Edges are half-open: left and top lie inside, right and bottom do not, so CRect(0,0,10,5) is 10
// wide and PtInRect((10,0)) is false.
struct CRect {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
    // Topleft (2,3) with size (4,5) gives right 6 and bottom 8.
    CRect(const CPoint& topLeft, const CSize& size)
        : left(topLeft.x),
          top(topLeft.y),
          right(topLeft.x + size.cx),
          bottom(topLeft.y + size.cy) {}
    CRect(const CPoint& topLeft, const CPoint& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division truncates toward zero: CRect(0,0,5,5) centres at (2,2).
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // A rectangle with left > right or top > bottom counts as empty until it is normalized.
    bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // Differs from IsRectEmpty: CRect(5,5,5,5) is empty but not null.
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l, top = t, right = r, bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(LONG dx, LONG dy) { left += dx, right += dx, top += dy, bottom += dy; }
    // Each side moves outward by the amount, so (0,0,10,10) inflated by (2,1) becomes
    // (-2,-1,12,11); negative amounts shrink it.
    void InflateRect(LONG dx, LONG dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    /// The overlap of a and b; empty (all zero) when they do not overlap, as the framework gives.
    BOOL IntersectRect(const CRect& a, const CRect& b) {
        // For a = (0,0,10,10) and b = (5,5,20,20) this gives (5,5,10,10); rectangles that only
        // touch at an edge give zero width and count as no overlap.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    BOOL UnionRect(const CRect& a, const CRect& b) {
        // An empty input is ignored, so the union of an empty rectangle with b is b.
        if (a.IsRectEmpty()) {
            *this = b;
        } else if (b.IsRectEmpty()) {
            *this = a;
        } else {
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        }
        // Reached with an empty result only when both inputs were empty.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }
    // Exact edge comparison, so two empty rectangles at different places are unequal.
    BOOL EqualRect(const CRect& o) const { return *this == o; }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};
