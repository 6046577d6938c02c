/*
 * Holds the table of named sprites, each with a size, nine-slice borders and a function that draws
 * it. Make wraps an entry's function in a Sprite, so nothing is drawn until the pixels are needed.
 * The drawing functions describe a shape as a distance, negative inside and positive outside:
 * std::min joins shapes, std::max keeps what they share, a minus sign turns one inside out to cut
 * a hole, and subtracting a number grows it. Coordinates are pixels with y running down, and later
 * fills cover earlier ones.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/SpritePainter.h"

#include <cmath>
#include <functional>

namespace engine {

namespace {
using SP = SpritePainter;
using V = Vector2;

// Text that does not parse as a colour gives white.
Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color::white());
}

// One row of the table. Sprites keep a pointer to their row until they are painted, so rows must
// not move or change.
struct Entry {
    const char* name;
    int width, height;
    Vector4 border; // left, bottom, right, top
    std::function<void(SP&)> paint;
};

// Shapes meant to be tinted are white (with gentle shading where it helps); icons carry their colours.
const std::vector<Entry>& Entries() {
    // Built on the first call and constant from then on, so painters on several threads can read
    // it without a lock.
    static const std::vector<Entry> entries = {
        {"ui/white", 4, 4, {}, [](SP& p) { p.Fill([](V) { return -1.0f; }, Color::white()); }},
        {"ui/rounded",
         96,
         96,
         {32, 32, 32, 32},
         [](SP& p) {
             // The half sizes of 48 reach the edges, and the corner radius equals the border of
             // 32, so nine-slicing stretches only the middle 32 pixels and leaves the round
             // corners alone.
             p.Fill([](V q) { return SP::Box(q, {48, 48}, {48, 48}, 32); }, Color::white());
         }},
        {"ui/rounded_outline",
         96,
         96,
         {32, 32, 32, 32},
         [](SP& p) {
             p.Fill(
                 [](V q) {
                     // The box minus a smaller one leaves a band of 48 - 41 = 7 pixels. The inner
                     // radius is 7 less too (25), which keeps the band equally wide round the
                     // corners.
                     return std::max(SP::Box(q, {48, 48}, {48, 48}, 32), -SP::Box(q, {48, 48}, {41, 41}, 25));
                 },
                 Color::white());
         }},
        {"ui/pill",
         128,
         128,
         {64, 64, 64, 64},
         [](SP& p) {
             // The borders of 64 + 64 take up the whole width of 128, so each end keeps its half
             // circle when the sprite is stretched.
             p.Fill([](V q) { return SP::Circle(q, {64, 64}, 64); }, Color::white());
         }},
        {"ui/button",
         128,
         128,
         {40, 52, 40, 40},
         [](SP& p) {
             // A face over a darker lip, lit from above: reads as a pressable slab once tinted.
             p.Fill([](V q) { return SP::Box(q, {64, 64}, {64, 64}, 36); }, Color(0.62f, 0.62f, 0.62f));
             // The face covers y 0 to 114 and leaves the lowest 14 pixels to the darker lip. The
             // lip and the face's corner of 36 make 50, which fits in the bottom border of 52.
             auto face = [](V q) { return SP::Box(q, {64, 57}, {64, 57}, 36); };
             p.Fill(face, SP::Vertical(Color::white(), Color(0.86f, 0.86f, 0.86f), 8, 110));
             p.Fill(
                 [&](V q) {
                     // A light rim: the inner box starts 4 pixels in at the left, right and top,
                     // but ends at y 116, below the face's 114, so the bottom edge gets none.
                     return std::max(face(q), -SP::Box(q, {64, 60}, {60, 56}, 32));
                 },
                 Color(1, 1, 1, 0.35f));
         }},
        {"ui/shadow",
         128,
         128,
         {48, 48, 48, 48},
         [](SP& p) {
             // The box covers 24 to 104, which leaves 24 pixels on each side for the blur to fade
             // in. Margin and corner radius add up to the border of 48.
             p.Blur([](V q) { return SP::Box(q, {64, 64}, {40, 40}, 24); }, Color(0, 0, 0, 0.55f), 24);
         }},
        {"ui/glow",
         256,
         256,
         {},
         [](SP& p) {
             // A constant -1 is inside everywhere, so the fill covers the whole sprite and the
             // colour function alone gives the picture.
             p.Fill([](V) { return -1.0f; },
                    [](V q) {
                        // Squaring makes the glow fall off softly: 64 pixels from the centre t is
                        // 0.5 and alpha 0.25. Past 128, as in the corners, the clamp keeps it at
                        // 0.
                        float t = Mathf::Clamp01(1.0f - (q - V(128, 128)).Magnitude() / 128.0f);
                        return Color(1, 1, 1, t * t);
                    });
         }},
        {"ui/gradient",
         8,
         128,
         {},
         [](SP& p) {
             // Opaque at the top and clear at the bottom, with alpha 0.5 halfway down at y 64.
             p.Fill([](V) { return -1.0f; },
                    [](V q) { return Color(1, 1, 1, 1.0f - Mathf::SmoothStep(0, 1, q.y / 128.0f)); });
         }},
        {"ui/circle",
         128,
         128,
         {},
         [](SP& p) {
             // A radius of 63 rather than 64 leaves a pixel of room for the edge.
             p.Fill([](V q) { return SP::Circle(q, {64, 64}, 63); }, Color::white());
         }},
        {"ui/ring",
         128,
         128,
         {},
         [](SP& p) {
             p.Fill([](V q) { return SP::Ring(q, {64, 64}, 56, 7); }, Color::white());
         }},
        {"ui/star",
         128,
         128,
         {},
         [](SP& p) {
             // Subtracting 5 grows the star by that much and rounds its points. The centre is at
             // 70, below the middle, because a star standing on two points reaches farther up than
             // down.
             auto star = [](V q) { return SP::Star(q, {64, 70}, 54, 24, 5) - 5; };
             p.Fill(star, SP::Vertical(Color::white(), Color(0.84f, 0.84f, 0.84f), 10, 120));
         }},
        {"ui/check",
         128,
         128,
         {},
         [](SP& p) {
             p.Fill(
                 [](V q) {
                     // Both strokes use the point {54, 92}, so they join without a gap at the
                     // bend.
                     return std::min(SP::Segment(q, {28, 66}, {54, 92}, 11),
                                     SP::Segment(q, {54, 92}, {102, 36}, 11));
                 },
                 Color::white());
         }},
        {"ui/close",
         128,
         128,
         {},
         [](SP& p) {
             p.Fill(
                 [](V q) {
                     return std::min(SP::Segment(q, {34, 34}, {94, 94}, 11),
                                     SP::Segment(q, {94, 34}, {34, 94}, 11));
                 },
                 Color::white());
         }},
        {"ui/lock",
         128,
         128,
         {},
         [](SP& p) {
             auto body = [](V q) { return SP::Box(q, {64, 84}, {40, 32}, 10); };
             auto shackle = [](V q) {
                 // With y running down, the sweep from 180 by 180 passes over the top. It ends at
                 // x 40 and 88, where the legs take over.
                 float arc = SP::Arc(q, {64, 48}, 24, 8, 180, 180);
                 // The legs go down to y 60, past the body's top edge at 52, so no gap shows
                 // between them.
                 float legs =
                     std::min(SP::Segment(q, {40, 48}, {40, 60}, 8), SP::Segment(q, {88, 48}, {88, 60}, 8));
                 return std::min(arc, legs);
             };
             p.Fill([&](V q) { return std::min(body(q), shackle(q)); }, Color::white());
             // The keyhole is taken out of the shape instead of being painted, since a painted
             // colour would be tinted along with the rest.
             p.Cut([](V q) {
                 return std::min(SP::Circle(q, {64, 78}, 8), SP::Box(q, {64, 92}, {3.5f, 10}, 3));
             });
         }},
        {"ui/play",
         128,
         128,
         {},
         [](SP& p) {
             // Growing the triangle by 8 rounds its corners, so the listed points lie inside the
             // visible shape.
             p.Fill([](V q) { return SP::Polygon(q, {{42, 30}, {102, 64}, {42, 98}}) - 8; }, Color::white());
         }},
        {"ui/hand",
         128,
         128,
         {},
         [](SP& p) {
             // A hand pointing up, fingertip at the top centre-left: the touch of the tutorial hints.
             auto hand = [](V q) {
                 // The parts overlap and are joined into one distance, so the dark outline runs
                 // round the whole hand and not round each finger.
                 float finger = SP::Segment(q, {54, 16}, {54, 74}, 11);
                 float knuckles =
                     std::min(SP::Segment(q, {75, 58}, {75, 76}, 10), SP::Segment(q, {95, 64}, {95, 80}, 9));
                 float palm = SP::Box(q, {70, 92}, {30, 24}, 14);
                 float thumb = SP::Segment(q, {44, 96}, {28, 74}, 10);
                 return std::min(std::min(finger, knuckles), std::min(palm, thumb));
             };
             // The outline is the same hand grown by 5. It must be filled first, so the white hand
             // leaves only its edge in view.
             p.Fill([&](V q) { return hand(q) - 5; }, Hex("#1b2130"));
             p.Fill(hand, Color::white());
         }},
        {"ui/arrow",
         128,
         128,
         {},
         [](SP& p) {
             // Pointing down; rotate the widget for other directions.
             p.Fill(
                 [](V q) {
                     // The shaft ends at y 80 and the head begins at 72, so the two overlap.
                     return std::min(SP::Segment(q, {64, 14}, {64, 80}, 11),
                                     SP::Polygon(q, {{30, 72}, {98, 72}, {64, 116}}) - 3);
                 },
                 Color::white());
         }},
        {"ui/retry",
         128,
         128,
         {},
         [](SP& p) {
             // Clockwise on screen from the upper right, round to the top, head pointing on.
             const float start = -45, sweep = 300, r = 38;
             // -45 + 300 = 255 degrees, which puts the tip a little to the left of the top, near
             // (54, 27).
             float end = (start + sweep) * Mathf::Deg2Rad;
             V tip{64 + std::cos(end) * r, 64 + std::sin(end) * r};
             // The derivative of (cos, sin) for a growing angle: the way the arc is heading at its
             // end, here to the right and slightly up.
             V tangent{-std::sin(end), std::cos(end)};
             V out{std::cos(end), std::sin(end)};
             // The head's base is 40 pixels wide, laid across the arc along the radius, and its
             // point lies 24 pixels ahead along the tangent.
             V a = tip + out * 20, b = tip - out * 20, c = tip + tangent * 24;
             p.Fill(
                 [=](V q) {
                     return std::min(SP::Arc(q, {64, 64}, r, 10, start, sweep),
                                     SP::Polygon(q, {a, c, b}) - 2);
                 },
                 Color::white());
         }},
        {"ui/pause",
         128,
         128,
         {},
         [](SP& p) {
             p.Fill(
                 [](V q) {
                     // The bars cover x 30 to 58 and 70 to 98, which leaves a gap of 12 about the
                     // centre.
                     return std::min(SP::Box(q, {44, 64}, {14, 40}, 6), SP::Box(q, {84, 64}, {14, 40}, 6));
                 },
                 Color::white());
         }},
        {"ui/gear",
         128,
         128,
         {},
         [](SP& p) {
             // Eight teeth round a wheel with a hole: the settings sign.
             p.Fill(
                 [](V q) {
                     float d = SP::Circle(q, {64, 64}, 38);
                     for (int i = 0; i < 8; ++i) {
                         // Eight steps of 45 degrees make the full turn.
                         float a = i * 45.0f * Mathf::Deg2Rad;
                         V dir{std::cos(a), std::sin(a)};
                         // Each tooth starts 36 from the centre, inside the wheel's radius of 38,
                         // so it is joined to the wheel.
                         d = std::min(d, SP::Segment(q, V(64, 64) + dir * 36, V(64, 64) + dir * 50, 9));
                     }
                     // The hole is cut after the teeth are joined on, so that it goes through the
                     // finished shape.
                     return std::max(d, -SP::Circle(q, {64, 64}, 16));
                 },
                 Color::white());
         }},
        {"ui/coin",
         256,
         256,
         {},
         [](SP& p) {
             // Painted from the bottom up: shadow, rim, face, ring, star and shine. The face's
             // radius of 102 on the rim's 118 leaves 16 pixels of rim.
             V c{128, 128};
             // Moved 6 down, the shadow reaches 128 + 6 + 112 = 246, which leaves 10 pixels below
             // it for the blur.
             p.Blur([&](V q) { return SP::Circle(q, c + V(0, 6), 112); }, Color(0, 0, 0, 0.28f), 10);
             p.Fill([&](V q) { return SP::Circle(q, c, 118); },
                    SP::Vertical(Hex("#e9a91b"), Hex("#9a5f06"), 10, 246));
             p.Fill([&](V q) { return SP::Circle(q, c, 102); },
                    SP::Radial(Hex("#ffe77a"), Hex("#f2b01e"), {104, 96}, 140));
             p.Fill([&](V q) { return SP::Ring(q, c, 88, 3.5f); }, Hex("#d99513"));
             // The same star in a darker colour, moved by (3, 6) and filled first, becomes the
             // shadow of the star above it.
             p.Fill([&](V q) { return SP::Star(q, c + V(3, 6), 58, 25, 5) - 3; },
                    Color(0.72f, 0.45f, 0.03f, 0.75f));
             p.Fill([&](V q) { return SP::Star(q, c, 58, 25, 5) - 3; },
                    SP::Vertical(Hex("#fff6b8"), Hex("#f0b429"), 70, 190));
             // Soft shine on the upper left of the face.
             p.Fill(
                 [&](V q) {
                     // The shine's circle alone would reach about 3 pixels past the face, so the
                     // part the two circles share is used, which keeps it off the rim.
                     return std::max(SP::Circle(q, c, 102), SP::Circle(q, {96, 88}, 54));
                 },
                 SP::Radial(Color(1, 1, 1, 0.32f), Color(1, 1, 1, 0), {90, 80}, 56));
             // A light line along the top of the rim, from 200 to 310 degrees; its radius of 111
             // lies between the face's 102 and the rim's 118.
             p.Fill([&](V q) { return SP::Arc(q, c, 111, 3, 200, 110); }, Color(1, 0.95f, 0.7f, 0.7f));
         }},
        {"ui/gem",
         256,
         256,
         {},
         [](SP& p) {
             // The facets below reuse these corners and together cover the outline, so moving a
             // corner means changing it in the facets too.
             const std::vector<V> outline{{86, 54}, {170, 54}, {222, 104}, {128, 226}, {34, 104}};
             // Subtracting from the sample point moves the shape the other way: q - V(0, 8) draws
             // it 8 pixels lower.
             p.Blur([&](V q) { return SP::Polygon(q - V(0, 8), outline); }, Color(0, 0, 0, 0.25f), 12);
             p.Fill([&](V q) { return SP::Polygon(q, outline) - 3; }, Hex("#0f4f94"));
             p.Fill([&](V q) { return SP::Polygon(q, outline); }, Hex("#3fb6ec"));
             struct Facet {
                 std::vector<V> pts;
                 Color color;
             };
             const std::vector<Facet> facets = {
                 {{{86, 54}, {170, 54}, {190, 104}, {66, 104}}, Hex("#a6f3ff")},
                 {{{86, 54}, {66, 104}, {34, 104}}, Hex("#5fd6f7")},
                 {{{170, 54}, {222, 104}, {190, 104}}, Hex("#2a9fdc")},
                 {{{34, 104}, {66, 104}, {128, 226}}, Hex("#3aaae8")},
                 {{{66, 104}, {190, 104}, {128, 226}}, Hex("#56c8f3")},
                 {{{190, 104}, {222, 104}, {128, 226}}, Hex("#1c6fc0")},
             };
             // Adding 0.6 shrinks each facet a little, so the base colour filled before shows as
             // thin lines between them.
             for (const auto& f : facets)
                 p.Fill([&](V q) { return SP::Polygon(q, f.pts) + 0.6f; }, f.color);
             p.Fill(
                 [](V q) {
                     return SP::Polygon(q, {{92, 60}, {128, 60}, {100, 98}, {74, 98}});
                 },
                 Color(1, 1, 1, 0.45f));
             p.Fill([](V q) { return SP::Star(q, {104, 74}, 16, 3.5f, 4); }, Color(1, 1, 1, 0.95f));
         }},
        {"ui/trophy",
         256,
         256,
         {},
         [](SP& p) {
             // The shading depends on the position in the sprite and not on the part, so it runs
             // on unbroken through handles, stem and bowl. It goes mostly from left to right: the
             // point (135, 140) gives 0.5 * 0.8 + 0.5 * 0.2 = 0.5.
             auto gold = [](V q) {
                 Color light = Hex("#ffe58a"), dark = Hex("#d89a17");
                 float t =
                     Mathf::Clamp01((q.x - 60) / 150.0f) * 0.8f + Mathf::Clamp01((q.y - 40) / 200.0f) * 0.2f;
                 return Color::Lerp(light, dark, t);
             };
             // A circle cut flat: 44 - q.y is positive above y 44, so std::max leaves everything
             // above that line out.
             auto bowl = [](V q) { return std::max(SP::Circle(q, {128, 68}, 78), 44 - q.y); };
             auto handles = [](V q) {
                 return std::min(SP::Ring(q, {62, 92}, 30, 9), SP::Ring(q, {194, 92}, 30, 9));
             };
             auto stem = [](V q) {
                 return std::min({SP::Polygon(q, {{112, 140}, {144, 140}, {136, 192}, {120, 192}}),
                                  SP::Box(q, {128, 190}, {28, 8}, 6)});
             };
             auto base = [](V q) {
                 return std::min(SP::Box(q, {128, 214}, {54, 16}, 8), SP::Box(q, {128, 232}, {66, 8}, 5));
             };
             // All parts as one distance, for the shadow and the outline. Outlining them one by
             // one would draw lines where they meet.
             auto whole = [&](V q) {
                 return std::min({bowl(q), handles(q), stem(q), base(q), SP::Box(q, {128, 44}, {82, 9}, 6)});
             };
             p.Blur([&](V q) { return whole(q - V(0, 6)); }, Color(0, 0, 0, 0.25f), 10);
             p.Fill([&](V q) { return whole(q) - 3; }, Hex("#9b6200"));
             p.Fill(handles, gold);
             p.Fill(stem, gold);
             p.Fill(base, SP::Vertical(Hex("#e5a92a"), Hex("#a86d05"), 196, 240));
             // Filled after the stem and handles, so the bowl covers the places where they run
             // into it.
             p.Fill(bowl, gold);
             p.Fill(
                 [](V q) {
                     return SP::Box(q, {128, 44}, {82, 9}, 6);
                 },
                 SP::Vertical(Hex("#fff1b0"), Hex("#e8b23a"), 35, 53));
             p.Fill([](V q) { return SP::Star(q, {128, 92}, 28, 12, 5) - 2; }, Hex("#fff5c2"));
             p.Fill(
                 [&](V q) {
                     // Limiting the streak to the bowl keeps its lower end from passing the curved
                     // side.
                     return std::max(bowl(q), SP::Box(q, {86, 92}, {9, 38}, 9));
                 },
                 Color(1, 1, 1, 0.35f));
         }},
        {"ui/chest_closed",
         256,
         256,
         {},
         [](SP& p) {
             // The body covers y 110 to 222 and the lid 58 to 130. They overlap, so the lid must
             // be filled second to lie over the body.
             auto body = [](V q) { return SP::Box(q, {128, 166}, {102, 56}, 14); };
             auto lid = [](V q) { return SP::Box(q, {128, 94}, {106, 36}, 26); };
             // A flat strip at the foot of the chest, blurred into a shadow on the ground.
             p.Blur([](V q) { return SP::Box(q, {128, 226}, {100, 6}, 6); }, Color(0, 0, 0, 0.35f), 14);
             p.Fill([&](V q) { return std::min(body(q), lid(q)) - 4; }, Hex("#4a2810"));
             p.Fill(body, SP::Vertical(Hex("#b9702f"), Hex("#84461a"), 112, 222));
             p.Fill(lid, SP::Vertical(Hex("#d58a45"), Hex("#a75c25"), 58, 130));
             // Two seams between the planks, each 3 pixels high (1.5 to either side of y).
             for (float y : {156.0f, 188.0f})
                 p.Fill(
                     [=](V q) {
                         return SP::Box(q, {128, y}, {100, 1.5f}, 0);
                     },
                     Color(0.25f, 0.12f, 0.04f, 0.35f));
             p.Fill([](V q) { return SP::Box(q, {128, 124}, {106, 5}, 2); }, Hex("#5a3112"));
             auto band = [](float x) {
                 // Captures x by value because the returned function is used after band has
                 // returned.
                 return [x](V q) {
                     return std::min(SP::Box(q, {x, 166}, {12, 56}, 3), SP::Box(q, {x, 94}, {12, 36}, 3));
                 };
             };
             for (float x : {66.0f, 190.0f})
                 p.Fill(band(x), SP::Vertical(Hex("#ffd866"), Hex("#c98d1c"), 58, 222));
             p.Fill(
                 [](V q) {
                     return SP::Box(q, {128, 130}, {22, 26}, 7);
                 },
                 SP::Vertical(Hex("#ffe27a"), Hex("#c98d1c"), 104, 156));
             p.Fill(
                 [](V q) {
                     return std::min(SP::Circle(q, {128, 126}, 6.5f), SP::Box(q, {128, 138}, {3, 8}, 2));
                 },
                 Hex("#3a1e0a"));
         }},
        {"ui/chest_open",
         256,
         256,
         {},
         [](SP& p) {
             // The body starts at y 118 and the lid ends at 86, which leaves the opening between
             // them for the glow and the coins.
             auto body = [](V q) { return SP::Box(q, {128, 170}, {102, 52}, 14); };
             auto lid = [](V q) { return SP::Box(q, {128, 56}, {100, 30}, 22); };
             p.Blur([](V q) { return SP::Box(q, {128, 226}, {100, 6}, 6); }, Color(0, 0, 0, 0.35f), 14);
             // The light from inside. It is painted before the chest, so body and lid cover it and
             // it shows in the opening and around them.
             p.Blur(
                 [](V q) {
                     return SP::Box(q, {128, 96}, {70, 16}, 16);
                 },
                 Color(1, 0.86f, 0.35f, 0.9f), 46);
             p.Fill([&](V q) { return std::min(body(q), lid(q)) - 4; }, Hex("#4a2810"));
             p.Fill(lid, SP::Vertical(Hex("#7a4520"), Hex("#5b3116"), 26, 86));
             p.Fill([](V q) { return SP::Box(q, {128, 30}, {100, 6}, 4); }, Hex("#e3aa34"));
             // The dark inside runs from y 104 to 128; the body, filled later, hides all below
             // 118.
             p.Fill([](V q) { return SP::Box(q, {128, 116}, {98, 12}, 6); }, Hex("#2e1606"));
             // The coins have to come before the body: their lower edges reach y 121 to 134, and
             // the front of the chest then cuts them off as if they lay inside.
             for (V c : {V(92, 112), V(128, 106), V(164, 113), V(110, 118), V(148, 119)})
                 p.Fill([=](V q) { return SP::Circle(q, c, 15); },
                        SP::Radial(Hex("#fff1a0"), Hex("#e8a317"), c - V(5, 5), 18));
             p.Fill(body, SP::Vertical(Hex("#b9702f"), Hex("#84461a"), 118, 222));
             for (float y : {160.0f, 192.0f})
                 p.Fill(
                     [=](V q) {
                         return SP::Box(q, {128, y}, {100, 1.5f}, 0);
                     },
                     Color(0.25f, 0.12f, 0.04f, 0.35f));
             // The bands cover only the body here, as the lid is drawn apart from it.
             for (float x : {66.0f, 190.0f})
                 p.Fill(
                     [=](V q) {
                         return SP::Box(q, {x, 170}, {12, 52}, 3);
                     },
                     SP::Vertical(Hex("#ffd866"), Hex("#c98d1c"), 118, 222));
             p.Fill(
                 [](V q) {
                     return SP::Box(q, {128, 136}, {22, 18}, 7);
                 },
                 SP::Vertical(Hex("#ffe27a"), Hex("#c98d1c"), 118, 154));
         }},
        {"ui/ad",
         192,
         112,
         {},
         [](SP& p) {
             // The badge covers 2 to 190 across and 2 to 110 down, which leaves a margin of 2
             // pixels all round.
             auto badge = [](V q) { return SP::Box(q, {96, 56}, {94, 54}, 26); };
             p.Fill([&](V q) { return badge(q); }, SP::Vertical(Hex("#ffc93c"), Hex("#ff7a00"), 2, 110));
             p.Fill(
                 [&](V q) {
                     // The inner box is 6 pixels in at the sides but sits 2 lower than the badge,
                     // so the rim is 8 wide at the top and 4 at the bottom.
                     return std::max(badge(q), -SP::Box(q, {96, 58}, {88, 48}, 22));
                 },
                 Color(1, 1, 1, 0.35f));
             p.Fill([](V q) { return SP::Circle(q, {50, 56}, 30); }, Color::white());
             // The mean of the three x values is 50, the disc's centre, so the triangle looks
             // centred although its box is not.
             p.Fill([](V q) { return SP::Polygon(q, {{42, 40}, {66, 56}, {42, 72}}) - 2; }, Hex("#ff8a00"));
             p.Text("AD", true, 50, {128, 74}, Color::white());
         }},
    };
    return entries;
}
} // namespace

// Searches the table from the start and compares whole names, case included; an unknown name gives
// null.
std::shared_ptr<Sprite> SpriteLibrary::Make(const std::string& name) {
    for (const auto& e : Entries())
        if (name == e.name) {
            // The painter runs later, perhaps on another thread. It can keep a plain pointer
            // because the table is static and its rows stay where they are.
            const auto* entry = &e;
            return std::make_shared<Sprite>(e.name, e.width, e.height, e.border, [entry](int w, int h) {
                // Each run draws on a canvas of its own, so several sprites can be painted at
                // once.
                SP painter(w, h);
                entry->paint(painter);
                return painter.ToRGBA8();
            });
        }
    return nullptr;
}

// Returns the names in the table's order, which is how the sprite reader's error message lists
// them.
std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& e : Entries())
        out.push_back(e.name);
    return out;
}

} // namespace engine
