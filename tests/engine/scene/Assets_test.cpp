// Asset loading gives the asset or the reason it cannot, whichever shape the loader was written in,
// and a failure is never cached as an asset.
#include "engine/scene/Assets.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

#include <fstream>
#include <functional>
#include <stdexcept>

using engine::Assets;
using engine::Error;
using engine::Result;

namespace assets_test {

struct Probe {
    std::string text;
};
// A type of its own, because loaders are registered by type and this one goes with the older
// loader shape.
struct OlderProbe {
    std::string text;
};

// Counts runs of the Probe loader, failed ones included, as it goes up before the file is read. It
// is shared by the tests, so one that checks it sets it to zero first.
int probeLoads = 0;

// "ok" files load, "throw" files throw, "null" files give no asset without saying why.
const bool g_loaders = [] {
    // Registered while statics are initialised, before the tests run. This shape can fail in three
    // ways: return an Error, throw, or return an empty pointer.
    Assets::RegisterLoader<Probe>({".probe"}, [](const std::string& abs) -> Result<std::shared_ptr<void>> {
        ++probeLoads;
        std::ifstream in(abs);
        std::string text;
        std::getline(in, text);
        if (text == "throw") throw std::runtime_error("boom");
        // An empty pointer is a successful Result as far as the type can tell, so it is up to
        // Assets to turn it into a failure.
        if (text == "null") return std::shared_ptr<void>();
        if (text != "ok") return Error{abs + ": not ok"};
        // The pointer to void keeps the deleter that make_shared gave it, so the Probe is still
        // destroyed as a Probe.
        return std::shared_ptr<void>(std::make_shared<Probe>(Probe{text}));
    });
    Assets::RegisterLoader<OlderProbe>(
        {".older"}, [](const std::string& abs, std::string& error) -> std::shared_ptr<void> {
            std::ifstream in(abs);
            std::string text;
            std::getline(in, text);
            if (text != "ok") {
                // The older shape has no Result: it returns null and leaves the reason in the
                // caller's string.
                error = abs + ": not ok";
                return nullptr;
            }
            return std::make_shared<OlderProbe>(OlderProbe{text});
        });
    return true;
}();

class AssetsTest : public testing_support::EngineTest {
protected:
    std::string File(const std::string& name, const std::string& text) {
        const std::string path = TempDir() + "/" + name;
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before the path is handed to a loader.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(AssetsTest, EachFailureSaysWhyAndNamesTheFile) {
    struct Case {
        const char* what;
        // Called from the loop, so each case writes and loads its file under its own trace instead
        // of while the table is built.
        std::function<Result<bool>()> load;
        const char* message;
    };
    // Brings results of different asset types to one type for the table. A success holding a null
    // pointer becomes false but stays Ok, so the loop still reports it.
    auto failed = [](const auto& r) -> Result<bool> {
        if (r) return r->get() != nullptr;
        return r.GetError();
    };
    const Case cases[] = {
        {"missing file", [&] { return failed(Assets::TryLoad<Probe>("nowhere/x.probe")); },
         "nowhere/x.probe: no such asset"},
        {"no loader", [&] { return failed(Assets::TryLoad<int>(File("x.int", "1"))); },
         "no loader for this kind of asset"},
        {"loader's reason", [&] { return failed(Assets::TryLoad<Probe>(File("a.probe", "no"))); },
         "a.probe: not ok"},
        {"loader throws", [&] { return failed(Assets::TryLoad<Probe>(File("b.probe", "throw"))); },
         "b.probe: cannot be read (boom)"},
        {"loader gives nothing", [&] { return failed(Assets::TryLoad<Probe>(File("c.probe", "null"))); },
         "c.probe: cannot be read"},
        {"older loader's reason", [&] { return failed(Assets::TryLoad<OlderProbe>(File("d.older", "no"))); },
         "d.older: not ok"},
        {"damaged template",
         [&] { return failed(Assets::TryLoad<engine::Template>(File("e.template.json", "{"))); },
         "e.template.json: not valid JSON"},
        {"template without object",
         [&] { return failed(Assets::TryLoad<engine::Template>(File("f.template.json", "{}"))); },
         "a template holds one \"object\""},
        {"unknown resource", [&] { return failed(Assets::TryLoadResource<Probe>("Nothing")); },
         "no resource named \"Nothing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<bool> r = c.load();
        // Stops here on a success, as the next line reads an error that would not be there.
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.GetError().message.find(c.message), std::string::npos) << r.GetError().message;
    }
}

TEST_F(AssetsTest, AnAssetLoadsOnceAndAFailureIsTriedAgain) {
    const std::string bad = File("g.probe", "null");
    probeLoads = 0;
    EXPECT_FALSE(Assets::TryLoad<Probe>(bad).Ok());
    EXPECT_FALSE(Assets::TryLoad<Probe>(bad).Ok());
    EXPECT_EQ(probeLoads, 2) << "nothing was cached for the failure";

    const std::string good = File("h.probe", "ok");
    std::string error = "stale";
    auto first = Assets::Load<Probe>(good, &error);
    // Has to stop on null: otherwise two failed loads would compare equal below and pass for a
    // cached asset.
    ASSERT_TRUE(first);
    EXPECT_EQ(error, "") << "a success empties the caller's error";
    EXPECT_EQ(Assets::Load<Probe>(good), first);
    // Two failed tries and one good load make three; the second load of the good file came from
    // the cache.
    EXPECT_EQ(probeLoads, 3);
    EXPECT_EQ(Assets::Load<Probe>(bad, &error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(AssetsTest, AnOlderLoaderStillLoads) {
    auto p = Assets::TryLoad<OlderProbe>(File("i.older", "ok"));
    ASSERT_TRUE(p.Ok()) << p.GetError().message;
    EXPECT_EQ((*p)->text, "ok");
}

} // namespace assets_test
