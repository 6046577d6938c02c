/*
 * Starts game services and gives the player a persistent id kept in a JSON record. InitializeAsync
 * checks the request, then StartUp does the file work on a worker thread, or inline on Emscripten,
 * and its Outcome returns through MainThreadQueue to Finish, which sets the state and answers the
 * waiting completions. The worker gets copies and never touches GameServicesState. Each start
 * carries the generation it began in, and Reset raises that number to make a late result void.
 */
#include "engine/services/GameServices.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/services/MainThreadQueue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace engine {

namespace {
namespace fs = std::filesystem;

// What a start brings back to the main thread: failure counts only when ok is false, while a
// warning can accompany either result.
struct Outcome {
    bool ok = false;
    GameServices::RequestFailure failure;
    std::string playerId;
    std::string warning;
};

} // namespace

struct GameServicesState {
    bool attached = false;
    GameServices::State state = GameServices::State::Uninitialized;
    std::string environment, playerId;
    // Completions of the running start and of repeated calls for the same environment; Finish
    // answers them in order of arrival.
    std::vector<GameServices::Completion> waiting;
    std::thread worker;
    // Results of a start begun before the world was emptied are dropped.
    uint64_t generation = 0;
};

namespace {
GameServicesState& Services() {
    return ContextSlot<GameServicesState>::Get();
}

void JoinWorker() {
    if (Services().worker.joinable()) Services().worker.join();
}

void AttachServices() {
    auto& s = Services();
    if (s.attached) return;
    s.attached = true;
    MainThreadQueue::Attach();
}

bool ValidEnvironment(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
    return true;
}

// Must accept what NewPlayerId makes, two zero-padded groups of 16 lowercase hex digits; a stored
// id that fails here is replaced by a new one.
bool ValidPlayerId(const nlohmann::json& j) {
    if (!j.is_string() || j.get<std::string>().size() != 32) return false;
    for (char c : j.get<std::string>())
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewPlayerId() {
    std::random_device rd;
    // The random device yields 32 bits a call, so two calls fill the 64-bit seed.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    return fmt::format("{:016x}{:016x}", gen(), gen());
}

// Runs on the worker thread: no engine state, only the folder it was given.
Outcome StartUp(const std::string& dataDir, const std::string& environment) {
    Outcome out;
    fs::path file = fs::path(dataDir) / "game-services.json";
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        // With exceptions off, bad JSON gives a discarded value, which takes the damaged path
        // below instead of throwing.
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded() && j.is_object() && j.contains("playerId") && ValidPlayerId(j["playerId"]))
            out.playerId = j["playerId"].get<std::string>();
        else
            out.warning = fmt::format("{} was damaged: a new player id was made", file.string());
    }
    if (out.playerId.empty()) out.playerId = NewPlayerId();

    // The record is rewritten on every start, so a kept id is stored again with the current
    // environment.
    nlohmann::ordered_json record;
    record["playerId"] = out.playerId;
    record["environment"] = environment;
    // Written beside and renamed over, so a crash mid-write never leaves half a record.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (o) o << record.dump(2) << '\n';
        if (!o) {
            out.failure = {GameServices::StorageUnavailable,
                           fmt::format("Cannot write {}: {}", tmp.string(), std::strerror(errno))};
            return out;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        out.failure = {GameServices::StorageUnavailable,
                       fmt::format("Cannot write {}: {}", file.string(), ec.message())};
        return out;
    }
    out.ok = true;
    return out;
}

void Finish(const Outcome& r, uint64_t generation) {
    auto& s = Services();
    // A start begun in generation 0 may report after Reset has made it 1: the result is dropped,
    // and its completions were already cleared.
    if (generation != s.generation) return;
    JoinWorker();
    if (!r.warning.empty()) Log::Warning(r.warning);
    s.state = r.ok ? GameServices::State::Initialized : GameServices::State::Failed;
    if (r.ok) s.playerId = r.playerId;
    // The list is moved out first, since a completion may call InitializeAsync and add to it
    // during the loop.
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& done : waiting)
        if (done) done(r.ok ? nullptr : &r.failure);
}

// Posted so that the completion never runs inside InitializeAsync; the task owns the failure that
// the pointer refers to.
void FailLater(GameServices::Completion done, GameServices::RequestFailure failure) {
    MainThreadQueue::Post([done = std::move(done), failure] {
        if (done) done(&failure);
    });
}
} // namespace

void GameServices::InitializeAsync(const InitializationOptions& options, Completion done) {
    AttachServices();
    auto& s = Services();
    const std::string& env = options.environmentName();
    if (!ValidEnvironment(env)) {
        FailLater(std::move(done), {InvalidArgument, fmt::format("Invalid environment name \"{}\"", env)});
        return;
    }
    // A Failed state does not enter this branch, so a later call starts over, even for another
    // environment.
    if (s.state == State::Initialized || s.state == State::Initializing) {
        if (env != s.environment) {
            FailLater(std::move(done),
                      {Conflict, fmt::format("Game services already started for the environment \"{}\"",
                                             s.environment)});
        } else if (s.state == State::Initializing) {
            s.waiting.push_back(std::move(done));
        } else {
            MainThreadQueue::Post([done = std::move(done)] {
                if (done) done(nullptr);
            });
        }
        return;
    }
    // Assigning to a std::thread that is still joinable terminates the program, so a previous
    // worker is joined first.
    JoinWorker();
    s.state = State::Initializing;
    s.environment = env;
    s.playerId.clear();
    s.waiting.push_back(std::move(done));
    const std::string dataDir = Paths::PersistentDataPath();
    const uint64_t generation = s.generation;
#ifdef __EMSCRIPTEN__
    // The page has no threads: start up here; the answer still arrives on a later frame.
    Outcome r = StartUp(dataDir, env);
    MainThreadQueue::Post([r, generation] { Finish(r, generation); });
#else
    s.worker = std::thread([dataDir, env, generation] {
        Outcome r = StartUp(dataDir, env);
        MainThreadQueue::Post([r, generation] { Finish(r, generation); });
    });
#endif
}

GameServices::State GameServices::state() {
    return Services().state;
}

const std::string& GameServices::environment() {
    return Services().environment;
}

const std::string& GameServices::playerId() {
    return Services().playerId;
}

void GameServices::Reset() {
    // Joined before the generation rises: the worker has then posted its result, and Finish will
    // find it out of date.
    JoinWorker();
    auto& st = Services();
    ++st.generation;
    st.state = GameServices::State::Uninitialized;
    st.environment.clear();
    st.playerId.clear();
    st.waiting.clear();
}

ModuleState GameServices::NewState() {
    return MakeModuleState<GameServicesState>();
}

} // namespace engine
