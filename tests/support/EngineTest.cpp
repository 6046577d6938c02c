/*
 * Gives engine tests a context of their own, a recorder of logs and trace events, and helpers to
 * step frames, find objects and make temporary folders. SetUp builds the context before it starts
 * the recorder, and from then on the two listeners append to the vectors that Logged, CountLogs
 * and TraceOf search. TearDown undoes this and deletes the folders TempDir noted.
 */
#include "support/EngineTest.h"

#include <filesystem>
#include <random>

namespace testing_support {

namespace {
void OnTrace(const nlohmann::ordered_json& e, void* user) {
    static_cast<Recorder*>(user)->trace.push_back(e);
}
} // namespace

void Recorder::Start() {
    // Started again mid-test: the first listener would outlive the recorder.
    if (logId) engine::Log::RemoveListener(logId);
    logs.clear();
    trace.clear();
    // The listener keeps this pointer, so the recorder must stay at its address until Stop.
    logId = engine::Log::AddListener([this](engine::LogLevel l, const std::string& m) {
        logs.push_back({l, m});
    });
    engine::Trace::SetListener(&OnTrace, this);
}

void Recorder::Stop() {
    engine::Log::RemoveListener(logId);
    logId = 0;
    engine::Trace::SetListener(nullptr, nullptr);
}

bool Recorder::Logged(const std::string& fragment) const {
    for (auto& [l, m] : logs)
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

int Recorder::CountLogs(engine::LogLevel level) const {
    int n = 0;
    for (auto& [l, m] : logs)
        if (l == level) ++n;
    return n;
}

std::vector<nlohmann::ordered_json> Recorder::TraceOf(const std::string& type) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : trace)
        if (e["type"] == type) out.push_back(e);
    return out;
}

void EngineTest::SetUp() {
    engine::Log::SetEcho(false);
    _context = std::make_unique<engine::Context>();
    engine::Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    engine::SceneManager::ReloadBuildIndex();
    rec.Start();
}

void EngineTest::TearDown() {
    // The context goes first, while the recorder still listens, so what its destruction logs is
    // recorded too.
    _context.reset();
    rec.Stop();
    engine::Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    engine::SceneManager::ReloadBuildIndex();
    // With an error code, a folder that can't be removed doesn't throw.
    std::error_code ec;
    for (auto& t : _temps)
        std::filesystem::remove_all(t, ec);
}

engine::SceneObject* EngineTest::FindObject(const std::string& name) {
    engine::SceneObject* found = nullptr;
    engine::World::Get().ForEachObject(
        [&](engine::SceneObject& o) {
            if (o.name() != name) return true;
            found = &o;
            return false;
        },
        true);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void EngineTest::NewContext() {
    // Assigning alone would construct the new context while the old one still lived.
    _context.reset();
    _context = std::make_unique<engine::Context>();
}

void EngineTest::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        engine::Input::BeginFrame();
        engine::Engine::Frame(dt);
    }
}

void EngineTest::RunSeconds(double seconds, double dt) {
    double end = engine::Time::timeAsDouble() + seconds;
    // Sixty steps of 1/60 may sum to just under 1; the 1e-9 slack prevents a 61st frame. The guard
    // ends the loop when dt is 0.
    for (int guard = 0; engine::Time::timeAsDouble() < end - 1e-9 && guard < 1000000; ++guard)
        RunFrames(1, dt);
}

std::string EngineTest::FixturePath(const std::string& relative) {
    return std::string(VANTORO_TEST_FIXTURES) + "/" + relative;
}

std::string EngineTest::TempDir() {
    std::random_device rd;
    // The count keeps names within one test distinct even if the random number repeats.
    auto dir = std::filesystem::temp_directory_path() /
               ("vantoro-test-" + std::to_string(rd()) + "-" + std::to_string(_temps.size()));
    std::filesystem::create_directories(dir);
    _temps.push_back(dir.string());
    return dir.string();
}

} // namespace testing_support
