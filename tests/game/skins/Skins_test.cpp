/*
 * Plays through the skin shop with the game's own assets: the first start, purchases, restarts and
 * the models that wear the result. A test builds a SkinManager, which matches the stored record
 * against its list of assets; a tap on an entry then leads through the popup's buttons to a
 * purchase or a selection. A selection also changes what the footballer, the ball, the shop lists
 * and the showcase display. The wallet in GameEconomy and the record in SkinDataSaver are static,
 * so a restart inside a test has to clear them as well as the scene. The last tests draw ball
 * icons and compare their pixels.
 */
#include "game/foundation/SaveStoreTest.h"

#include "engine/animation/BallRig.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/economy/GameEconomy.h"
#include "game/foundation/SaveKeys.h"
#include "game/match/GenericPopup.h"
#include "game/match/PopupData.h"
#include "game/skins/BallPattern.h"
#include "game/skins/BallSkinChanger.h"
#include "game/skins/CharacterShowCaser.h"
#include "game/skins/SkinColorSelect.h"
#include "game/skins/SkinIconPainter.h"
#include "game/skins/SkinSelectMenu.h"

#include "game/skins/SkinChanger.h"
#include "game/skins/SkinDataSaver.h"
#include "game/skins/SkinManager.h"
#include "game/skins/SkinUIVisualItem.h"
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using namespace Vantoro;
using engine::SceneObject;

/// A small catalogue of the game's own skins and the message box, on a fresh data folder.
class SkinsTest : public SaveStoreTesting::SaveStoreTest {
protected:
    static std::shared_ptr<SkinAsset> Skin(const std::string& file) {
        return engine::Assets::Load<SkinAsset>("data/skins/" + file + ".asset.json");
    }
    // Classic Red (free, 0), Zebra Stripes (150 coins, 2), Night Keeper (5 gems, 8), Classic Ball (free, 0),
    // Star Ball (120 coins, 2).
    SkinManager* MakeManager(std::vector<std::shared_ptr<SkinAsset>> assets = {}) {
        // An empty list stands for the five default skins. IDs repeat between the types (0 and 2
        // are each both a kit and a ball), so a skin is identified by its ID together with its
        // type.
        if (assets.empty())
            assets = {Skin("ClassicRed"), Skin("ZebraStripes"), Skin("NightKeeper"), Skin("ClassicBall"),
                      Skin("StarBall")};
        SceneObject* o = SceneObject::Create("Skin Manager");
        // The object stays inactive while it is put together, so the manager wakes with its assets
        // already in place. Added to an active object, it would start with an empty catalogue.
        o->SetActive(false);
        auto* m = o->AddComponent<SkinManager>();
        m->skinAssets = std::move(assets);
        o->SetActive(true);
        return m;
    }
    GenericPopup* MakePopup() {
        SceneObject* root = SceneObject::Create("Popup");
        root->SetActive(false);
        // Makes one named child of the popup for each field that is otherwise linked in a scene.
        auto part = [&](const char* name) {
            SceneObject* c = SceneObject::Create(name);
            c->transform().SetParent(&root->transform(), false);
            return c;
        };
        auto* p = root->AddComponent<GenericPopup>();
        p->background = part("Background");
        p->popup = part("Box");
        p->rightButton = part("Right")->AddComponent<engine::Button>();
        p->leftButton = part("Left")->AddComponent<engine::Button>();
        p->title = part("Title")->AddComponent<engine::Text>();
        p->body = part("Body")->AddComponent<engine::Text>();
        p->rightButtonText = part("RightText")->AddComponent<engine::Text>();
        p->leftButtonText = part("LeftText")->AddComponent<engine::Text>();
        // The box and its background are hidden before the root becomes active, so the popup
        // starts closed but ready to be shown.
        p->popup->SetActive(false);
        p->background->SetActive(false);
        root->SetActive(true);
        return p;
    }
    // Makes an entry without badges, price text or icon, enough for testing what a tap does. The
    // manager must know the pair of ID and type, because the result of GetSkin is dereferenced.
    SkinUIVisualItem* Entry(SkinManager& m, int id, SkinType type) {
        auto* item = SceneObject::Create("Entry")->AddComponent<SkinUIVisualItem>();
        item->Init(*m.GetSkin(id, type));
        return item;
    }
    // Counts how often the skin record was written. Compared before and after an action, it shows
    // whether that action saved anything.
    int SkinSaves() const {
        int n = 0;
        for (auto& e : rec.TraceOf("save"))
            if (e["file"] == "SData") ++n;
        return n;
    }
};

