// Scene files with mistakes: every problem names the file, the object path and the field, nothing
// is built, nothing crashes; the program refuses to start such a scene with a non-zero status.
#include "engine/core/Paths.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace loading_test {
// The values have a gap, so "Angry" must come out as 3; taking the position of the name in the
// list instead would give 1.
enum class Mood { Calm = 0, Angry = 3 };
// Carries one field for each kind of conversion the tests exercise: float, signed and one-byte
// integers, enum, object reference, list of plain values and list of references. The initial
// values differ from those the tests load, so a field that was skipped shows up in the checks.
class Knobs : public Component {
public:
    float speed = 1;
    int count = 0;
    // One byte wide, so the values 256 and -1 used below lie just past either end of 0 to 255.
    std::uint8_t small = 0;
    Mood mood = Mood::Calm;
    Ref<Transform> target;
    std::vector<Vector3> points;
    std::vector<Ref<Transform>> targets;
};
} // namespace loading_test

// The strings are the spellings a scene may use for the enum; "Sleepy" is not among them and is
// refused by name.
ENGINE_REFLECT(loading_test::Mood) {
    type.Value("Calm", loading_test::Mood::Calm);
    type.Value("Angry", loading_test::Mood::Angry);
}
// These strings are the JSON keys, and errors quote a key after its type, as in
// 'loading_test::Knobs.count'. Changing one means changing the scene texts and the expected
// messages below as well.
ENGINE_REFLECT(loading_test::Knobs) {
    using loading_test::Knobs;
    type.Field("speed", &Knobs::speed);
    type.Field("count", &Knobs::count);
    type.Field("small", &Knobs::small);
    type.Field("mood", &Knobs::mood);
    type.Field("target", &Knobs::target);
    type.Field("points", &Knobs::points);
    type.Field("targets", &Knobs::targets);
}

namespace {

class SceneLoading : public testing_support::EngineTest {
protected:
    std::string dir;
    // The scenes folder has to exist before the first Write, because an ofstream does not create
    // missing folders and its failure would pass unnoticed. The asset root is moved to the
    // temporary folder before the build index is reloaded.
    void SetUp() override {
        EngineTest::SetUp();
        dir = TempDir();
        std::filesystem::create_directories(dir + "/scenes");
        Paths::SetAssetRoot(dir);
        SceneManager::ReloadBuildIndex();
    }
    // Replaces a file of the same name. The stream is a temporary that closes at the end of the
    // statement, so the whole text is on disk before a load that follows.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/scenes/" + name + ".scene.json") << text;
    }
    // Pastes the component text unchecked into a fixed tree, so a test can pass in broken values.
    // Child has id 2 and sits below Root with id 1: {"ref": 1} therefore means the parent, and an
    // error in the components belongs to the path Root/Child.
    static std::string Scene(const std::string& components) {
        return R"({"objects": [{"id": 1, "name": "Root", "children": [{"id": 2, "name": "Child", "components": [)" +
               components + "]}]}]}";
    }
};

TEST_F(SceneLoading, GoodFileBuildsFieldsEnumsReferencesAndLists) {
    Write("Good",
          Scene(R"({"type": "loading_test::Knobs", "speed": 2.5, "mood": "Angry", "target": {"ref": 1},
                           "points": [[1,2,3],[4,5,6]]})"));
    ASSERT_TRUE(SceneManager::LoadFirstScene("Good"));
    auto* k = FindObjectOfType<loading_test::Knobs>();
    ASSERT_NE(k, nullptr);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->mood, loading_test::Mood::Angry);
    ASSERT_TRUE(k->target);
    // The file gives only the id of an object, while the field wants a Transform: id 1 has to
    // resolve to the Transform that belongs to Root.
    EXPECT_EQ(k->target->sceneObject().name(), "Root");
    ASSERT_EQ(k->points.size(), 2u);
    EXPECT_TRUE(k->points[1] == Vector3(4, 5, 6));
}

