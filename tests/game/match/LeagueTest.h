#pragma once

// A small league on disk (level list, countries, league, item templates, start scenes) and a fresh save
// folder per test, so that each test plays the start scene as the game does.
#include "support/EngineTest.h"

#include "engine/core/Random.h"
#include "engine/scene/Assets.h"
#include "game/foundation/SaveSystem.h"
#include "game/match/GameLevelListSettings.h"
#include "game/match/GameManager.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace LeagueTesting {

/// The league file the fixture writes.
struct LeagueFiles {
    int countries = 3;
    int perCountry = 9;
    int milestone = 3;
    std::vector<std::string> cores = {"Core A", "Core B", "Core C"};
    /// Core scene of country i (cycled); empty keeps the loader's.
    std::vector<std::string> countryCores = {"Day", "Dusk", ""};
};

class LeagueTest : public testing_support::EngineTest {
public: // helpers for the tables of cases too
    std::string root;
    std::string bin;

    void SetUp() override {
        EngineTest::SetUp();
        root = TempDir();
        const std::string data = TempDir();
        bin = data + "/bin/";
        engine::Paths::SetPersistentDataPath(data);
        Vantoro::GameLevelListSettings::ResetInstance();
        engine::Assets::ClearCache();
        engine::Random::InitState(11);
        WriteLevelList(R"({"type": "Vantoro::GameLevelListSettings", "sceneNameBase": "Level ",
                           "levelCount": 60, "coreSceneName": "Default Stadium"})");
        WriteLeague({});
        Write("ui/Item.template.json", R"({"object": {"name": "Small", "components": [
            {"type": "engine::UIRect", "sizeDelta": [40, 40]}, {"type": "engine::Image"}]}})");
        Write("ui/Big.template.json", R"({"object": {"name": "Big", "components": [
            {"type": "engine::UIRect", "sizeDelta": [60, 60]}, {"type": "engine::Image"}],
            "children": [{"name": "Star", "components": [{"type": "engine::UIRect"}, {"type": "engine::Image"}]}]}})");
        WriteStartScene("First Scene", false);
        WriteStartScene("One Object", true);
        engine::Paths::SetAssetRoot(root);
    }

    /// A new save folder and fresh static state, as on a new device; the league files are rewritten.
    void FreshRun(const LeagueFiles& files = {}) {
        NewContext();
        engine::Paths::SetPersistentDataPath(TempDir());
        bin = engine::Paths::PersistentDataPath() + "/bin/";
        Vantoro::GameLevelListSettings::ResetInstance();
        engine::Assets::ClearCache();
        WriteLeague(files);
        rec.logs.clear();
        rec.trace.clear();
    }

    void TearDown() override {
        Vantoro::GameLevelListSettings::ResetInstance();
        engine::Assets::ClearCache();
        EngineTest::TearDown();
    }

    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(root) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void WriteLevelList(const std::string& json) const {
        Write("resources/GameLevelListSettings.asset.json", json);
    }
    /// Country i has a one-colour flag of its own, so the map's images tell the countries apart.
    void WriteLeague(const LeagueFiles& files) const {
        std::string countries;
        for (int i = 0; i < files.countries; ++i) {
            const std::string core =
                files.countryCores.empty()
                    ? std::string()
                    : files.countryCores[static_cast<size_t>(i) % files.countryCores.size()];
            Write(fmt::format("league/C{}.asset.json", i),
                  fmt::format(R"({{"type": "Vantoro::CountryAsset", "countryName": "Country {}",
                                 "sprite": {{"flag": {{"colors": [[{}, 0.5, 0.25, 1]]}}}},
                                 "CountryCoreSceneName": "{}"}})",
                              i, 0.05 * i, core));
            countries += fmt::format(R"({}{{"asset": "league/C{}.asset.json"}})", i ? ", " : "", i);
        }
        std::string cores;
        for (size_t i = 0; i < files.cores.size(); ++i)
            cores += fmt::format(R"({}"{}")", i ? ", " : "", files.cores[i]);
        Write("league/League.asset.json",
              fmt::format(R"({{"type": "Vantoro::LeagueSettingsAsset", "milestoneLevels": {},
                             "LevelsPerCountry": {}, "countryAssets": [{}], "CoreSceneNames": [{}],
                             "finishedLevelColor": [0, 1, 0, 1], "currentLevelColor": [1, 1, 0, 1],
                             "inactiveLevelColor": [0.5, 0.5, 0.5, 1]}})",
                          files.milestone, files.perCountry, countries, cores));
    }
    /// The match shell. `oneObject` puts the league first on one object with the loader and the
    /// controller, so it is created before them.
    void WriteStartScene(const std::string& name, bool oneObject) const {
        const std::string league = R"({"type": "Vantoro::LeagueSystem",
                "settings": {"asset": "league/League.asset.json"},
                "currentCountryImage": {"ref": 4}, "nextCountryImage": {"ref": 5},
                "currentCountryNameText": {"ref": 7}, "LevelsLayout": {"ref": 6},
                "LevelItemTemplate": {"asset": "ui/Item.template.json"},
                "BigLevelItemTemplate": {"asset": "ui/Big.template.json"}})";
        const std::string mapChildren = R"("children": [
                {"id": 4, "name": "Current Flag", "components": [{"type": "engine::UIRect"}, {"type": "engine::Image"}]},
                {"id": 5, "name": "Next Flag", "components": [{"type": "engine::UIRect"}, {"type": "engine::Image"}]},
                {"id": 7, "name": "Current Name", "components": [{"type": "engine::UIRect"}, {"type": "engine::Text"}]},
                {"id": 6, "name": "Levels", "components": [{"type": "engine::UIRect"}]}])";
        std::string objects;
        if (oneObject)
            objects = R"({"id": 3, "name": "Match Shell", "components": [)" + league +
                      R"(, {"type": "Vantoro::LevelSystem"}, {"type": "Vantoro::GameStarter"},
                          {"type": "Vantoro::GameManager"}], )" +
                      mapChildren + "}";
        else
            objects = R"(
                {"id": 1, "name": "Game Manager", "components": [{"type": "Vantoro::GameStarter"}, {"type": "Vantoro::GameManager"}]},
                {"id": 2, "name": "Level System", "components": [{"type": "Vantoro::LevelSystem"}]},
                {"id": 3, "name": "Level Map", "components": [)" +
                      league + "], " + mapChildren + "}";
        Write("scenes/" + name + ".scene.json", "{\"objects\": [" + objects + "]}");
    }

    /// Loads the start scene the way a retry, a revive or the next level does.
    Vantoro::LeagueSystem* StartScene(const std::string& name = "First Scene") {
        engine::SceneManager::LoadScene(name);
        RunFrames(1);
        return League();
    }
    static Vantoro::LeagueSystem* League() { return engine::FindObjectOfType<Vantoro::LeagueSystem>(true); }
    static Vantoro::LevelSystem* Loader() { return engine::FindObjectOfType<Vantoro::LevelSystem>(true); }
    static int Asked() { return Loader() ? Loader()->CurrentLevel : -1; }
    static void Win() { Vantoro::GameManager::Instance()->PlayerGoaled(); }
    static void SavePlace(int country, int level) {
        CommonUI::SaveSystem::SetInt("countryIndex", country);
        CommonUI::SaveSystem::SetInt("level", level);
    }
    static std::optional<InfiniteLeagueSaveData> Record() {
        return CommonUI::SaveSystem::Load<InfiniteLeagueSaveData>("InfiniteLeague");
    }
    /// "file/key" of every save since the recorder started or was cleared.
    std::vector<std::string> Saves() const {
        std::vector<std::string> out;
        for (const auto& e : rec.TraceOf("save"))
            out.push_back(e["file"].get<std::string>() + "/" + e["key"].get<std::string>());
        return out;
    }
    /// The flag sprite of country i as the league asset holds it.
    static const engine::Sprite* Flag(int i) { return League()->settings->Country(i)->sprite.get(); }
    /// The flag a map image shows (null: none).
    static const engine::Sprite* Shown(const std::string& image) { return MapImage(image)->sprite.get(); }
    static engine::Image* MapImage(const std::string& name) {
        return League()->transform().Find(name)->sceneObject().GetComponent<engine::Image>();
    }
};

} // namespace LeagueTesting
