// What the user interface draws in one frame: coloured, textured triangles in window pixels
// (origin top-left, y down), in back-to-front order. The UI fills it; the renderer draws it
// over the 3D view with no depth test.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiBatch {
    const Texture* texture = nullptr;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool alphaOnlyTexture = false;  // the texture's alpha masks the vertex colour (text)
};

class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // An axis-aligned quad; uv (u0, v0) at the top-left corner.
    void AddQuad(const Vector2& topLeft, const Vector2& size, const Color& color,
                 const Texture* texture = nullptr, Vector4 uv = {0, 0, 1, 1}, bool alphaOnly = false) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back({topLeft, {uv.x, uv.y}, color});
        vertices.push_back({{topLeft.x + size.x, topLeft.y}, {uv.z, uv.y}, color});
        vertices.push_back({topLeft + size, {uv.z, uv.w}, color});
        vertices.push_back({{topLeft.x, topLeft.y + size.y}, {uv.x, uv.w}, color});
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        AddIndices(quad, 6, texture, alphaOnly);
    }
    // Triangles sharing one texture (radial fills, rotated images).
    void AddTriangles(const std::vector<UiVertex>& verts, const Texture* texture = nullptr,
                      bool alphaOnly = false) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), verts.begin(), verts.end());
        std::vector<uint32_t> idx(verts.size());
        for (uint32_t i = 0; i < idx.size(); ++i) idx[i] = base + i;
        AddIndices(idx.data(), idx.size(), texture, alphaOnly);
    }

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

private:
    void AddIndices(const uint32_t* idx, size_t n, const Texture* texture, bool alphaOnly) {
        if (batches.empty() || batches.back().texture != texture ||
            batches.back().alphaOnlyTexture != alphaOnly)
            batches.push_back({texture, static_cast<uint32_t>(indices.size()), 0, alphaOnly});
        indices.insert(indices.end(), idx, idx + n);
        batches.back().indexCount += static_cast<uint32_t>(n);
    }
};

}  // namespace engine