// A scene's file is parsed once and built from again on every load, until the file changes.
TEST_F(SceneLoading, ALoadAgainBuildsTheSameSceneAndSeesAnEditedFile) {
    // With a null speed the file is left untouched and only loaded again. A missing component
    // gives -1, which matches none of the expected speeds. ASSERT macros return void, so inside
    // this lambda, which returns a float, only EXPECT can be used.
    const auto speedAfterLoad = [&](const char* speed) {
        if (speed)
            Write("Again", Scene(std::string(R"({"type": "loading_test::Knobs", "speed": )") + speed + "}"));
        EXPECT_TRUE(SceneManager::LoadFirstScene("Again"));
        auto* k = FindObjectOfType<loading_test::Knobs>();
        return k ? k->speed : -1.0f;
    };
    EXPECT_FLOAT_EQ(speedAfterLoad("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(speedAfterLoad(nullptr), 2.5f);
    EXPECT_FLOAT_EQ(speedAfterLoad("7"), 7.0f) << "a file of another size";
    // One digit replaces another, so the file size alone cannot reveal the edit.
    EXPECT_FLOAT_EQ(speedAfterLoad("8"), 8.0f) << "a file of the same size, written later";
    // The text stops inside the array, after loads of the same name have succeeded; the earlier
    // result must not be used in its place.
    Write("Again", R"({"objects": [ {"name": "A" )");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Again"));
    EXPECT_TRUE(rec.Logged("not valid JSON")) << "a file broken since is not built from what it was";
}

// A list read once is copied from the parsed file on the next build: the copy is the file's, whatever
// the last build did to its own, and a list of references is read anew so it points into its build.
TEST_F(SceneLoading, ListsBuiltAgainAreTheFilesAndTheirReferencesPointIntoTheNewBuild) {
    Write("Lists", Scene(R"({"type": "loading_test::Knobs", "points": [[1,2,3],[4,5,6]],
                             "targets": [{"ref": 1}, {"ref": 2}]})"));
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lists"));
    auto* first = FindObjectOfType<loading_test::Knobs>();
    ASSERT_NE(first, nullptr);
    // Alters the live component to (9,9,9), (4,5,6), (7,7,7). If the next build shared this list,
    // it would show three points or a changed first one. The pointer is not used after the next
    // load, which replaces the scene.
    first->points[0] = Vector3(9, 9, 9);
    first->points.push_back(Vector3(7, 7, 7));
    ASSERT_TRUE(SceneManager::LoadFirstScene("Lists"));
    auto* k = FindObjectOfType<loading_test::Knobs>();
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->points.size(), 2u);
    EXPECT_TRUE(k->points[0] == Vector3(1, 2, 3));
    ASSERT_EQ(k->targets.size(), 2u);
    ASSERT_TRUE(k->targets[0] && k->targets[1]) << "references into the unloaded build";
    // Compares addresses, not names: the unloaded build had a Child too, so a name could not tell
    // the two builds apart.
    EXPECT_EQ(k->targets[1].Get(), &k->sceneObject().transform());
    EXPECT_EQ(k->targets[0]->sceneObject().name(), "Root");
}

// A template's tree may be edited in place through root(): its next instance reads the new lists.
TEST_F(SceneLoading, ATemplateEditedThroughRootBuildsItsNewLists) {
    // A scene without objects is valid and leaves an active scene for the instances to go into.
    Write("Empty", R"({"objects": []})");
    ASSERT_TRUE(SceneManager::LoadFirstScene("Empty"));
    Template t;
    t.root() = nlohmann::json::parse(R"({"object": {"name": "K", "components": [
                                         {"type": "loading_test::Knobs", "points": []}]}})");
    // Replaces the list inside the existing JSON node, so its address stays the same while its
    // content changes. Only the points of the second instance are returned, and a failed instance
    // gives an empty list, which fails both size checks below.
    const auto pointsOf = [&](const char* points) {
        t.root()["object"]["components"][0]["points"] = nlohmann::json::parse(points); // the same node
        std::vector<Vector3> got;
        for (int i = 0; i < 2; ++i) { // the second instance copies what the first read
            SceneObject* o = Instantiate(t);
            if (!o || !o->GetComponent<loading_test::Knobs>()) return std::vector<Vector3>{};
            got = o->GetComponent<loading_test::Knobs>()->points;
        }
        return got;
    };
    EXPECT_EQ(pointsOf("[[1,2,3]]").size(), 1u);
    // The first call left one point behind, so two points starting with (4,5,6) can only come from
    // the new text.
    const std::vector<Vector3> again = pointsOf("[[4,5,6],[7,8,9]]");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0] == Vector3(4, 5, 6));
}

