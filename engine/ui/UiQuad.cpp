/*
 * Cuts the quads from index `first` on to a rectangle, in place. Those with nothing inside are
 * dropped, the rest move down in their old order, and earlier quads stay untouched.
 */
#include "engine/ui/UiQuad.h"

namespace engine::ui {

void ClipQuads(std::vector<UiQuad>& quads, std::size_t first, float x0, float y0, float x1, float y1) {
    // `kept` never passes `i`, so writing there cannot overwrite a quad still to be read.
    std::size_t kept = first;
    for (std::size_t i = first; i < quads.size(); ++i) {
        UiQuad q = quads[i];
        if (q.polygon) {
            float minX = q.corners[0].x, maxX = minX, minY = q.corners[0].y, maxY = minY;
            for (const Vector2& c : q.corners) {
                minX = std::min(minX, c.x);
                maxX = std::max(maxX, c.x);
                minY = std::min(minY, c.y);
                maxY = std::max(maxY, c.y);
            }
            // Polygons are tested by their bounding box only and kept whole, so one across the
            // edge still sticks out.
            if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) continue;
            quads[kept++] = q;
            continue;
        }
        const float cx0 = std::max(q.x0, x0), cx1 = std::min(q.x1, x1);
        const float cy0 = std::max(q.y0, y0), cy1 = std::min(q.y1, y1);
        if (cx1 <= cx0 || cy1 <= cy0) continue;
        const float w = q.x1 - q.x0, h = q.y1 - q.y0;
        if (w > 0 && h > 0) {
            const float du = q.u1 - q.u0, dv = q.v1 - q.v0;
            // Texture coordinates shrink in proportion: x 0..100 with u 0..1, cut at 25, starts at
            // u 0.25.
            const float nu0 = q.u0 + du * (cx0 - q.x0) / w, nu1 = q.u0 + du * (cx1 - q.x0) / w;
            // v0 belongs to the top edge.
            const float nv0 = q.v0 + dv * (q.y1 - cy1) / h, nv1 = q.v0 + dv * (q.y1 - cy0) / h;
            q.u0 = nu0;
            q.u1 = nu1;
            q.v0 = nv0;
            q.v1 = nv1;
        }
        q.x0 = cx0;
        q.x1 = cx1;
        q.y0 = cy0;
        q.y1 = cy1;
        quads[kept++] = q;
    }
    quads.resize(kept);
}

}  // namespace engine::ui