TEST_F(SkinsTest, FirstStartOwnsTheFreeSkinsAndTheFirstLevelLoadPutsSkinZeroOfEachTypeInUse) {
    SkinManager* m = MakeManager();
    std::vector<std::pair<int, bool>> owned;
    for (const SkinData& s : m->Skins()) {
        // The free skins are owned from the start, the priced ones are not, and none is worn until
        // a level has loaded.
        owned.push_back({s.ID, s.IsUnlocked()});
        EXPECT_FALSE(s.IsInUse()) << s.skinName;
    }
    EXPECT_EQ(owned,
              (std::vector<std::pair<int, bool>>{{0, true}, {2, false}, {8, false}, {0, true}, {2, false}}));
    // The first start writes the record at once, without waiting for a purchase.
    ASSERT_TRUE(Exists("SData"));
    std::vector<std::string> selected;
    // The event takes an object and a member function, so a small local type collects the names.
    struct Listener {
        std::vector<std::string>* out;
        void On(const SkinData& s) { out->push_back(s.skinName); }
    } listener{&selected};
    SkinManager::onNewSkinSelected.Add(&listener, &Listener::On);
    m->Handle_LevelLoadedAsync();
    // The order is part of the expectation: the ball is announced before the character.
    EXPECT_EQ(selected, (std::vector<std::string>{"ClassicBall", "ClassicRed"}));
    EXPECT_TRUE(m->GetSkin(0, SkinType::Character)->IsInUse());
    // The manager's skin and the stored record each keep an in-use mark, and both have to change.
    EXPECT_TRUE(SkinDataSaver::GetLoadedSkinData(0, SkinType::Ball)->IsInUsed);
    // Icons come from the models themselves, built when the shop first shows them, not at the start.
    SkinData* zebra = m->GetSkin(2, SkinType::Character);
    EXPECT_FALSE(zebra->skinIcon);
    const std::shared_ptr<engine::Sprite> icon = zebra->Icon();
    ASSERT_TRUE(icon);
    // The second call returns the same sprite object, not an equal one painted again.
    EXPECT_EQ(zebra->Icon(), icon) << "drawn once";
}

TEST_F(SkinsTest, TooFewCoinsOpensTheShortagePopupAndChangesNothing) {
    GenericPopup* popup = MakePopup();
    SkinManager* m = MakeManager();
    // One coin less than the price of 150.
    GameEconomy::SetCoin(149);
    // Counted after the manager is made, because its first start saves the record too.
    const int saves = SkinSaves();
    Entry(*m, 2, SkinType::Character)->OnClickButton();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->title->text, "Not enough Coins.");
    EXPECT_EQ(popup->body->text, "You don't have enough Coins!");
    // The shortage box is a message with a single button, so the left one is hidden.
    EXPECT_FALSE(popup->leftButton->sceneObject().IsActiveSelf());
    popup->RightButtonAction(); // no callback: the button closes the box
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(GameEconomy::Coin(), 149);
    EXPECT_FALSE(m->GetSkin(2, SkinType::Character)->IsUnlocked());
    EXPECT_EQ(SkinSaves(), saves);
}

TEST_F(SkinsTest, AConfirmedPurchaseTakesThePriceOnceUnlocksSelectsAndSaves) {
    GenericPopup* popup = MakePopup();
    SkinManager* m = MakeManager();
    GameEconomy::SetCoin(150); // exactly the price
    GameEconomy::SetGem(3);
    SkinUIVisualItem* item = Entry(*m, 2, SkinType::Character);
    item->OnClickButton();
    ASSERT_TRUE(popup->IsActive());
    EXPECT_EQ(popup->title->text, "Skin purchase");
    EXPECT_EQ(popup->body->text, "Do you want to buy this skin?");
    popup->LeftButtonAction(); // "No" closes without buying
    EXPECT_FALSE(popup->IsActive());
    EXPECT_EQ(GameEconomy::Coin(), 150);

    item->OnClickButton();
    // The purchase reuses the same popup for its message, so the box stays open with a new text
    // and needs a second press to close.
    popup->RightButtonAction();
    EXPECT_EQ(GameEconomy::Coin(), 0);
    EXPECT_EQ(GameEconomy::Gem(), 3);
    EXPECT_EQ(popup->title->text, "Skin Bought!");
    popup->RightButtonAction();
    EXPECT_FALSE(popup->IsActive());
    EXPECT_TRUE(m->GetSkin(2, SkinType::Character)->IsInUse());
    EXPECT_EQ(m->SelectedCharacterSkinID, 2);
    // The entry made here has no badge, so a null InUseObj is accepted. The badges are tested with
    // entries made from the real template.
    EXPECT_TRUE(item->InUseObj.Get() == nullptr || item->InUseObj->IsActiveSelf());
    // Tapping the owned skin again only wears it: no second payment.
    item->OnClickButton();
    EXPECT_EQ(GameEconomy::Coin(), 0);
    EXPECT_FALSE(popup->IsActive());
    // Both steps are needed: the store is opened again and the record in memory is dropped, so
    // Load can succeed with nothing but the file.
    Restart();
    SkinDataSaver::ResetStatics();
    ASSERT_TRUE(SkinDataSaver::Load());
    EXPECT_TRUE(SkinDataSaver::IsUnlocked(2, SkinType::Character));
    EXPECT_TRUE(SkinDataSaver::GetLoadedSkinData(2, SkinType::Character)->IsInUsed);
}

