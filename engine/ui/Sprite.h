#pragma once

#include "engine/core/Vector4.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct FlagDescription;
class LoadContext;
class CloneContext;

/// An image the interface draws: a size in pixels, borders for nine-slicing, and RGBA pixels
/// (premultiplied alpha, rows top to bottom) painted on first use. The game's sprites are drawn by code
/// and found by name ("ui/rounded", "ui/coin", ...; see SpriteLibrary); flags are painted from a
/// FlagDescription. In data files a sprite field is a name, {"sprite": name}, {"flag": {...}} or null.
class Sprite {
public:
    using Painter = std::function<std::vector<uint8_t>(int width, int height)>;

    Sprite(std::string name, int width, int height, Vector4 border, Painter painter);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Nine-slice borders in pixels: left, bottom, right, top.
    Vector4 border() const { return _border; }
    bool hasBorder() const { return _border.x > 0 || _border.y > 0 || _border.z > 0 || _border.w > 0; }
    /// Unique per sprite made in this run (textures are cached by it).
    uint64_t id() const { return _id; }
    /// The pixels, painted on the first call (a few milliseconds for the larger ones). Safe from any
    /// thread: a second caller waits for the painting under way.
    const std::vector<uint8_t>& pixels() const;
    /// True once the pixels are painted (pixels() will not wait).
    bool painted() const { return _painted.load(std::memory_order_acquire); }
    /// The flag this sprite shows, if it is one.
    const FlagDescription* flag() const { return _flag.get(); }

    /// The sprite called `name`, made once; null when there is no such sprite.
    static std::shared_ptr<Sprite> Get(const std::string& name);
    /// The sprite of a flag, made once per distinct description.
    static std::shared_ptr<Sprite> ForFlag(const FlagDescription& flag);
    /// How many sprites Get and ForFlag have made in this process (they keep every one).
    static uint64_t madeCount();
    /// Every sprite Get and ForFlag made: what the loaded scenes and the game asked for by name.
    static std::vector<std::shared_ptr<Sprite>> AllMade();
    /// Paints those of `sprites` not painted yet, spread over the machine's cores (each sprite on one
    /// thread; painters draw into their own pixels only).
    static void PaintAll(const std::vector<std::shared_ptr<Sprite>>& sprites);
    /// Starts painting those of `sprites` not painted or queued yet on a few background threads and
    /// returns at once (without threads, as in the browser, it does nothing: they are painted when
    /// asked for).
    static void PaintInBackground(std::vector<std::shared_ptr<Sprite>> sprites);
    /// Ends the background painting: waits for the sprites being painted, leaves the others to be
    /// painted when asked for.
    static void WaitForBackgroundPainting();
    /// A 4x4 white sprite: plain colour rectangles.
    static const std::shared_ptr<Sprite>& White();
    /// A sprite of given pixels (RGBA, premultiplied, rows top to bottom); null when the size does not match.
    static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                              std::vector<uint8_t> rgba, Vector4 border = {});

private:
    /// Paints once, from any thread, without logging (the log belongs to the main thread).
    void Paint() const;

    std::string _name;
    int _width, _height;
    Vector4 _border;
    uint64_t _id;
    mutable Painter _painter;
    std::shared_ptr<const FlagDescription> _flag;
    mutable std::vector<uint8_t> _pixels;
    mutable std::once_flag _paintOnce;
    mutable std::atomic<bool> _painted{false};
    mutable std::atomic<bool> _paintQueued{false}; // taken by a background painter
    mutable bool _wrongSize = false;               // a faulty painter's size, told once by pixels()
    mutable size_t _paintedBytes = 0;
    mutable std::atomic<bool> _wrongSizeTold{false};
};

template <class F> struct FieldCodec;
/// Sprite fields in data files: "ui/coin", {"sprite": "ui/coin"}, {"flag": {...}} or null.
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& out, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<Sprite>& v, nlohmann::json& out);
    static void Copy(std::shared_ptr<Sprite>& dst, const std::shared_ptr<Sprite>& src, CloneContext&) {
        dst = src;
    }
};

} // namespace engine
