/*
 * Makes one sprite per name or flag description, keeps them in two maps until the process ends,
 * and paints their pixels later. Each way of painting ends in Paint, which runs the painter inside
 * a call_once, so the main thread and the workers can meet on one sprite. The maps and counters
 * have no lock, so sprites must be made from one thread at a time; only painting is shared out.
 * The codec at the end turns data file values into the same lookups.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/FlagDescription.h"
#include "engine/ui/SpriteLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace engine {

namespace {
uint64_t g_nextSpriteId = 1;
uint64_t g_made = 0;

std::map<std::string, std::shared_ptr<Sprite>>& Named() {
    static std::map<std::string, std::shared_ptr<Sprite>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Sprite>>& Flags() {
    static std::map<std::string, std::shared_ptr<Sprite>> m;
    return m;
}
} // namespace

// Sizes of zero or less become 1, so the pixel buffer is never empty.
Sprite::Sprite(std::string name, int width, int height, Vector4 border, Painter painter)
    : _name(std::move(name)), _width(width > 0 ? width : 1), _height(height > 0 ? height : 1),
      _border(border), _id(g_nextSpriteId++), _painter(std::move(painter)) {}

void Sprite::Paint() const {
    // Pairs with the release store below: a thread that reads true here also sees the finished
    // _pixels.
    if (_painted.load(std::memory_order_acquire)) return;
    // The interface paints in the background while frames go on, and a frame that needs a sprite
    // now may ask for it at the same time: the second caller waits.
    std::call_once(_paintOnce, [this] {
        if (_painter) _pixels = _painter(_width, _height);
        // Dropping the painter frees what it captured, such as the buffer held for FromPixels.
        _painter = nullptr;
        // Four bytes per pixel: a 96x96 sprite must have 36864.
        size_t want = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
        if (_pixels.size() != want) {
            _wrongSize = true;
            _paintedBytes = _pixels.size();
            _pixels.assign(want, 0);
        }
        // This has to come last, since from here on other threads read _pixels without waiting.
        _painted.store(true, std::memory_order_release);
    });
}

const std::vector<uint8_t>& Sprite::pixels() const {
    Paint();
    // The exchange lets one caller through, so the error is logged once even when several threads
    // ask.
    if (_wrongSize && !_wrongSizeTold.exchange(true))
        Log::Errorf("Sprite \"{}\" painted {} bytes for {}x{}; showing it blank", _name, _paintedBytes,
                    _width, _height);
    return _pixels;
}

std::shared_ptr<Sprite> Sprite::Get(const std::string& name) {
    auto& m = Named();
    if (auto it = m.find(name); it != m.end()) return it->second;
    auto s = SpriteLibrary::Make(name);
    // Only found sprites are kept; an unknown name is searched for again on each call.
    if (s) m.emplace(name, s), ++g_made;
    return s;
}

std::shared_ptr<Sprite> Sprite::ForFlag(const FlagDescription& flag) {
    std::string key = flag.Key();
    auto& m = Flags();
    if (auto it = m.find(key); it != m.end()) return it->second;
    // The caller's flag may be gone by the time the painter runs, so the painter and _flag share
    // one copy.
    auto copy = std::make_shared<const FlagDescription>(flag);
    const int height = 128;
    // The height is fixed and the width follows the aspect: 1.5 gives 192x128, while 0.2 is held
    // at 0.5 and gives 64x128.
    const int width = static_cast<int>(std::lround(height * Mathf::Clamp(flag.aspect, 0.5f, 3.0f)));
    auto s = std::make_shared<Sprite>("flag", width, height, Vector4{},
                                      [copy](int w, int h) { return copy->Paint(w, h); });
    s->_flag = copy;
    m.emplace(key, s);
    ++g_made;
    return s;
}

uint64_t Sprite::madeCount() {
    return g_made;
}

std::vector<std::shared_ptr<Sprite>> Sprite::AllMade() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const auto* m : {&Named(), &Flags()})
        for (const auto& [key, sprite] : *m)
            out.push_back(sprite);
    return out;
}

void Sprite::PaintAll(const std::vector<std::shared_ptr<Sprite>>& sprites) {
    std::vector<const Sprite*> todo;
    for (const auto& s : sprites)
        if (s && !s->painted()) todo.push_back(s.get());
#ifdef __EMSCRIPTEN__
    const size_t threads = 1; // the page is built without threads
#else
    // No more threads than sprites, and at most 8. The inner max is there because
    // hardware_concurrency may return 0.
    const size_t threads =
        std::min<size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
#endif
    if (threads <= 1) {
        // On the calling thread alone pixels() can be used, which also logs a wrong size; the pool
        // below uses Paint, which does not log.
        for (const Sprite* s : todo)
            s->pixels();
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The shared counter hands each index to one thread, so a thread with quick sprites simply
        // takes more of them.
        for (size_t i = next++; i < todo.size(); i = next++)
            todo[i]->Paint();
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does a share of the work itself.
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
}

namespace {
// Holds the running workers behind a lock, and a stop flag that they read before each sprite.
struct BackgroundPainters {
    std::mutex lock;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers;
    std::atomic<bool> stop{false};
    /// Sprites not started yet are left for whoever asks for them next.
    void JoinAll() {
        // The list is taken out under the lock and joined outside it, so the lock is not held
        // while threads finish.
        std::vector<Worker> all;
        {
            std::lock_guard<std::mutex> g(lock);
            all.swap(workers);
        }
        stop.store(true);
        for (auto& w : all)
            if (w.thread.joinable()) w.thread.join();
        // Cleared again so that later background jobs paint.
        stop.store(false);
    }
    // Painters read the sprite library's tables: they end before those do.
    ~BackgroundPainters() { JoinAll(); }
};
BackgroundPainters& Painters() {
    static BackgroundPainters p;
    return p;
}
} // namespace

void Sprite::PaintInBackground(std::vector<std::shared_ptr<Sprite>> sprites) {
#ifdef __EMSCRIPTEN__
    (void)sprites; // the page is built without threads
#else
    sprites.erase(std::remove_if(sprites.begin(), sprites.end(),
                                 [](const std::shared_ptr<Sprite>& s) {
                                     // The order matters: a sprite is claimed by the exchange only
                                     // if it still needs painting, and one claimed by an earlier
                                     // call is left to that job.
                                     return !s || s->painted() || s->_paintQueued.exchange(true);
                                 }),
                  sprites.end());
    if (sprites.empty()) return;
    struct Job {
        std::vector<std::shared_ptr<Sprite>> sprites;
        std::atomic<size_t> next{0};
    };
    // The workers outlive this call, so they share ownership of the job, which in turn keeps its
    // sprites alive.
    auto job = std::make_shared<Job>();
    job->sprites = std::move(sprites);
    // A few threads: the software rasteriser's own threads draw the frames meanwhile.
    const size_t threads =
        std::min<size_t>({job->sprites.size(), std::max(1u, std::thread::hardware_concurrency() / 2), 4});
    auto& p = Painters();
    std::lock_guard<std::mutex> g(p.lock);
    // Those done with earlier jobs are joined now, so threads do not pile up over scene loads.
    for (auto it = p.workers.begin(); it != p.workers.end();) {
        // A worker sets done as its last act, so this join hardly waits.
        if (it->done->load()) {
            it->thread.join();
            it = p.workers.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t t = 0; t < threads; ++t) {
        // The flag has its own allocation because Worker entries move when the vector grows or
        // erases, while the thread still writes to it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        // After a stop the workers still run through the remaining indices, to release their
        // claims so those sprites can be queued again.
        p.workers.push_back({std::thread([job, done] {
                                 for (size_t i = job->next++; i < job->sprites.size(); i = job->next++)
                                     if (Painters().stop.load())
                                         job->sprites[i]->_paintQueued.store(false); // asked for later
                                     else
                                         job->sprites[i]->Paint();
                                 done->store(true);
                             }),
                             done});
    }
#endif
}

void Sprite::WaitForBackgroundPainting() {
    Painters().JoinAll();
}

const std::shared_ptr<Sprite>& Sprite::White() {
    static const std::shared_ptr<Sprite> white = Get("ui/white");
    return white;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba,
                                           Vector4 border) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return nullptr;
    // A std::function must be copyable, hence the shared pointer. Moving the data out works
    // because Paint runs a painter once.
    auto data = std::make_shared<std::vector<uint8_t>>(std::move(rgba));
    return std::make_shared<Sprite>(std::move(name), width, height, border,
                                    [data](int, int) { return std::move(*data); });
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(std::shared_ptr<Sprite>& out, const json& j,
                                               LoadContext& ctx) {
    ++ctx.unrepeatable; // a sprite is shared, or painted anew: never copied from an earlier read
    if (j.is_null()) {
        out.reset();
        return;
    }
    std::string name;
    if (j.is_string()) {
        name = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("flag")) {
        const json& f = j["flag"];
        if (!f.is_object()) return ctx.Error("a flag is an object of engine::FlagDescription fields");
        FlagDescription d;
        std::string base = ctx.field;
        // The field path is extended while the flag is read, so that an error in it is reported
        // under the ".flag" path, and then put back.
        ctx.field = base + ".flag";
        ReadFields(*TypeRegistry::Find<FlagDescription>(), &d, f, ctx);
        ctx.field = base;
        out = Sprite::ForFlag(d);
        return;
    } else if (j.is_object() && j.size() == 1 && (j.contains("sprite") || j.contains("asset")) &&
               j.begin()->is_string()) {
        name = j.begin()->get<std::string>();
    } else {
        return ctx.Error("expected a sprite name, {\"sprite\": name}, {\"flag\": {...}} or null");
    }
    out = Sprite::Get(name);
    if (!out)
        ctx.Error(
            fmt::format("no sprite named \"{}\" (known: {})", name, fmt::join(SpriteLibrary::Names(), ", ")));
}

// Every flag sprite is named "flag", so the name alone could not be read back; its description is
// written instead.
void FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, json& out) {
    if (!v)
        out = nullptr;
    else if (const FlagDescription* f = v->flag())
        out = json{{"flag", WriteFields(*TypeRegistry::Find<FlagDescription>(), f)}};
    else
        out = v->name();
}

} // namespace engine
