// The procedural interface art: every library sprite paints, anti-aliased and premultiplied; flags
// come out of their descriptions; sprite fields read names and flags and reject unknown names.
#include "engine/core/Log.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/FlagDescription.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

using namespace engine;

namespace {

// Samples painted sprites and compares them with what their names or descriptions ask for, then
// checks how sprites are cached, read from scene data and painted on several threads. At picks a
// pixel by fractions of the size, so the colour checks do not depend on a sprite's resolution.
// Sprites come from a process-wide store that returns the same object for the same name or flag,
// while the threading tests build their own with counting painters. Asking for pixels is what
// paints a sprite that has not been painted yet.
struct Pixel {
    int r, g, b, a;
};
Pixel At(const Sprite& s, float fx, float fy) { // fractions of width and height, y down
    // Clamped because a fraction of 1 would land one past the edge: 1.0 * 192 is 192, while the
    // last column is 191.
    int x = std::clamp(static_cast<int>(fx * s.width()), 0, s.width() - 1);
    int y = std::clamp(static_cast<int>(fy * s.height()), 0, s.height() - 1);
    const auto& p = s.pixels();
    // Rows follow each other from the top without padding, four bytes a pixel.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(s.width()) + static_cast<size_t>(x)) * 4;
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(Sprites, EveryLibrarySpritePaintsSmoothEdges) {
    auto names = SpriteLibrary::Names();
    // Keeps the loop below from passing on an empty or badly shortened list.
    ASSERT_GE(names.size(), 20u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto s = Sprite::Get(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(Sprite::Get(name), s) << "made once";
        const auto& px = s->pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(s->width() * s->height() * 4));
        int opaque = 0, partial = 0;
        for (size_t i = 0; i < px.size(); i += 4) {
            // With premultiplied colour no channel can exceed alpha; a larger value would mean the
            // painter stored plain colour.
            ASSERT_LE(std::max({px[i], px[i + 1], px[i + 2]}), px[i + 3]) << "premultiplied";
            opaque += px[i + 3] == 255;
            partial += px[i + 3] > 0 && px[i + 3] < 255;
        }
        // These four are exempt from the check for partly transparent pixels; the shadow and the
        // glow need no opaque pixel either.
        if (name != "ui/shadow" && name != "ui/glow" && name != "ui/gradient" && name != "ui/white") {
            EXPECT_GT(partial, 0) << "anti-aliased edges";
        }
        if (name != "ui/shadow" && name != "ui/glow") {
            EXPECT_GT(opaque, 0);
        }
        // Opposite borders together must fit inside the sprite, or the stretched middle would have
        // a negative size.
        Vector4 b = s->border();
        EXPECT_LE(b.x + b.z, s->width());
        EXPECT_LE(b.y + b.w, s->height());
    }
    EXPECT_FALSE(Sprite::Get("ui/nothing"));
}

TEST(Sprites, IconsCarryTheirColours) {
    Pixel coin = At(*Sprite::Get("ui/coin"), 0.3f, 0.5f);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 120);
    EXPECT_LT(coin.b, 100) << "gold";
    Pixel gem = At(*Sprite::Get("ui/gem"), 0.5f, 0.6f);
    // Ranges and differences instead of exact colours leave room for shading.
    EXPECT_GT(gem.b, gem.r + 80) << "blue";
    Pixel corner = At(*Sprite::Get("ui/rounded"), 0.0f, 0.0f);
    EXPECT_EQ(corner.a, 0) << "rounded corners are cut out";
    Pixel side = At(*Sprite::Get("ui/rounded"), 0.5f, 0.5f);
    EXPECT_EQ(side.a, 255);
}

TEST(Sprites, FlagsFollowTheirDescriptions) {
    const Color blue = *Color::FromHex("#0055a4"), red = *Color::FromHex("#ef4135"),
                yellow = *Color::FromHex("#fecc00");
    FlagDescription france;
    france.stripes = FlagStripes::Vertical;
    france.colors = {blue, Color::white(), red};
    auto f = Sprite::ForFlag(france);
    EXPECT_EQ(f->width(), 192);
    EXPECT_EQ(f->height(), 128);
    // An equal description gives back the same object, not just an equal picture.
    EXPECT_EQ(Sprite::ForFlag(france), f) << "one sprite per description";
    // Compares stored, premultiplied bytes with the plain colour. They agree only where the flag
    // is opaque, so sample points must stay away from the cut corners.
    auto near = [](Pixel p, Color c) {
        // Shading stays within about 15% of the colour.
        return std::abs(p.r - c.r * 255) < 40 && std::abs(p.g - c.g * 255) < 40 &&
               std::abs(p.b - c.b * 255) < 40;
    };
    // The three points lie in the left, middle and right third, one for each vertical stripe.
    EXPECT_TRUE(near(At(*f, 0.15f, 0.5f), blue));
    EXPECT_TRUE(near(At(*f, 0.5f, 0.5f), Color::white()));
    EXPECT_TRUE(near(At(*f, 0.85f, 0.5f), red));
    EXPECT_EQ(At(*f, 0, 0).a, 0) << "rounded corners";

    FlagDescription sweden;
    sweden.aspect = 1.6f;
    sweden.colors = {blue};
    sweden.cross = FlagCross::Nordic;
    sweden.crossColor = yellow;
    auto s = Sprite::ForFlag(sweden);
    EXPECT_NE(s, f);
    // Sampled at 0.2 of the height, clear of the horizontal bar, so the yellow here can only come
    // from the upright.
    EXPECT_TRUE(near(At(*s, 0.375f, 0.2f), yellow)) << "the upright sits towards the hoist";
    EXPECT_TRUE(near(At(*s, 0.7f, 0.5f), yellow));
    EXPECT_TRUE(near(At(*s, 0.15f, 0.2f), blue));
    EXPECT_TRUE(near(At(*s, 0.7f, 0.2f), blue));

    FlagDescription japan;
    japan.colors = {Color::white()};
    japan.discRadius = 0.3f;
    japan.discColor = *Color::FromHex("#bc002d");
    auto j = Sprite::ForFlag(japan);
    EXPECT_TRUE(near(At(*j, 0.5f, 0.5f), japan.discColor));
    // This point is 0.35 of the width from the centre, outside a radius of 0.3 even if that were
    // measured against the width.
    EXPECT_TRUE(near(At(*j, 0.15f, 0.5f), Color::white()));

    FlagDescription spain; // weighted stripes: 1, 2, 1
    spain.colors = {red, yellow, red};
    spain.weights = {1, 2, 1};
    auto sp = Sprite::ForFlag(spain);
    // The weights add up to 4, so yellow runs from 0.25 to 0.75 of the height. With three equal
    // stripes the point at 0.3 would still be red.
    EXPECT_TRUE(near(At(*sp, 0.5f, 0.3f), yellow));
    EXPECT_TRUE(near(At(*sp, 0.5f, 0.15f), red));
}

TEST(Sprites, FieldsReadNamesAndFlags) {
    auto read = [](const char* text, std::vector<LoadError>& errors) {
        // Each read gets a new context, but errors belongs to the caller and keeps growing, so the
        // sizes checked below are running totals.
        LoadContext ctx;
        ctx.file = "test.scene.json";
        ctx.field = "sprite";
        ctx.errors = &errors;
        std::shared_ptr<Sprite> s;
        FieldCodec<std::shared_ptr<Sprite>>::Read(s, json::parse(text), ctx);
        return s;
    };
    std::vector<LoadError> errors;
    EXPECT_EQ(read(R"("ui/coin")", errors), Sprite::Get("ui/coin"));
    EXPECT_EQ(read(R"({"sprite": "ui/gem"})", errors), Sprite::Get("ui/gem"));
    // null is a valid way to say no sprite and adds no error.
    EXPECT_FALSE(read("null", errors));
    auto flag =
        read(R"({"flag": {"stripes": "Vertical", "colors": ["#009246", "white", "#ce2b37"]}})", errors);
    ASSERT_TRUE(flag);
    ASSERT_TRUE(flag->flag());
    EXPECT_EQ(flag->flag()->colors.size(), 3u);
    EXPECT_TRUE(errors.empty());
    // Written back the same way.
    auto write = [](const std::shared_ptr<Sprite>& s) {
        json out;
        FieldCodec<std::shared_ptr<Sprite>>::Write(s, out);
        return out;
    };
    EXPECT_EQ(write(Sprite::Get("ui/coin")), json("ui/coin"));
    EXPECT_EQ(write(flag)["flag"]["stripes"], "Vertical");

    // An unknown name gives both a null sprite and an error, so a caller can go on loading and
    // report it later.
    EXPECT_FALSE(read(R"("ui/coins")", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("no sprite named \"ui/coins\""), std::string::npos) << errors[0].message;
    // The returned sprite does not matter here; this read and the next add one error each, which
    // makes three.
    read(R"({"flag": {"stripes": "Diagonal"}})", errors);
    read(R"(12)", errors);
    ASSERT_EQ(errors.size(), 3u);
    // The field path leads into the flag, so the message points at the bad entry and not just at
    // the sprite.
    EXPECT_NE(errors[1].field.find("flag.stripes"), std::string::npos) << errors[1].field;
}

// Painting many sprites at once spreads them over threads: each painter runs once, the pixels are
// what painting them one by one gives, and sprites painted before are left alone.
TEST(Sprites, PaintingAllAtOnceGivesEachItsOwnPixelsOnce) {
    // Atomic because painters run on several threads at once.
    std::atomic<int> calls{0};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 40; ++i)
        sprites.push_back(std::make_shared<Sprite>("test", 8 + i, 4, Vector4{}, [i, &calls](int w, int h) {
            ++calls;
            // Every byte is the sprite's own index and every width differs, so pixels that ended
            // up in the wrong sprite show by value and by size.
            return std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
                                        static_cast<uint8_t>(i));
        }));
    // Painted ahead of the rest: this is one call and PaintAll adds the other 39, so 40 proves it
    // was not painted again.
    sprites[3]->pixels();
    sprites.push_back(nullptr); // a missing sprite is skipped
    Sprite::PaintAll(sprites);
    EXPECT_EQ(calls.load(), 40);
    for (int i = 0; i < 40; ++i) {
        const auto& px = sprites[static_cast<size_t>(i)]->pixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(8 + i) * 4 * 4) << i;
        EXPECT_EQ(std::count(px.begin(), px.end(), static_cast<uint8_t>(i)), static_cast<long>(px.size()))
            << i;
    }
    Sprite::PaintAll(sprites);
    EXPECT_EQ(calls.load(), 40) << "painted ones are not painted again";
}

