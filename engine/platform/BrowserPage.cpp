#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserPage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

namespace {

// The page asked for copies; one runs at a time, and calls during it fold into one more.
struct Storage {
    bool syncing = false;
    bool again = false;
    int copies = 0;
};
Storage& S() {
    static Storage s;
    return s;
}

void StartCopy() {
    S().syncing = true;
    S().again = false;
    EM_ASM({
        if (!Module.vantoroPersist) {
            Module._vantoro_storage_done(0);
            return;
        }
        Module.vantoroPersist();
    });
}

// Every trace event goes to the page as one JSON line (the same lines --trace writes).
void ForwardTrace(const nlohmann::ordered_json& event, void*) {
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EM_ASM(
        {
            if (Module.vantoroTrace) Module.vantoroTrace(UTF8ToString($0));
        },
        line.c_str());
}

[[maybe_unused]] const bool g_traceToPage = [] {
    Trace::SetListener(&ForwardTrace, nullptr);
    return true;
}();

} // namespace

void BrowserPage::PersistData() {
    ++_requests;
    if (S().syncing) {
        S().again = true;
        return;
    }
    StartCopy();
}

} // namespace engine

/// The page's answer to a copy: 1 when IndexedDB has the folder, 0 on an error (or no storage).
extern "C" EMSCRIPTEN_KEEPALIVE void vantoro_storage_done(int ok) {
    auto& s = engine::S();
    s.syncing = false;
    ++s.copies;
    if (!ok)
        engine::Log::Error(
            "The browser's storage did not take the saved data; it is kept until the next save");
    engine::Trace::Emit("storage", {{"synced", ok != 0}, {"copies", s.copies}, {"pending", s.again}});
    if (s.again) engine::StartCopy();
}

/// Frames drawn so far: the page's tests pace their touches by it.
extern "C" EMSCRIPTEN_KEEPALIVE double vantoro_frame() {
    return static_cast<double>(engine::Time::frameCount());
}
#endif
