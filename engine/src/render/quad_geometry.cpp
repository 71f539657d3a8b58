#include "render/quad_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {
namespace {

// SDL rounds a copy's destination, and a turned copy's bounds, to whole
// pixels; a quad this far outside the output cannot reach into it.
constexpr float kOutsideMarginPixels = 4;

// Tiles of at most this many pixels a side stay far from the overflow.
constexpr float kTilePixels = 128;
constexpr int kMaxTilesPerSide = 64;

struct Vec {
    float x, y;
};

Vec operator-(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
float length(Vec a) { return std::sqrt(dot(a, a)); }

SDL_FPoint lerp(const SDL_FPoint corners[4], float s, float t) {
    // Corners of an affine image of a rectangle: bl + s*(br-bl) + t*(tl-bl).
    Vec across = corners[1] - corners[0];
    Vec up = corners[2] - corners[0];
    return {corners[0].x + s * across.x + t * up.x, corners[0].y + s * across.y + t * up.y};
}

struct Range {
    float from = 0, to = 1;
};

// The part of the quad's (s, t) square whose image can touch the output.
bool visibleRange(const PixelQuad& quad, int width, int height, Range& s, Range& t) {
    Vec across = quad.corners[1] - quad.corners[0];
    Vec up = quad.corners[2] - quad.corners[0];
    float det = cross(across, up);
    if (det == 0 || !std::isfinite(det)) return false;
    const SDL_FPoint screen[4] = {{0, 0}, {float(width), 0}, {0, float(height)}, {float(width), float(height)}};
    float sMin = INFINITY, sMax = -INFINITY, tMin = INFINITY, tMax = -INFINITY;
    for (const SDL_FPoint& p : screen) {
        Vec d = p - quad.corners[0];
        float ps = cross(d, up) / det;
        float pt = cross(across, d) / det;
        sMin = std::min(sMin, ps), sMax = std::max(sMax, ps);
        tMin = std::min(tMin, pt), tMax = std::max(tMax, pt);
    }
    s = {std::max(0.0f, sMin), std::min(1.0f, sMax)};
    t = {std::max(0.0f, tMin), std::min(1.0f, tMax)};
    return s.from < s.to && t.from < t.to;
}

int tilesFor(float pixels) {
    return std::clamp(static_cast<int>(std::ceil(pixels / kTilePixels)), 1, kMaxTilesPerSide);
}

// Neither turned nor mirrored: SDL draws the two triangles of such a quad as
// one copy (so its rasteriser never sees them), rounding each copy's left
// edge and width on their own; tiles side by side would leave a column of
// nothing wherever those roundings part.
bool isUnturnedRectangle(const PixelQuad& quad) {
    Vec across = quad.corners[1] - quad.corners[0];
    Vec up = quad.corners[2] - quad.corners[0];
    return across.x > 0 && up.y < 0 && std::fabs(across.y) < 1e-3f && std::fabs(up.x) < 1e-3f;
}

// Whether the box around four points lies wholly outside a `width` x
// `height` output, `margin` pixels beyond its edges.
bool boxOutside(const SDL_FPoint (&points)[4], int width, int height, float margin) {
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const SDL_FPoint& p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return maxX < -margin || maxY < -margin || minX > float(width) + margin || minY > float(height) + margin;
}

bool tileOutside(const SDL_Vertex* v[4], int width, int height) {
    const SDL_FPoint corners[4] = {v[0]->position, v[1]->position, v[2]->position, v[3]->position};
    return boxOutside(corners, width, height, 0);
}

}  // namespace

bool isFlat(const PixelQuad& quad) {
    float area = std::fabs(cross(quad.corners[1] - quad.corners[0], quad.corners[2] - quad.corners[0]));
    return !(area >= 1e-3f);
}

bool isOutside(const PixelQuad& quad, int width, int height) {
    return boxOutside(quad.corners, width, height, kOutsideMarginPixels);
}

std::optional<RectangleOnScreen> asRectangle(const PixelQuad& quad) {
    Vec across = quad.corners[1] - quad.corners[0];
    Vec up = quad.corners[2] - quad.corners[0];
    float w = length(across), h = length(up);
    if (!(w > 0 && h > 0)) return std::nullopt;
    if (std::fabs(dot(across, up)) > 1e-4f * w * h) return std::nullopt;
    // On screen (y down) an upright picture has its top above: across x up < 0.
    bool mirrored = cross(across, up) > 0;
    Vec rightward = mirrored ? Vec{-across.x, -across.y} : across;
    double angle = std::atan2(rightward.y, rightward.x) * 180.0 / M_PI;
    double nearestQuarter = std::round(angle / 90.0) * 90.0;
    if (std::fabs(angle - nearestQuarter) < 1e-3) angle = nearestQuarter;
    if (angle < 0) angle += 360;
    if (angle >= 360) angle -= 360;
    float cx = (quad.corners[0].x + quad.corners[3].x) / 2;
    float cy = (quad.corners[0].y + quad.corners[3].y) / 2;
    // Turned a quarter, the picture's width runs along the screen's y.
    return RectangleOnScreen{{cx - w / 2, cy - h / 2, w, h}, angle, mirrored};
}

int drawTiled(SDL_Renderer* renderer, SDL_Texture* texture, const PixelQuad& quad, const SDL_FPoint uv[4],
              SDL_Color color, int outputWidth, int outputHeight) {
    Range s, t;
    if (!visibleRange(quad, outputWidth, outputHeight, s, t)) return 0;
    float across = length(quad.corners[1] - quad.corners[0]) * (s.to - s.from);
    float up = length(quad.corners[2] - quad.corners[0]) * (t.to - t.from);
    bool oneTile = isUnturnedRectangle(quad);
    int columns = oneTile ? 1 : tilesFor(across), rows = oneTile ? 1 : tilesFor(up);

    std::vector<SDL_Vertex> vertices;
    vertices.reserve(static_cast<size_t>(columns + 1) * (rows + 1));
    for (int row = 0; row <= rows; ++row) {
        float tv = t.from + (t.to - t.from) * row / rows;
        for (int column = 0; column <= columns; ++column) {
            float sv = s.from + (s.to - s.from) * column / columns;
            vertices.push_back({lerp(quad.corners, sv, tv), color, lerp(uv, sv, tv)});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<size_t>(columns) * rows * 6);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            int bl = row * (columns + 1) + column, br = bl + 1, tl = bl + columns + 1, tr = tl + 1;
            const SDL_Vertex* tile[4] = {&vertices[bl], &vertices[br], &vertices[tl], &vertices[tr]};
            if (tileOutside(tile, outputWidth, outputHeight)) continue;
            indices.insert(indices.end(), {bl, br, tl, tl, br, tr});
        }
    }
    if (indices.empty()) return 0;
    return SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                              static_cast<int>(indices.size()));
}

}  // namespace engine::render
