/*
 * Turns a JSON list of timed input events into a checked, frame-sorted script and replays it one
 * frame at a time. Loading reads the text, parses it and validates each event, so that replay can
 * read the fields without checking them again. Pointer and key events go straight to the input
 * state, while other events go to handlers in a table shared by all scripts. A device kind has to
 * be registered before a script that uses it is parsed, since an unknown key fails the whole
 * script.
 */
#include "engine/input/InputScript.h"

#include "engine/core/NumberRange.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct Kind {
    InputScript::Validator validate;
    InputScript::Handler apply;
};
// The table is a function-local static, built on first use, so registration works even from
// another file's static initialiser.
std::map<std::string, Kind>& Kinds() {
    static std::map<std::string, Kind> k;
    return k;
}
} // namespace

// Registering the same key again replaces both callbacks. Either may be empty: validation and
// replay test for that before calling.
void InputScript::RegisterKind(const std::string& key, Validator validate, Handler apply) {
    Kinds()[key] = {std::move(validate), std::move(apply)};
}

Result<InputScript> InputScript::Load(const std::string& path) {
    std::string text, why;
    if (!Paths::ReadRegularFile(path, text, kMaxBytes, why))
        return Error{path + ": cannot read the input script (" + why + ")"};
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line turns into an Error.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Error{path + ": not valid JSON"};
    return Parse(j, path);
}

Result<InputScript> InputScript::Parse(const nlohmann::json& j, const std::string& source) {
    InputScript script;
    std::string error;
    if (!script.ParseInto(j, source, error)) return Error{error};
    return script;
}

// Stops at the first malformed event and leaves the earlier ones in the list; Parse then drops the
// whole script, so callers never get a partial one.
bool InputScript::ParseInto(const nlohmann::json& j, const std::string& source, std::string& error) {
    _events.clear();
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = source + ": expected {\"events\": [...]}";
        return false;
    }
    const auto& evs = j["events"];
    for (size_t i = 0; i < evs.size(); ++i) {
        const auto& e = evs[i];
        auto fail = [&](const std::string& why) {
            error = fmt::format("{}: events[{}]: {}", source, i, why);
            return false;
        };
        if (!e.is_object()) return fail("an event is an object");
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 0)
            return fail("\"frame\" must be a frame number (0 or more)");
        // The order of these branches decides what an event is: "pointer" wins over "key", and
        // both win over device keys. Apply tests in the same order and must stay in step.
        if (e.contains("pointer")) {
            if (!e["pointer"].is_string()) return fail("\"pointer\" is down, move or up");
            std::string p = e["pointer"].get<std::string>();
            if (p != "down" && p != "move" && p != "up") return fail("\"pointer\" is down, move or up");
            if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number())
                return fail("a pointer event needs numbers x and y");
            // Checked as double because Apply narrows the values to float.
            if (!FitsFloat(e["x"].get<double>()) || !FitsFloat(e["y"].get<double>()))
                return fail("pointer x and y are out of range");
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || Input::KeyFromName(e["key"].get<std::string>()) == KeyCode::None)
                return fail("unknown key name");
            if (!e.contains("state") || !e["state"].is_string() ||
                (e["state"].get<std::string>() != "down" && e["state"].get<std::string>() != "up"))
                return fail("\"state\" is down or up");
        } else {
            bool known = false;
            // An event may carry several registered keys; each validator has to accept it, and
            // Apply later calls each handler, in key order.
            for (auto& [k, kind] : Kinds())
                if (e.contains(k)) {
                    known = true;
                    std::string why;
                    if (kind.validate && !kind.validate(e, why)) return fail(why);
                }
            if (!known) return fail("an event has \"pointer\", \"key\" or a device key");
        }
        // The event is copied, so the script doesn't depend on the caller's JSON document staying
        // alive.
        _events.push_back({e["frame"].get<int64_t>(), std::make_shared<const nlohmann::json>(e)});
    }
    // Apply's binary search needs this order. The sort is stable to keep same-frame events as
    // written: frames 5, 2, 5 become 2, 5, 5 with the two 5s in their original order, so a down
    // stays ahead of its up.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

void InputScript::Apply(int64_t frame) const {
    // Finds the first event at or after the frame. With events at 2, 5, 5, 9, frame 5 runs the two
    // middle ones, and frame 6 lands on 9 and runs nothing.
    auto it = std::lower_bound(_events.begin(), _events.end(), frame,
                               [](const Event& e, int64_t f) { return e.frame < f; });
    for (; it != _events.end() && it->frame == frame; ++it) {
        const auto& e = *it->data;
        if (e.contains("pointer")) {
            std::string p = e["pointer"].get<std::string>();
            float x = e["x"].get<float>(), y = e["y"].get<float>();
            if (p == "down")
                Input::PointerDown(x, y);
            else if (p == "move")
                Input::PointerMove(x, y);
            else
                Input::PointerUp(x, y);
        } else if (e.contains("key")) {
            KeyCode k = Input::KeyFromName(e["key"].get<std::string>());
            if (e["state"].get<std::string>() == "down")
                Input::KeyDown(k);
            else
                Input::KeyUp(k);
        } else {
            for (auto& [k, kind] : Kinds())
                if (e.contains(k) && kind.apply) kind.apply(e);
        }
    }
}

} // namespace engine