TEST_F(SkinsTest, AGemSkinIsSoldForGemsOnly) {
    GenericPopup* popup = MakePopup();
    SkinManager* m = MakeManager();
    GameEconomy::SetCoin(10000);
    // One gem less than the price of 5. The 10000 coins must not make up for it.
    GameEconomy::SetGem(4);
    SkinUIVisualItem* item = Entry(*m, 8, SkinType::Character);
    item->OnClickButton();
    EXPECT_EQ(popup->body->text, "You don't have enough Gems!");
    EXPECT_EQ(popup->title->text, "Not enough Coins.");
    // Closes the shortage box, so that the next tap opens the question afresh.
    popup->HidePopup();
    GameEconomy::SetGem(5);
    item->OnClickButton();
    EXPECT_EQ(popup->body->text, "Do you want to buy this skin with Gems?");
    popup->RightButtonAction();
    EXPECT_EQ(GameEconomy::Gem(), 0);
    EXPECT_EQ(GameEconomy::Coin(), 10000);
    EXPECT_TRUE(m->GetSkin(8, SkinType::Character)->IsUnlocked());
}

TEST_F(SkinsTest, TheStoredRecordReadsBackAfterARestartInTheStoresOwnFormat) {
    SkinManager* m = MakeManager();
    GameEconomy::SetCoin(500);
    // Called directly, without popup or question. It takes 120 of the 500 coins, and it also puts
    // the ball on, as the checks after the restart show.
    m->BuySkin(2, SkinType::Ball);
    const SkinSaveData expected = SkinDataSaver::SkinSaveData();
    auto bytes = CommonUI::EncodeSaveRecord(expected);
    ASSERT_TRUE(bytes);
    // The file holds exactly the encoded record with nothing around it, so a change to the
    // encoding or to the stored fields shows up here.
    EXPECT_EQ(Read("SData"), *bytes);
    // Pins the record's name, so that a change to it does not go unnoticed.
    EXPECT_EQ(CommonUI::SaveRecordName<SkinSaveData>(), "Vantoro.SkinSaveData");

    // The scene, the store and both static states go. Anything left in memory could make the
    // checks below pass without the file.
    engine::Engine::Reset();
    Restart();
    SkinDataSaver::ResetStatics();
    GameEconomy::ResetStatics();
    SkinManager* again = MakeManager();
    EXPECT_EQ(SkinDataSaver::SkinSaveData(), expected);
    EXPECT_TRUE(again->GetSkin(2, SkinType::Ball)->IsInUse());
    EXPECT_EQ(again->SelectedBallSkinID, 2);
    EXPECT_EQ(GameEconomy::Coin(), 380);
}

TEST_F(SkinsTest, ADamagedRecordKeepsTheWalletAndStartsTheCatalogueFreshWithAnError) {
    GameEconomy::SetCoin(77);
    // Bytes that do not decode as a record. The wallet is stored apart from them and is not
    // touched.
    Write("SData", {0x00, 0x01, 0x02, 0xff, 0x13});
    Restart();
    // Makes the 77 coins come from the store again instead of from memory.
    GameEconomy::ResetStatics();
    SkinManager* m = MakeManager();
    EXPECT_GT(rec.CountLogs(engine::LogLevel::Error), 0);
    EXPECT_EQ(GameEconomy::Coin(), 77);
    EXPECT_TRUE(m->GetSkin(0, SkinType::Character)->IsUnlocked());
    EXPECT_FALSE(m->GetSkin(2, SkinType::Character)->IsUnlocked());
    // The damaged file has been replaced: it now loads and lists all five skins.
    ASSERT_TRUE(SkinDataSaver::Load());
    EXPECT_EQ(SkinDataSaver::SkinSaveData().data.size(), 5u);
}