// A window paints in the background while frames go on, and a frame may ask for a sprite being
// painted: it waits for that painting rather than starting its own, and a faulty painter is still
// told of once, on the asking thread.
TEST(Sprites, BackgroundPaintingAndAFrameAskingMeetOnOnePainting) {
    std::atomic<int> calls{0};
    std::atomic<bool> release{false};
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 12; ++i)
        sprites.push_back(
            std::make_shared<Sprite>("test", 16, 8, Vector4{}, [i, &calls, &release](int w, int h) {
                ++calls;
                // The first one holds its painter until the main thread is waiting for it.
                while (i == 0 && !release.load())
                    std::this_thread::yield();
                // Three bytes instead of 16 * 8 * 4 = 512, to set off the error checked at the
                // end.
                if (i == 5) return std::vector<uint8_t>(3, 0); // the wrong size
                return std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4,
                                            static_cast<uint8_t>(i + 1));
            }));
    std::vector<std::string> errors;
    // A plain vector is enough because the error is logged on the thread that asks for the pixels,
    // which here is the main one.
    const int listener = Log::AddListener([&](LogLevel level, const std::string& message) {
        if (level == LogLevel::Error) errors.push_back(message);
    });
    Sprite::PaintInBackground(sprites);
    // The main thread may block in pixels() below, so another thread has to let the first painter
    // go; without it both would wait forever. The delay gives the main thread time to get there.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.store(true);
    });
    const auto& first = sprites[0]->pixels(); // waits for the background painter, or paints it here
    EXPECT_EQ(first[0], 1);
    // Joined before release and the other locals it refers to go out of scope.
    releaser.join();
    // Ending the painting leaves those not started to whoever asks for them.
    Sprite::WaitForBackgroundPainting();
    for (int i = 0; i < 12; ++i) {
        const auto& px = sprites[static_cast<size_t>(i)]->pixels();
        EXPECT_TRUE(sprites[static_cast<size_t>(i)]->painted()) << i;
        ASSERT_EQ(px.size(), 16u * 8u * 4u) << i;
        // Good painters write i + 1, so none of them writes 0. The faulty one ends up with a
        // buffer of the full size that reads 0 here.
        EXPECT_EQ(px[7], i == 5 ? 0 : i + 1) << i;
    }
    EXPECT_EQ(calls.load(), 12) << "each painter ran once, in the background or when asked for";
    sprites[5]->pixels();
    // Removed before errors goes out of scope, since the listener writes to it.
    Log::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 1u) << "told once, when first asked for";
    EXPECT_NE(errors[0].find("painted 3 bytes for 16x8"), std::string::npos) << errors[0];
    Sprite::PaintInBackground(sprites); // all painted: nothing to start
    Sprite::WaitForBackgroundPainting();
    // The faulty sprite counts as painted too, so its painter is not tried again.
    EXPECT_EQ(calls.load(), 12);
}

TEST(Sprites, EverySpriteMadeByNameOrFlagIsListedForUpload) {
    const uint64_t before = Sprite::madeCount();
    auto coin = Sprite::Get("ui/coin");
    FlagDescription flag;
    flag.colors = {Color::red(), Color(0.1f, 0.9f, 0.3f, 1)};
    auto painted = Sprite::ForFlag(flag);
    auto all = Sprite::AllMade();
    EXPECT_NE(std::find(all.begin(), all.end(), coin), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), painted), all.end());
    const uint64_t after = Sprite::madeCount();
    // The count is process-wide and the coin may exist already from another test, so it need not
    // have grown.
    EXPECT_GE(after, before);
    Sprite::Get("ui/coin");
    Sprite::ForFlag(flag);
    // A name that is not found must not be counted as made.
    Sprite::Get("no such sprite");
    EXPECT_EQ(Sprite::madeCount(), after) << "asking again makes nothing new";
}

} // namespace
