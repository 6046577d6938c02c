/*
 * Dresses a shirt by adding boxes as extra mesh parts to the chest and spine meshes, coloured
 * through extra material slots. For each mesh Apply puts the pattern colour in slot 2 and adds the
 * bands of the chosen pattern; the chest may also get a collar in slot 3. The number of materials
 * doubles as the mark of a finished mesh, so calling Apply again adds no second set of bands.
 */
#include "game/skins/KitPattern.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"

#include <span>
#include <string_view>

namespace Vantoro {

namespace {
using engine::MeshPart;
using engine::PrimitiveShape;
using engine::Vector3;

// A band over a shirt box, in the box's unit space: a touch proud of the cloth so it shows.
MeshPart Band(Vector3 position, Vector3 scale, int slot,
              engine::Quaternion rotation = engine::Quaternion::identity()) {
    MeshPart p;
    p.shape = PrimitiveShape::Box;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    p.slot = slot;
    return p;
}

engine::MeshRenderer* MeshOf(engine::Transform& root, const char* name) {
    engine::Transform* t = root.Find(name);
    if (!t) {
        // Bones nest: look deeper.
        for (engine::MeshRenderer* r : root.sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->sceneObject().name() == name) return r;
        return nullptr;
    }
    return t->sceneObject().GetComponent<engine::MeshRenderer>();
}
} // namespace

void KitPattern::OnCreate() {
    Apply();
}

void KitPattern::Apply() {
    for (const char* name : {"Chest Mesh", "Spine Mesh"}) {
        engine::MeshRenderer* r = MeshOf(transform(), name);
        // Slot 2 is added even for Pattern::None, so each finished mesh has at least three
        // materials.
        if (!r || r->materials.size() > 2) continue; // already patterned
        const bool chest = std::string_view(name) == "Chest Mesh";
        // Fixes the count at two so that the next push_back lands on index 2, the number the bands
        // refer to, even if the mesh came with a single material.
        r->materials.resize(2);
        engine::Material m;
        m.color = patternColor;
        r->materials.push_back(m); // slot 2
        // A depth of 1.06 reaches 0.53 from the middle, 0.03 past the unit box at front and back,
        // so one band shows on both sides.
        const float d = 1.06f;
        switch (pattern) {
        case Pattern::Stripes:
            // Each stripe is 0.14 wide: the one at 0.32 covers 0.25 to 0.39 and stays inside the
            // box's edge at 0.5.
            for (float x : {-0.32f, 0.0f, 0.32f})
                r->parts.push_back(Band({x, 0, 0}, {0.14f, 1.005f, d}, 2));
            break;
        case Pattern::Hoops: {
            // Two bands round the chest, one round the waist.
            const float chestHoops[] = {-0.2f, 0.3f};
            const float waistHoops[] = {0.0f};
            // A span only points at its elements, so both arrays are named locals that outlive the
            // loop.
            const std::span<const float> hoops =
                chest ? std::span<const float>(chestHoops) : std::span<const float>(waistHoops);
            for (float y : hoops)
                r->parts.push_back(Band({0, y, 0}, {1.04f, 0.22f, d}, 2));
            break;
        }
        case Pattern::Sash:
            // Tilted by 35 degrees, a length of 1.5 still spans about 1.23 in height, so the sash
            // runs past the top and bottom of the box.
            r->parts.push_back(Band({0, 0, 0}, {0.22f, 1.5f, d}, 2, engine::Quaternion::Euler(0, 0, 35.0f)));
            break;
        case Pattern::Halves:
            // Covers -0.505 to 0.005, from just outside one side to just past the middle.
            r->parts.push_back(Band({-0.25f, 0, 0}, {0.51f, 1.005f, d}, 2));
            break;
        case Pattern::None:
            break;
        }
        // Independent of the pattern, so a plain shirt can have a collar too. It must follow the
        // slot 2 material to land on index 3.
        if (collar && chest) {
            engine::Material c;
            c.color = collarColor;
            r->materials.push_back(c); // slot 3
            r->parts.push_back(Band({0, 0.47f, 0.1f}, {0.5f, 0.1f, 0.9f}, 3));
        }
    }
    // Outside the loop and its check, so the sleeves are coloured on each call; setting the same
    // colour again changes nothing.
    if (colorSleeves)
        for (const char* name : {"LeftUpperArm Mesh", "RightUpperArm Mesh"})
            if (engine::MeshRenderer* r = MeshOf(transform(), name)) r->material().color = sleeveColor;
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::KitPattern::Pattern);

ENGINE_REFLECT(Vantoro::KitPattern) {
    using Vantoro::KitPattern;
    type.Field("pattern", &KitPattern::pattern);
    type.Field("patternColor", &KitPattern::patternColor);
    type.Field("colorSleeves", &KitPattern::colorSleeves);
    type.Field("sleeveColor", &KitPattern::sleeveColor);
    type.Field("collar", &KitPattern::collar);
    type.Field("collarColor", &KitPattern::collarColor);
}