TEST_F(SkinsTest, AStoredListThatNoLongerMatchesTheCatalogueKeepsEachSkinsStateByID) {
    // Written by an older catalogue: the Star Ball bought and worn, in another order and without two kits.
    SkinSaveData old;
    // Each entry holds the ID, the type, whether the skin is owned and whether it is worn.
    old.data = {{2, SkinType::Ball, true, true}, {0, SkinType::Character, true, false}};
    // Saved before the manager exists, because the manager reads the record when it wakes.
    CommonUI::SaveSystem::Save(SaveKeys::SkinData, old);
    SkinManager* m = MakeManager();
    EXPECT_TRUE(m->GetSkin(2, SkinType::Ball)->IsInUse());
    EXPECT_EQ(m->SelectedBallSkinID, 2);
    // The Zebra Stripes share ID 2 with the owned ball. They stay locked because the stored state
    // is matched by type as well.
    EXPECT_FALSE(m->GetSkin(2, SkinType::Character)->IsUnlocked());
    // The stored list does not mention this ball. It is owned because it is free.
    EXPECT_TRUE(m->GetSkin(0, SkinType::Ball)->IsUnlocked());
    // The two stored entries are kept and the three missing skins are added to them.
    EXPECT_EQ(SkinDataSaver::SkinSaveData().data.size(), 5u);
    EXPECT_TRUE(rec.Logged("do not match the catalogue"));
}

TEST_F(SkinsTest, AnUnknownSkinIsReportedAndChangesNothing) {
    SkinManager* m = MakeManager();
    // Puts skin 0 of each type in use, so there is a selection that the wrong calls could spoil.
    m->Handle_LevelLoadedAsync();
    GameEconomy::SetCoin(1000);
    const SkinSaveData before = SkinDataSaver::SkinSaveData();
    // Neither pair is in the catalogue. Each call logs one error and returns before it touches the
    // wallet, the selection or the record.
    m->SelectSkin(99, SkinType::Character);
    m->BuySkin(7, SkinType::Ball);
    EXPECT_EQ(rec.CountLogs(engine::LogLevel::Error), 2);
    EXPECT_EQ(GameEconomy::Coin(), 1000);
    EXPECT_EQ(m->SelectedCharacterSkinID, 0);
    EXPECT_EQ(SkinDataSaver::SkinSaveData(), before);
}

TEST_F(SkinsTest, ASecondManagerDestroysItself) {
    SkinManager* first = MakeManager();
    SkinManager* second = MakeManager();
    // The second manager is marked for destruction at once but can still be asked about it here.
    // The first stays the shared instance.
    EXPECT_TRUE(second->IsDestroying());
    EXPECT_EQ(SkinManager::Instance(), first);
}

