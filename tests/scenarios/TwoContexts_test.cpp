// Two engine contexts in one process, one current at a time: each plays its level exactly as the
// level played alone (the recorded trace of the level checker), and neither sees the other's world.
#include "engine/scene/Reflect.h"
#include "game/devtools/LevelRun.h"
#include "game/foundation/DurableFile.h"
#include "support/EngineTest.h"

#include <fstream>
#include <sstream>

using namespace engine;

namespace two_contexts_test {
class Ticker : public Component {
public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};
} // namespace two_contexts_test

namespace {
using two_contexts_test::Ticker;

std::string ReadAll(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TwoContexts : public testing_support::EngineTest {
protected:
    // Plays `level` on the current context with the bot; true when the trace equals the level alone.
    void ExpectPlaysAsAlone(int level) {
        SCOPED_TRACE(level);
        Vantoro::LevelRunOptions o;
        o.level = level;
        o.trace = TempDir() + "/trace.jsonl";
        const auto result = Vantoro::PlayLevelOnCurrentContext(o);
        EXPECT_EQ(result.outcome, Vantoro::LevelBot::Outcome::Won);
        const std::string alone = ReadAll(FixturePath("traces/level-" + std::to_string(level) + ".jsonl"));
        ASSERT_FALSE(alone.empty());
        EXPECT_TRUE(ReadAll(o.trace) == alone);
        EXPECT_TRUE(CommonUI::DurableFile::Flushes()) << "saves reach the disk again after the run";
    }
};

TEST_F(TwoContexts, EachPlaysItsLevelAsAloneAndKeepsItsOwnWorld) {
    Context& a = Context::Current();
    ExpectPlaysAsAlone(2);
    // A world of a's own that must outlive b untouched.
    SceneObject* kept = SceneObject::Create("Kept");
    auto* ticker = kept->AddComponent<Ticker>();
    RunFrames(3);
    ASSERT_EQ(ticker->ticks, 3);
    const int64_t aFrames = Time::frameCount();
    const size_t aObjects = a.world().ObjectCount();
    {
        Context b;
        ASSERT_TRUE(b.IsCurrent());
        EXPECT_NE(&World::Get(), &a.world());
        EXPECT_EQ(World::Get().Find("Kept"), nullptr);
        EXPECT_EQ(Time::frameCount(), 0);
        ExpectPlaysAsAlone(3);
    }
    // b is gone: a is current again, as b found it.
    ASSERT_TRUE(a.IsCurrent());
    EXPECT_EQ(&World::Get(), &a.world());
    EXPECT_EQ(Time::frameCount(), aFrames);
    EXPECT_EQ(a.world().ObjectCount(), aObjects);
    EXPECT_EQ(World::Get().Find("Kept"), kept);
    RunFrames(1);
    EXPECT_EQ(ticker->ticks, 4);
}

} // namespace

ENGINE_REFLECT(two_contexts_test::Ticker) {}
