/*
 * Walks the nodes left by the last layout pass and has each visible graphic write its triangles
 * through one shared mesh builder. ReadDrawInputs walks the same nodes and records what Build
 * depends on, so a caller can compare recordings and keep an unchanged list. Anything new that
 * Build reads must be recorded there too, or a change to it could leave a stale list in use.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIRect.h"

namespace engine {

void UIRenderer::Build(const std::vector<Canvas*>& canvases, UIDrawList& out) {
    out.Clear();
    UIMeshBuilder mesh(out);
    const LayoutRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (Canvas* canvas : canvases) {
        const float scale = canvas->scale();
        for (const UINode& n : canvas->nodes()) {
            Graphic* g = n.graphic;
            if (!g || !g->IsEnabled() || g->IsDestroying() || !n.object->IsActiveInHierarchy()) continue;
            Color multiplier = g->tint();
            multiplier.a *= n.alpha;
            if (multiplier.a <= 0.001f) continue;
            LayoutRect pixels = n.rect->screenRect();
            LayoutRect clip;
            if (n.clipped) {
                clip = {n.clip.x * scale, n.clip.y * scale, n.clip.width * scale, n.clip.height * scale};
                if (!pixels.Overlaps(clip)) continue;
            }
            // A rectangle whose width and height are both zero passes the screen test; one with a
            // single zero side gets no such exemption.
            if (!pixels.Overlaps(screen) && !(pixels.width == 0 && pixels.height == 0)) continue;
            mesh.Begin(*n.rect, multiplier, n.clipped ? &clip : nullptr);
            const LayoutRect local = n.rect->localRect();
            if (Shadow* s = n.shadow) {
                Vector2 d = s->effectDistance * scale;
                const Vector2 outline[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
                // A plain shadow uses only the first offset, an outline all four diagonals. These
                // copies are written before the graphic, so they lie beneath it.
                for (int i = 0; i < (s->outline ? 4 : 1); ++i) {
                    mesh.SetEffect(outline[i], s->effectColor);
                    g->PopulateMesh(mesh, local);
                }
                mesh.SetEffect({}, std::nullopt);
            }
            g->PopulateMesh(mesh, local);
        }
    }
}

bool UIRenderer::ReadDrawInputs(const Canvas& canvas, UILayoutInputs& in) {
    // The same reads as Build, less what the layout pass already answers for (rectangles, alpha, clips).
    in.AddPointer(&canvas);
    in.AddWide(canvas.layoutCount());
    for (const UINode& n : canvas.nodes()) {
        const Graphic* g = n.graphic;
        if (!g) continue;
        // Packs three flags into one word: enabled, not being destroyed and active gives 1 | 0 | 4
        // = 5.
        in.AddWord(uint32_t{g->IsEnabled()} | uint32_t{g->IsDestroying()} << 1 |
                   uint32_t{n.object->IsActiveInHierarchy()} << 2);
        in.AddColor(g->tint());
        // Stopping here leaves the recording incomplete, so it must not be compared later.
        if (!g->AddDrawInputs(in)) return false;
        if (const Shadow* s = n.shadow) {
            in.AddColor(s->effectColor);
            in.AddVector(s->effectDistance);
            in.AddWord(s->outline);
        }
    }
    return true;
}

} // namespace engine