TEST_F(SkinsTest, AnAutoHidePopupClosesAfterTwoSecondsOfScaledTime) {
    GenericPopup* popup = MakePopup();
    // Without a fourth argument the title is empty.
    EXPECT_EQ(PopupData("b", "r", "l").Title(), "");
    engine::Time::SetTimeScale(0.5f);
    popup->ShowPopup(GenericPopup::POPUP_TYPE::AUTO_HIDE, PopupData("Saved", "", "", "Note"), nullptr,
                     nullptr);
    RunFrames(90); // 1.5 s of real time, 0.75 s of game time
    EXPECT_TRUE(popup->IsActive());
    RunSeconds(1.5);
    EXPECT_FALSE(popup->IsActive());
    engine::Time::SetTimeScale(1.0f);
    // A second box is not taken down by an earlier box's pending close.
    popup->ShowPopup(GenericPopup::POPUP_TYPE::AUTO_HIDE, PopupData("a", "", ""), nullptr, nullptr);
    RunSeconds(1.0);
    popup->ShowPopup(
        GenericPopup::POPUP_TYPE::TWO_BUTTONS, PopupData("b", "Yes", "No"), [] {}, nullptr);
    // By the end of this wait 2.5 s have passed since the first box opened. Its close, due after
    // two seconds, would have hit the second box if it were still pending.
    RunSeconds(1.5);
    EXPECT_TRUE(popup->IsActive());
    popup->RightButtonAction(); // its action does not close it
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(SkinsTest, ADressedFootballerKeepsHisLimbCollidersAndTheBallKeepsItsModelForSkinZero) {
    SkinManager* m = MakeManager();
    auto footballer = engine::Assets::Load<engine::Template>("templates/Footballer.template.json");
    auto ball = engine::Assets::Load<engine::Template>("templates/Ball.template.json");
    ASSERT_TRUE(footballer && ball);
    SceneObject* player = engine::Instantiate(*footballer);
    SceneObject* b = engine::Instantiate(*ball);
    // Counts the colliders on objects with "Leg" or "Arm" in their names, wherever they sit below
    // the given object.
    auto limbs = [](SceneObject& o) {
        int n = 0;
        for (auto* c : o.GetComponentsInChildren<engine::Collider>())
            if (c->sceneObject().name().find("Leg") != std::string::npos ||
                c->sceneObject().name().find("Arm") != std::string::npos)
                ++n;
        return n;
    };
    const int before = limbs(*player);
    ASSERT_EQ(before, 8);
    auto* ballChanger = b->GetComponent<BallSkinChanger>();
    // The model the ball came with, kept for comparing by address whether it was replaced.
    SceneObject* builtBall = ballChanger->ballObjectToChange.Get();
    m->SelectSkin(0, SkinType::Ball);
    // Choosing skin 0 while the ball still has its own model must not build a new one.
    EXPECT_EQ(ballChanger->ballObjectToChange.Get(), builtBall);
    m->SelectSkin(2, SkinType::Character);
    // The kit's model is exchanged, but the limb colliders are neither lost with the old model nor
    // doubled by the new one.
    EXPECT_EQ(limbs(*player), before);
    EXPECT_EQ(player->GetComponent<SkinChanger>()->objectToChange->name(), "Zebra Stripes Model");
    m->SelectSkin(2, SkinType::Ball);
    EXPECT_NE(ballChanger->ballObjectToChange.Get(), builtBall);
    // Back to skin 0 after another ball: the ball shows skin 0 again, not the last one.
    m->SelectSkin(0, SkinType::Ball);
    EXPECT_EQ(ballChanger->ballObjectToChange->name(), "Classic Ball Model");
    auto traced = rec.TraceOf("skin");
    ASSERT_FALSE(traced.empty());
    // The first traced change is the kit, although ball 0 was selected before it: a selection that
    // replaces no model leaves no trace.
    EXPECT_EQ(traced.front()["skinType"], "Character");
    EXPECT_EQ(traced.front()["id"], 2);
}

TEST_F(SkinsTest, EveryListIsBuiltFromTheCatalogueAndAPurchaseRefreshesEveryEntry) {
    GenericPopup* popup = MakePopup();
    SkinManager* m = MakeManager();
    auto entry = engine::Assets::Load<engine::Template>("ui/Skin Entry.template.json");
    ASSERT_TRUE(entry);
    for (const SkinData& skin : m->Skins())
        EXPECT_FALSE(skin.skinIcon) << skin.skinName << ": no icon before a list shows it";
    // Builds a shop list as its scene would. The menu is filled while its object is inactive,
    // because it needs the type and the template before it creates its entries.
    auto list = [&](SkinType type) {
        SceneObject* o = SceneObject::Create("List");
        o->SetActive(false);
        auto* menu = o->AddComponent<SkinSelectMenu>();
        menu->type = type;
        menu->SkinUIVisualTemplate = entry;
        menu->SkinSelectPanel = o;
        o->SetActive(true);
        return o;
    };
    SceneObject* kits = list(SkinType::Character);
    SceneObject* balls = list(SkinType::Ball);
    RunFrames(2);
    auto items = [](SceneObject* o) { return o->GetComponentsInChildren<SkinUIVisualItem>(); };
    ASSERT_EQ(items(kits).size(), 3u);
    ASSERT_EQ(items(balls).size(), 2u);
    // No skin is worn before the first level load, so this call brings the first "in use" badges.
    SkinManager::Instance()->Handle_LevelLoadedAsync();
    // Writes a list as one letter per entry: U for in use, A for owned, P for neither. The worn
    // skin is tested first, so it counts as U whatever its other badges show.
    auto badges = [&](SceneObject* o) {
        std::string out;
        for (SkinUIVisualItem* i : items(o))
            out += i->InUseObj->IsActiveSelf() ? 'U' : i->AvailableObj->IsActiveSelf() ? 'A' : 'P';
        return out;
    };
    EXPECT_EQ(badges(kits), "UPP");
    EXPECT_EQ(badges(balls), "UP");
    EXPECT_EQ(items(kits)[2]->priceText->text, "5") << "a gem skin shows its gem price";
    for (SkinUIVisualItem* i : items(kits)) {
        ASSERT_TRUE(i->SkinIcon);
        EXPECT_TRUE(i->SkinIcon->sprite) << i->sceneObject().name() << " shows its model's icon";
        // The list shows the sprite kept by the catalogue, not a second one painted for the entry.
        EXPECT_EQ(i->SkinIcon->sprite, m->GetSkin(i->skinID, SkinType::Character)->skinIcon);
    }
    // Exactly the price of the Star Ball, the second entry in the list of balls.
    GameEconomy::SetCoin(120);
    items(balls)[1]->OnClickButton();
    popup->RightButtonAction();
    // Both ball entries change: the new one is worn and the old one falls back to owned. The kits
    // stay as they were, although one of them has the same ID as the ball just bought.
    EXPECT_EQ(badges(balls), "AU");
    EXPECT_EQ(badges(kits), "UPP");
    items(balls)[0]->OnClickButton(); // owned: worn again, no popup
    EXPECT_EQ(badges(balls), "UA");
}

TEST_F(SkinsTest, TheStoredSkinToneIsPutOnAfterTheStartAndAgainAfterEveryNewKit) {
    SkinManager* m = MakeManager();
    auto footballer = engine::Assets::Load<engine::Template>("templates/Footballer.template.json");
    SceneObject* player = engine::Instantiate(*footballer);
    SceneObject* o = SceneObject::Create("Tones");
    o->SetActive(false);
    auto* picker = o->AddComponent<SkinColorSelect>();
    // The red part grows by 0.1 with each tone, so the red alone tells which tone a model wears:
    // tone 6 has 0.6, tone 2 has 0.2.
    for (int i = 0; i < 8; ++i)
        picker->skinColors.push_back(engine::Color(0.1f * i, 0.05f, 0.05f));
    o->SetActive(true);
    // Collects the red of the second material of each renderer that has one, rounded to two places
    // so that floats can be compared. A set with one value means the whole model wears one tone.
    // The model is looked up at each call, because a new kit replaces it.
    auto tones = [&] {
        std::set<float> reds;
        for (auto* r : player->GetComponent<SkinChanger>()
                           ->objectToChange->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->materials.size() >= 2) reds.insert(std::round(r->materials[1].color.r * 100) / 100);
        return reds;
    };
    RunFrames(2);
    // With nothing stored before, the picker settles on tone 6 and saves it.
    EXPECT_EQ(CommonUI::SaveSystem::GetInt("SkinColor"), 6);
    EXPECT_EQ(tones().count(0.6f), 0u) << "not before a second has passed";
    RunSeconds(1.1);
    EXPECT_EQ(tones(), std::set<float>{0.6f});
    picker->OnClick_SkinColorButton(2);
    m->SelectSkin(2, SkinType::Character); // a new model in the rig's own tone
    // The new model arrives in its own colours. The tone follows within the next two frames, not
    // inside SelectSkin.
    EXPECT_NE(tones(), std::set<float>{0.2f});
    RunFrames(2);
    EXPECT_EQ(tones(), std::set<float>{0.2f});
    picker->OnClick_SkinColorButton(40); // no such tone: the model keeps its own
    EXPECT_EQ(tones(), std::set<float>{0.2f});
}

TEST_F(SkinsTest, TheShowcaseShowsTheNextModelOnItsTimerAndStartsOverAfterTheLast) {
    auto a = engine::Assets::Load<engine::Template>("templates/skins/ClassicRed.template.json");
    auto b = engine::Assets::Load<engine::Template>("templates/skins/ZebraStripes.template.json");
    SceneObject* o = SceneObject::Create("Showcase");
    o->SetActive(false);
    o->transform().SetPosition({3, 0, 1});
    auto* show = o->AddComponent<CharacterShowCaser>();
    show->characters = {a, b};
    show->changeCharacterTimer = 1.0f;
    // The showcase starts with the first character already out, so the first change has to bring
    // the second.
    show->_currentCharacter = engine::Instantiate(*a, {3, 0, 1}, engine::Quaternion::identity());
    o->SetActive(true);
    std::vector<std::string> shown;
    // A change is noticed by the address of the model, since the same kit comes round again later.
    SceneObject* last = show->_currentCharacter.Get();
    // At 60 frames a second, 200 frames are a little over 3.3 s: enough for three changes one
    // second apart, and an end to the loop if the timer never fires.
    for (int i = 0; i < 200 && shown.size() < 3; ++i) {
        RunFrames(1);
        if (show->_currentCharacter.Get() != last) {
            last = show->_currentCharacter.Get();
            shown.push_back(last->name());
            // The model stands free in the scene instead of hanging below the showcase, so its
            // position has to be set to the showcase's own.
            EXPECT_EQ(last->transform().parent(), nullptr);
            EXPECT_NEAR(last->transform().position().x, 3, 1e-4);
        }
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Zebra Stripes Model", "Classic Red Model", "Zebra Stripes Model"}));
    // A destroyed model may last until the end of its frame, so one more frame runs before the
    // count.
    RunFrames(1);
    EXPECT_EQ(engine::FindObjectsOfType<engine::HumanoidRig>().size(), 1u) << "each earlier model is gone";
}

TEST_F(SkinsTest, TheShowcaseShowsTheKitInUseAndJumpsToAChosenOneWhileItIsOut) {
    SkinManager* m = MakeManager();
    m->SelectSkin(2, SkinType::Character); // Zebra Stripes, before the showcase is ever out
    auto kit = [](const char* file) {
        return engine::Assets::Load<engine::Template>(std::string("templates/skins/") + file +
                                                      ".template.json");
    };
    SceneObject* o = SceneObject::Create("Showcase");
    o->SetActive(false);
    auto* show = o->AddComponent<CharacterShowCaser>();
    show->characters = {kit("ClassicRed"), kit("ZebraStripes"), kit("NightKeeper")};
    show->changeCharacterTimer = 1.0f;
    show->turnSpeed = 90;
    // Gives "none" when no model is out, so that a missing one fails a comparison instead of being
    // dereferenced.
    auto shownName = [&] {
        return show->_currentCharacter ? show->_currentCharacter->name() : std::string("none");
    };
    // A showcase that is not out builds no model, even with a kit already in use.
    EXPECT_TRUE(engine::FindObjectsOfType<engine::HumanoidRig>().empty());

    o->SetActive(true);
    EXPECT_EQ(shownName(), "Zebra Stripes Model") << "the kit in use, at once";
    RunSeconds(0.5);
    const float yaw = show->_currentCharacter->transform().eulerAngles().y;
    // 90 degrees a second for half a second is 45. The margin of 3 allows for a frame or two more
    // or less.
    EXPECT_NEAR(yaw, 45, 3) << "it turns";
    m->SelectSkin(8, SkinType::Character);
    EXPECT_EQ(shownName(), "Night Keeper Model");
    m->SelectSkin(2, SkinType::Ball); // a ball changes nothing here
    EXPECT_EQ(shownName(), "Night Keeper Model");
    // This brings the time since the showcase came out to 1.3 s, past its timer of 1 s. The kit
    // stays because choosing it at 0.5 s started the timer again.
    RunSeconds(0.8);
    EXPECT_EQ(shownName(), "Night Keeper Model") << "a chosen kit gets the whole time";
    // Now 1.2 s have passed since the choice. The Night Keeper is last in the list, so the next
    // one is the first again.
    RunSeconds(0.4);
    EXPECT_EQ(shownName(), "Classic Red Model") << "then the one after it in the list";

    o->SetActive(false);
    // Chosen while the showcase is away. It must build nothing now, yet remember the kit for its
    // next appearance.
    m->SelectSkin(2, SkinType::Character);
    RunFrames(1);
    EXPECT_TRUE(engine::FindObjectsOfType<engine::HumanoidRig>().empty()) << "put away, it leaves no model";
    o->SetActive(true);
    EXPECT_EQ(shownName(), "Zebra Stripes Model") << "out again, it shows what was chosen meanwhile";
}

/// The ball icons, each drawn from its model, and the same models again in one set of colours.
class BallSkinsTest : public SkinsTest {
protected:
    static std::vector<std::shared_ptr<SkinAsset>> Balls() {
        std::vector<std::shared_ptr<SkinAsset>> out;
        for (const char* f : {"ClassicBall", "StreetBall", "StarBall", "GoldenBall", "FlagBall", "NightBall",
                              "IceBall", "RubyBall"})
            out.push_back(Skin(f));
        return out;
    }
    // Paints the icon straight from a model, with a skin made just for it and no manager. A failed
    // painting gives an empty list, which Differing rates as no difference, so the comparison
    // fails as well.
    static std::vector<std::uint8_t> Icon(std::shared_ptr<engine::Template> model) {
        auto asset = std::make_shared<SkinAsset>();
        asset->skinTemplate = std::move(model);
        SkinData data(asset);
        auto sprite = SkinIconPainter::Paint(data);
        EXPECT_TRUE(sprite);
        return sprite ? sprite->pixels() : std::vector<std::uint8_t>{};
    }
    /// A ball model in white with black patches and red bands, wearing `pattern` (none: the plain rig).
    static std::shared_ptr<engine::Template> Model(const char* pattern) {
        auto t = std::make_shared<engine::Template>();
        t->path = std::string("test ") + (pattern ? pattern : "plain") + ".template.json";
        // The model is written in memory in the form of a template file. The colours are the same
        // for every pattern, so two icons can differ in the shapes alone.
        nlohmann::json comps = nlohmann::json::array(
            {{{"type", "engine::BallRig"}, {"color", "#ffffff"}, {"patchColor", "#111111"}}});
        if (pattern)
            comps.push_back(
                {{"type", "Vantoro::BallPattern"}, {"pattern", pattern}, {"secondColor", "#d01010"}});
        t->root() = {{"object", {{"name", "Ball Model"}, {"components", comps}}}};
        return t;
    }
    // Gives the share of pixels, from 0 to 1, that clearly differ between two images. Images of
    // unequal size or without pixels give 0, which a test asking for a difference takes as a
    // failure.
    static double Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        if (a.size() != b.size() || a.empty()) return 0;
        size_t n = 0;
        // Four bytes make a pixel and the last one, the alpha, is left out. A difference of 40 in
        // a colour still passes as equal, 41 does not.
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 40) {
                    // The pixel is counted once, even if several of its colours differ.
                    ++n;
                    break;
                }
        return static_cast<double>(n) / static_cast<double>(a.size() / 4);
    }
};