// One row of the table below. The components text goes through Scene(), so each mistake sits on
// Root/Child; the label serves both the failure message and the generated test name.
struct BadCase {
    const char* label;
    const char* components;
    const char* expected; // fragment of the error
};

// Adds the parameter to the existing fixture, so every case gets its own SetUp and temporary
// folder.
class BadScenes : public SceneLoading, public testing::WithParamInterface<BadCase> {};

TEST_P(BadScenes, ErrorNamesFileObjectAndFieldAndBuildsNothing) {
    const BadCase c = GetParam();
    Write("Bad", Scene(c.components));
    EXPECT_FALSE(SceneManager::LoadFirstScene("Bad"));
    // Root itself is correct, yet it must not be left behind when its child has a mistake.
    EXPECT_EQ(World::Get().ObjectCount(), 0u) << "nothing is built from a bad file";
    // One single error has to hold the file name, the object path and the fragment; finding them
    // spread over several messages does not count.
    bool found = false;
    for (auto& [level, m] : rec.logs)
        if (level == LogLevel::Error && m.find("Bad.scene.json") != std::string::npos &&
            m.find("Root/Child") != std::string::npos && m.find(c.expected) != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << c.label << ": no error mentioning file, object and " << c.expected;
}

// The range cases pick values that JSON can hold but the field cannot: 3000000000 is above the int
// limit of 2147483647, and 1e39 is above the float limit of about 3.4e38. The fragments include
// the number as the loader prints it, so -1e308 is expected as -1e+308.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScenes,
    testing::Values(
        BadCase{"unknown type", R"({"type": "loading_test::Nope"})", "unknown component type"},
        BadCase{"unknown field", R"({"type": "loading_test::Knobs", "sped": 1})",
                "field 'loading_test::Knobs.sped'"},
        // A field read after a list is named from its own object, not from the list's last element.
        BadCase{"unknown field after a list",
                R"({"type": "loading_test::Knobs", "points": [[1,2,3]], "sped": 1})",
                "field 'loading_test::Knobs.sped'"},
        BadCase{"wrong type", R"({"type": "loading_test::Knobs", "speed": "fast"})", "expected a number"},
        BadCase{"unknown enum", R"({"type": "loading_test::Knobs", "mood": "Sleepy"})",
                "\"Sleepy\" is not a value"},
        BadCase{"dangling ref", R"({"type": "loading_test::Knobs", "target": {"ref": 99}})",
                "unknown object id 99"},
        BadCase{"bad list", R"({"type": "loading_test::Knobs", "points": [[1,2]]})", "points[0]"},
        // Numbers that do not fit their field's type are errors, not undefined conversions.
        BadCase{"int from huge negative", R"({"type": "loading_test::Knobs", "count": -1e308})",
                "field 'loading_test::Knobs.count': -1e+308 is out of range"},
        BadCase{"int past its range", R"({"type": "loading_test::Knobs", "count": 3000000000})",
                "3000000000 is out of range: an integer from -2147483648 to 2147483647"},
        BadCase{"unsigned past its range", R"({"type": "loading_test::Knobs", "small": 256})",
                "256 is out of range: an integer from 0 to 255"},
        BadCase{"negative unsigned", R"({"type": "loading_test::Knobs", "small": -1})", "out of range"},
        BadCase{"float past its range", R"({"type": "loading_test::Knobs", "speed": 1e300})",
                "1e+300 is out of range for a float"},
        BadCase{"vector past float", R"({"type": "loading_test::Knobs", "points": [[1e39, 0, 0]]})",
                "points[0]"},
        BadCase{"enum past int", R"({"type": "loading_test::Knobs", "mood": 99999999999})",
                "out of range for an enum"},
        BadCase{"reference id past int", R"({"type": "loading_test::Knobs", "target": {"ref": 99999999999}})",
                "reference id 99999999999 is out of range"}),
    [](const testing::TestParamInfo<BadCase>& i) {
        // Test names may hold only letters, digits and underscores and must be unique, so "unknown
        // enum" becomes "unknown_enum". A new label has to stay within these rules once its spaces
        // are replaced.
        std::string s = i.param.label;
        for (auto& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST_F(SceneLoading, BrokenJsonAndMissingFilesAreErrorsNotCrashes) {
    Write("Broken", R"({"objects": [ {"name": "A" )");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Broken"));
    EXPECT_TRUE(rec.Logged("not valid JSON"));
    EXPECT_FALSE(SceneManager::LoadFirstScene("Missing"));
    EXPECT_TRUE(rec.Logged("\"Missing\" does not exist"));
    EXPECT_FALSE(SceneManager::LoadFirstScene("../etc/passwd"))
        << "scene names never leave the scenes folder";
}

// What used to abort the program: a number too large for a double, names too long for the file system.
TEST_F(SceneLoading, OverflowsAndOverlongNamesAreLoadErrors) {
    // 1e999 is beyond the largest double, about 1.8e308, so the parser itself refuses the text.
    // The error is therefore about the JSON and not about the field, unlike the -1e308 case above,
    // which parses and then fails on its range.
    Write("Overflow", Scene(R"({"type": "loading_test::Knobs", "count": 1e999})"));
    EXPECT_FALSE(SceneManager::LoadFirstScene("Overflow"));
    EXPECT_TRUE(rec.Logged("Overflow.scene.json: not valid JSON"));

    // Common file systems allow 255 bytes for a name, so asking for this one can fail with an
    // error other than "not found". It still has to be reported as a scene that does not exist.
    const std::string longName(300, 'x');
    EXPECT_FALSE(SceneManager::LoadFirstScene(longName));
    EXPECT_TRUE(rec.Logged("does not exist"));

    Write("LongTemplate",
          R"({"objects": [{"name": "T", "template": "templates/)" + longName + R"(.template.json"}]})");
    EXPECT_FALSE(SceneManager::LoadFirstScene("LongTemplate"));
    EXPECT_TRUE(rec.Logged("LongTemplate.scene.json: object 'T': field 'template': templates/xxx"));

    // Two objects with one mistake each, and both must be reported by the same load. 1e20 is past
    // even an unsigned 64-bit integer, and 1e30 is parsed as a floating-point number, so it does
    // not count as an integer id.
    Write("Layer", R"({"objects": [{"name": "L", "layer": 1e20}, {"name": "M", "id": 1e30}]})");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Layer"));
    EXPECT_TRUE(rec.Logged("object 'L': field 'layer': 1e+20 is not a layer"));
    EXPECT_TRUE(rec.Logged("object 'M': field 'id': \"id\" must be an integer"));
    EXPECT_EQ(World::Get().ObjectCount(), 0u);
}

TEST_F(SceneLoading, TemplateThatContainsItselfIsAnError) {
    // SetUp creates only the scenes folder, so this one is needed before the template can be
    // written.
    std::filesystem::create_directories(dir + "/templates");
    // The child names the very file it is in, so expanding it would go on without end; the load
    // has to stop with an error before the stack runs out.
    std::ofstream(dir + "/templates/Loop.template.json")
        << R"({"object": {"name": "L", "children": [{"template": "templates/Loop.template.json"}]}})";
    Write("Loop", R"({"objects": [{"template": "templates/Loop.template.json"}]})");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Loop"));
    EXPECT_TRUE(rec.Logged("nest too deeply"));
}

TEST_F(SceneLoading, ProgramExitsNonZeroForABadStartScene) {
    Write("Bad", Scene(R"({"type": "loading_test::Knobs", "sped": 1})"));
    // Runs the built program in a process of its own, since the exit status is what counts here.
    // The quotes keep a folder name with spaces in one piece.
    std::string cmd = std::string(VANTORO_BINARY_DIR) + "/vantoro --headless --frames 5 --assets '" + dir +
                      "' --scene Bad > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    // The same command with a good scene must return 0. Without this run, a program that could not
    // be started at all would also satisfy the check above.
    Write("Empty", R"({"objects": []})");
    cmd = std::string(VANTORO_BINARY_DIR) + "/vantoro --headless --frames 5 --assets '" + dir +
          "' --scene Empty > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace
