/*
 * Turns game events into JSON lines and hands them to a JsonLinesWriter. The state lives in the
 * context's slot, and the existence of the writer is what counts as initialised: before that,
 * finished lines wait in a bounded list, which Initialize drains behind a session_start line.
 * Permission answers and write errors come back through MainThreadQueue. Reset drops the writer
 * and the list, after which Initialize can open the log again.
 */
#include "engine/services/AnalyticsClient.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/Version.h"
#include "engine/services/JsonLinesWriter.h"
#include "engine/services/MainThreadQueue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct AnalyticsState {
    // Stays set across Reset, so the queue is attached once per state object.
    bool attached = false;
    std::unique_ptr<JsonLinesWriter> writer;
    std::vector<std::string> pending;
    bool pendingOverflowReported = false;
    TrackingAuthorization tracking = TrackingAuthorization::NotDetermined;
};

namespace {
AnalyticsState& S() {
    return ContextSlot<AnalyticsState>::Get();
}

void Attach() {
    auto& s = S();
    if (s.attached) return;
    s.attached = true;
    MainThreadQueue::Attach();
}

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The tm struct counts years from 1900 and months from 0: May 2024 is held as 124 and 4 and
    // printed as 2024-05.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

// Only ASCII passes: "level_won" is accepted, while "2nd_try" fails on its first character.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

std::string MakeLine(const std::string& name, const nlohmann::json& parameters) {
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = parameters;
    line["frame"] = Time::frameCount();
    line["utc"] = UtcNow();
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

void AnalyticsClient::Initialize() {
    Attach();
    auto& s = S();
    if (s.writer) return;
    std::string path = (std::filesystem::path(Paths::PersistentDataPath()) / "analytics.jsonl").string();
    // The callback posts instead of logging directly, so the error is logged on the main thread
    // whichever thread reports it.
    s.writer = std::make_unique<JsonLinesWriter>(path, [](const std::string& message) {
        MainThreadQueue::Post([message] { Log::Errorf("Analytics log not written: {}", message); });
    });
    s.writer->Append(MakeLine("session_start", {{"version", Version()}}));
    // Waiting lines were stamped when they were logged, so their frame and utc can be earlier than
    // those of the session_start line above them.
    for (auto& line : s.pending)
        s.writer->Append(std::move(line));
    s.pending.clear();
}

bool AnalyticsClient::IsInitialized() {
    return S().writer != nullptr;
}

bool AnalyticsClient::TrackingPermissionRequired() {
    return false;
}

void AnalyticsClient::RequestTrackingPermission(std::function<void(TrackingAuthorization)> listener) {
    Attach();
    // The stored answer changes when the posted task runs; until then trackingAuthorization still
    // gives the old value.
    MainThreadQueue::Post([listener = std::move(listener)] {
        S().tracking = TrackingAuthorization::Authorized;
        if (listener) listener(TrackingAuthorization::Authorized);
    });
}

TrackingAuthorization AnalyticsClient::trackingAuthorization() {
    return S().tracking;
}

void AnalyticsClient::LogEvent(const std::string& name) {
    LogEvent(name, nlohmann::json::object());
}

void AnalyticsClient::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    Attach();
    if (!ValidName(name)) {
        Log::Errorf("Analytics event \"{}\" dropped: a name is 1 to 40 letters, digits and underscores, "
                    "starting with a letter",
                    name);
        return;
    }
    ENGINE_REQUIRE(parameters.is_object(), Error,
                   "Analytics event \"{}\" dropped: its parameters must be a JSON object", name);
    auto& s = S();
    std::string line = MakeLine(name, parameters);
    if (s.writer) {
        s.writer->Append(std::move(line));
        return;
    }
    // With 1000 lines waiting the next one is dropped and the older ones are kept; the flag limits
    // the warning to one until Reset.
    if (s.pending.size() >= MaxPendingEvents) {
        if (!s.pendingOverflowReported)
            Log::Warningf("Analytics is not initialised: events beyond {} are dropped", MaxPendingEvents);
        s.pendingOverflowReported = true;
        return;
    }
    s.pending.push_back(std::move(line));
}

void AnalyticsClient::Flush() {
    if (S().writer) S().writer->Flush();
}

std::string AnalyticsClient::filePath() {
    return S().writer ? S().writer->path() : std::string();
}

void AnalyticsClient::Reset() {
    auto& st = S();
    st.writer.reset();
    st.pending.clear();
    st.pendingOverflowReported = false;
    st.tracking = TrackingAuthorization::NotDetermined;
}

ModuleState AnalyticsClient::NewState() {
    return MakeModuleState<AnalyticsState>();
}

} // namespace engine