TEST_F(BallSkinsTest, EachPatternDrawsADifferentBallInTheSameColours) {
    // The null entry is the plain rig without a pattern, which must also look different from each
    // of the others.
    const char* patterns[] = {nullptr, "Panels", "Stars", "Stripes", "Flag", "Seams", "Dots"};
    std::vector<std::vector<std::uint8_t>> icons;
    for (const char* p : patterns)
        icons.push_back(Icon(Model(p)));
    // Each pair is compared once, and more than 3 percent of the pixels have to differ.
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_GT(Differing(icons[i], icons[j]), 0.03)
                << (patterns[i] ? patterns[i] : "plain") << " and " << (patterns[j] ? patterns[j] : "plain")
                << " differ only in colour";
}

TEST_F(BallSkinsTest, TheCatalogueBallsWearFiveOrMorePatternsOnTheirModels) {
    // A set, because several balls may share a pattern and the test asks for different ones.
    std::set<BallPattern::Pattern> seen;
    for (const auto& asset : Balls()) {
        ASSERT_TRUE(asset && asset->skinTemplate);
        SceneObject* model = engine::Instantiate(*asset->skinTemplate);
        ASSERT_NE(model, nullptr);
        auto* pattern = model->GetComponent<BallPattern>();
        ASSERT_NE(pattern, nullptr) << asset->skinName << " is a plain ball";
        seen.insert(pattern->pattern);
        // The model can hold more than one renderer, so the ball's own is found by its object's
        // name.
        engine::MeshRenderer* mesh = nullptr;
        for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>())
            if (r->sceneObject().name() == "Ball Mesh") mesh = r;
        ASSERT_NE(mesh, nullptr);
        // An exact count: patches left over from the rig would make it larger than the pattern's
        // own pieces.
        EXPECT_EQ(mesh->parts.size(), BallPattern::Pieces(pattern->pattern).size())
            << asset->skinName << ": the rig's own patches are gone";
        // A copy of a dressed model is dressed once, not twice.
        SceneObject* copy = engine::Instantiate(*model);
        // The copy takes over the pattern component along with the finished mesh. If it were
        // dressed again on top of that, it would have more parts than the original.
        for (auto* r : copy->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (r->sceneObject().name() == "Ball Mesh") {
                EXPECT_EQ(r->parts.size(), mesh->parts.size());
            }
        }
        // Both models go before the next ball is built, so they do not pile up in the scene.
        engine::Destroy(copy);
        engine::Destroy(model);
    }
    EXPECT_GE(seen.size(), 5u);
    // The ball's own model, which the skin with ID 0 keeps, wears the classic panels too.
    auto own = engine::Assets::Load<engine::Template>("templates/Ball Model.template.json");
    SceneObject* model = engine::Instantiate(*own);
    ASSERT_NE(model->GetComponent<BallPattern>(), nullptr);
    EXPECT_EQ(model->GetComponent<BallPattern>()->pattern, BallPattern::Pattern::Panels);
}

} // namespace
