// vantoro-icon: paints the desktop icon with the game's sprite painter and writes it as PNG files at
// the sizes desktops ask for: OUTDIR/<N>x<N>/vantoro.png.
#include "engine/core/Mathf.h"
#include "engine/ui/SpritePainter.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::SpritePainter;
using V = engine::Vector2;

// Paints the icon once per size in main's list, each time as layers laid back to front: tile,
// field lines, shadow, ball, patches, rim. Paint describes each shape as a function of a pixel
// position and returns RGBA bytes, which Unpremultiply then changes in place before they are
// written out. The first file that cannot be written ends the run with status 1. Hex turns a
// colour string that does not parse into white.
Color Hex(const char* hex) {
    return Color::FromHex(hex).value_or(Color::white());
}

// Drawn on a 512-unit grid and scaled, so every size is painted afresh rather than shrunk.
std::vector<uint8_t> Paint(int size) {
    SpritePainter p(size, size);
    // For size 64 the factor is 0.125, so the tile's 240 units either side of the centre become 30
    // pixels.
    const float k = static_cast<float>(size) / 512.0f;
    auto at = [k](float x, float y) { return V(x * k, y * k); };
    const V c = at(256, 256);
    auto tileShape = [&](V q) { return SpritePainter::Box(q, c, V(240 * k, 240 * k), 96 * k); };
    p.Fill(tileShape, SpritePainter::Vertical(Hex("#3fbf4f"), Hex("#1f7a33"), 16 * k, 496 * k));
    // Mowing stripes and the halfway line with its circle, clipped to the tile.
    for (int i = 0; i < 4; ++i) {
        // The stripes start at 16, 136, 256 and 376 and are 60 units high, with 60 units of bare
        // tile after each.
        const float y0 = 16 + i * 120.0f;
        p.Fill(
            [&](V q) {
                // The larger of two distances is inside only where both shapes are, which cuts the
                // stripe off at the tile's rounded corners.
                return std::max(tileShape(q), SpritePainter::Box(q, at(256, y0 + 30), V(240 * k, 30 * k), 0));
            },
            Color(1, 1, 1, 0.07f));
    }
    // At 48 pixels and below, 9 units come to less than one pixel, so the width is held at 1 to
    // keep the lines visible.
    const float line = std::max(1.0f, 9 * k);
    p.Fill(
        [&](V q) {
            return std::max(tileShape(q), SpritePainter::Segment(q, at(16, 256), at(496, 256), line));
        },
        Color(1, 1, 1, 0.55f));
    p.Fill([&](V q) { return SpritePainter::Ring(q, c, 150 * k, line); }, Color(1, 1, 1, 0.55f));
    // The ball: a soft shadow, a white sphere, a pentagon and five half patches round it.
    const V ball = at(256, 246);
    const float r = 112 * k;
    p.Blur([&](V q) { return SpritePainter::Circle(q, ball + V(0, 14 * k), r); }, Color(0, 0, 0, 0.35f),
           18 * k);
    p.Fill([&](V q) { return SpritePainter::Circle(q, ball, r); },
           SpritePainter::Radial(Hex("#ffffff"), Hex("#c9d3e0"), ball - V(36 * k, 40 * k), r * 1.5f));
    auto pentagon = [&](V centre, float radius, float turn) {
        std::vector<V> pts;
        for (int i = 0; i < 5; ++i) {
            // The first corner lies at turn - 90 degrees and the others follow in steps of 72.
            const float a = (turn - 90 + i * 72.0f) * engine::Mathf::Deg2Rad;
            pts.push_back(centre + V(std::cos(a), std::sin(a)) * radius);
        }
        return pts;
    };
    const auto middle = pentagon(ball, 38 * k, 0);
    p.Fill([&](V q) { return SpritePainter::Polygon(q, middle); }, Hex("#1b2233"));
    for (int i = 0; i < 5; ++i) {
        const float a = (-90 + i * 72.0f) * engine::Mathf::Deg2Rad;
        // The centre lies 4 units outside the ball's edge, and the turn of 180 points the first
        // corner back at the ball's middle.
        const auto patch =
            pentagon(ball + V(std::cos(a), std::sin(a)) * (r + 4 * k), 36 * k, 180 + i * 72.0f);
        p.Fill(
            [&](V q) {
                return std::max(SpritePainter::Polygon(q, patch), SpritePainter::Circle(q, ball, r));
            },
            Hex("#1b2233"));
    }
    p.Fill([&](V q) { return SpritePainter::Ring(q, ball, r, std::max(0.75f, 3 * k)); },
           Color(0.1f, 0.13f, 0.2f, 0.6f));
    return p.ToRGBA8();
}

// The painter's pixels are premultiplied; PNG wants them straight.
void Unpremultiply(std::vector<uint8_t>& px) {
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const int a = px[i + 3];
        // Zero alpha would divide by zero, and full alpha leaves the colours as they are.
        if (a == 0 || a == 255) continue;
        // Half the alpha is added to round to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. The cap keeps a colour above its alpha from wrapping round.
        for (int c = 0; c < 3; ++c)
            px[i + c] = static_cast<uint8_t>(std::min(255, (px[i + c] * 255 + a / 2) / a));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("usage: vantoro-icon OUTDIR\n  writes OUTDIR/<N>x<N>/vantoro.png for N = 16 ... 512\n");
        return 0;
    }
    // A leading dash is refused so that a mistyped option does not become a folder name.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: vantoro-icon OUTDIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / fmt::format("{0}x{0}", size);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto px = Paint(size);
        Unpremultiply(px);
        const std::string file = (dir / "vantoro.png").string();
        if (!stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4)) {
            std::fprintf(stderr, "vantoro-icon: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
