// The game in a real window, drawn by whatever GL the display offers (Mesa's software rasteriser
// under xvfb-run): screenshots checked pixel by pixel at places the headless camera math predicts,
// the shaders compiled as GLES 3.0, and the one-line answer when there is no display at all.
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/ShaderSources.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#define VANTORO_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTORO_LEAK_CHECKS 1
#endif
#endif
#ifdef VANTORO_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

const std::string kGame = std::string(VANTORO_BINARY_DIR) + "/vantoro";
const std::string kTestAssets = std::string(VANTORO_TEST_FIXTURES) + "/../engine/render/assets";

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The display's libraries (D-Bus, the GL driver) keep allocations for the life of the process, and
// leak checks cannot name a driver once it is unloaded: windowed runs are checked for everything
// but leaks.
const std::string kNoLeakChecks = "env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" ";

/// Leak checks off on this thread while the display's libraries set themselves up.
struct DisplayLibraries {
#ifdef VANTORO_LEAK_CHECKS
    DisplayLibraries() {
        __lsan_disable();
    }
    ~DisplayLibraries() {
        __lsan_enable();
    }
#endif
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    /// Mean colour of the 3 x 3 pixels round a point given in pixels from the bottom-left.
    Color At(Vector3 screen) const {
        int cx = static_cast<int>(screen.x), cy = height - 1 - static_cast<int>(screen.y);
        float r = 0, g = 0, b = 0;
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                const uint8_t* p =
                    &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
                r += p[0];
                g += p[1];
                b += p[2];
            }
        return {r / 9 / 255, g / 9 / 255, b / 9 / 255, 1};
    }
};

float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

class RenderCapture : public testing_support::EngineTest {
protected:
    /// Runs the game in a window and reads back the PNG it writes.
    bool Capture(const std::string& args, Picture& out, std::string& output) {
        std::string png = TempDir() + "/shot.png", log = TempDir() + "/log.txt";
        std::string cmd =
            kNoLeakChecks + "'" + kGame + "' " + args + " --screenshot '" + png + "' > '" + log + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        output = ss.str();
        if (rc != 0) return false;
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &out.width, &out.height, &channels, 3);
        if (!data) return false;
        out.rgb.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
        stbi_image_free(data);
        return true;
    }
};

TEST_F(RenderCapture, TheRedBoxIsRedAndItsShadowDarkensTheGround) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    Picture pic;
    std::string output;
    ASSERT_TRUE(Capture("--assets '" + kTestAssets + "' --scene 'Shadow Box' --window 270x480 --frames 3",
                        pic, output))
        << output;
    ASSERT_EQ(pic.width, 270);
    ASSERT_EQ(pic.height, 480);

    // Pose the same scene headless: the camera math says where each thing lands on screen.
    Paths::SetAssetRoot(kTestAssets);
    SceneManager::ReloadBuildIndex();
    ASSERT_TRUE(SceneManager::LoadFirstScene("Shadow Box"));
    Screen::SetSize(pic.width, pic.height);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    Color centre = pic.At({pic.width * 0.5f, pic.height * 0.5f, 0});
    EXPECT_GT(centre.r, 0.3f);
    EXPECT_GT(centre.r, 2.5f * centre.g) << "red box at the centre";
    EXPECT_GT(centre.r, 2.5f * centre.b);

    // The shadow of the box's top centre on the ground, and the same spot mirrored across the box.
    Vector3 sun = Light::Active()->transform().forward();
    Vector3 shaded = Vector3(0, 1, 0) + sun * (1.0f / -sun.y);
    Vector3 lit{-shaded.x - 1.0f, 0, shaded.z};
    Color inShadow = pic.At(cam->WorldToScreenPoint(shaded));
    Color inSun = pic.At(cam->WorldToScreenPoint(lit));
    EXPECT_LT(Luminance(inShadow), 0.6f * Luminance(inSun))
        << "shadow " << Luminance(inShadow) << " vs sun " << Luminance(inSun);
    EXPECT_NEAR(inSun.r, inSun.g, 0.08f) << "the grey ground stays grey";

    // Material slots: the left head is slot 1 (blue); the right one has no slot 1 and takes slot 0.
    auto head = [&](const char* name) {
        Transform& t = World::Get().Find(name)->transform();
        return pic.At(cam->WorldToScreenPoint(t.TransformPoint({0, 1.5f, 0})));
    };
    auto body = [&](const char* name) {
        return pic.At(
            cam->WorldToScreenPoint(World::Get().Find(name)->transform().TransformPoint({0, -0.2f, 0})));
    };
    Color blueHead = head("Two Slots"), yellowHead = head("One Slot");
    EXPECT_GT(blueHead.b, blueHead.r + 0.2f);
    EXPECT_GT(yellowHead.r, yellowHead.b + 0.2f);
    EXPECT_GT(yellowHead.g, yellowHead.b + 0.2f);
    for (const char* n : {"Two Slots", "One Slot"}) {
        Color b = body(n);
        EXPECT_GT(b.r, b.b + 0.2f) << n << " body is yellow";
    }
}

TEST_F(RenderCapture, TexturesAreTintedByTheirColourAndAMissingOneIsReported) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    // A scene of its own: a textured box on the left, one whose texture is missing on the right.
    std::string assets = TempDir();
    std::filesystem::create_directories(assets + "/scenes");
    std::filesystem::create_directories(assets + "/textures");
    std::vector<uint8_t> green(8 * 8 * 3);
    for (size_t i = 0; i < green.size(); i += 3)
        green[i + 1] = 200;
    ASSERT_TRUE(stbi_write_png((assets + "/textures/green.png").c_str(), 8, 8, 3, green.data(), 8 * 3));
    std::ofstream(assets + "/scenes/index.json") << R"({ "scenes": ["Textured"] })";
    std::ofstream(assets + "/scenes/Textured.scene.json") << R"({ "objects": [
      { "id": 1, "name": "Camera", "tag": "MainCamera", "transform": { "position": [0, 0, -4] },
        "components": [ { "type": "engine::Camera", "clearFlags": "SolidColor", "clearColor": "#000000" } ] },
      { "id": 2, "name": "Textured", "transform": { "position": [-1, 0, 0] },
        "components": [ { "type": "engine::MeshRenderer", "shape": "Box",
          "materials": [ { "color": "#ffffff", "texture": "textures/green.png", "unlit": true } ] } ] },
      { "id": 3, "name": "Tinted", "transform": { "position": [1, 0, 0] },
        "components": [ { "type": "engine::MeshRenderer", "shape": "Box",
          "materials": [ { "color": "#ff00ff", "texture": "textures/missing.png", "unlit": true } ] } ] } ] })";
    Picture pic;
    std::string output;
    ASSERT_TRUE(
        Capture("--assets '" + assets + "' --scene Textured --window 200x200 --frames 2", pic, output))
        << output;
    Color left = pic.At({100 - 48, 100, 0}), right = pic.At({100 + 48, 100, 0});
    EXPECT_LT(left.r, 0.05f);
    EXPECT_NEAR(left.g, 200.0f / 255.0f, 0.01f) << "an unlit texture shows as authored";
    EXPECT_GT(right.r, 0.95f);
    EXPECT_GT(right.b, 0.95f) << "without its texture the box keeps its colour";
    EXPECT_NE(output.find("textures/missing.png"), std::string::npos) << output;
}

TEST_F(RenderCapture, SquaredExponentialFogDimsWithTheSquareOfTheDistance) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    Picture pic;
    std::string output;
    ASSERT_TRUE(Capture("--assets '" + kTestAssets + "' --scene 'Fog Boxes' --window 270x480 --frames 3", pic,
                        output))
        << output;
    Paths::SetAssetRoot(kTestAssets);
    SceneManager::ReloadBuildIndex();
    ASSERT_TRUE(SceneManager::LoadFirstScene("Fog Boxes"));
    Screen::SetSize(pic.width, pic.height);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Unlit white in black fog: what is left is exp(-(density * distance)^2), in the screen's encoding.
    for (Vector3 face : {Vector3(-1.2f, 0, 10), Vector3(2.4f, 0, 20)}) {
        const float d = 0.07f * face.Magnitude();
        const float expected = std::sqrt(std::exp(-d * d));
        Color c = pic.At(cam->WorldToScreenPoint(face));
        EXPECT_NEAR(c.r, expected, 0.02f) << "face at " << face.z << " m";
        EXPECT_NEAR(c.g, c.r, 0.01f);
    }
}

TEST_F(RenderCapture, TheSkyFadesFromTheHorizonUpToItsTopColour) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    // Nothing but sky: a level camera with the horizon across the middle of the picture.
    std::string assets = TempDir();
    std::filesystem::create_directories(assets + "/scenes");
    std::ofstream(assets + "/scenes/index.json") << R"({ "scenes": ["Sky"] })";
    std::ofstream(assets + "/scenes/Sky.scene.json") << R"({ "objects": [
      { "id": 1, "name": "Camera", "tag": "MainCamera",
        "components": [ { "type": "engine::Camera", "fieldOfView": 60 } ] },
      { "id": 2, "name": "Air", "components": [ { "type": "engine::RenderSettings",
          "skyTopColor": "#ff0000", "skyHorizonColor": "#00ff00", "skyBottomColor": "#0000ff" } ] } ] })";
    Picture pic;
    std::string output;
    ASSERT_TRUE(Capture("--assets '" + assets + "' --scene Sky --window 100x100 --frames 2", pic, output))
        << output;
    Color top = pic.At({50, 97, 0}), middle = pic.At({50, 50, 0}), bottom = pic.At({50, 2, 0});
    EXPECT_GT(top.r, top.g + 0.2f) << "towards the top colour above";
    EXPECT_GT(middle.g, 0.9f) << "the horizon colour at eye level";
    EXPECT_GT(middle.g, middle.r + 0.5f);
    EXPECT_GT(middle.g, middle.b + 0.5f);
    EXPECT_GT(bottom.b, bottom.g + 0.2f) << "towards the bottom colour below";
}

TEST_F(RenderCapture, TheDemoSceneKeepsItsRedBoxInTheMiddle) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    Picture pic;
    std::string output;
    ASSERT_TRUE(Capture("--scene 'Render Demo' --window 270x480 --frames 150", pic, output)) << output;
    Color centre = pic.At({pic.width * 0.5f, pic.height * 0.5f, 0});
    EXPECT_GT(centre.r, 2.0f * centre.g) << "red box at the centre";
    EXPECT_GT(centre.r, 2.0f * centre.b);
    // Grass below the box.
    Color low = pic.At({pic.width * 0.5f, pic.height * 0.15f, 0});
    EXPECT_GT(low.g, low.r + 0.1f) << "grass";
    // The sound device opens with the window; on a machine without one the sound library says so
    // in lines of its own, which are not the game's errors.
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("ALSA lib ", 0) != 0) {
            EXPECT_EQ(line.find("error"), std::string::npos) << line;
        }
}

TEST_F(RenderCapture, WithoutADisplayTheGameSaysSoAndStops) {
    std::string log = TempDir() + "/log.txt";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + kGame +
                      "' --scene 'Render Demo' --frames 5 > '" + log + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    std::ifstream in(log);
    std::string first, rest;
    std::getline(in, first);
    std::getline(in, rest, '\0');
    EXPECT_EQ(first.rfind("no display:", 0), 0u) << first;
    EXPECT_NE(first.find("try --headless"), std::string::npos) << first;
    EXPECT_TRUE(rest.empty()) << "one line only, got more: " << rest;
}

TEST_F(RenderCapture, AHeadlessRunSaysAScreenshotNeedsAWindow) {
    std::string dir = TempDir();
    std::string cmd = "'" + kGame + "' --headless --scene 'Render Demo' --frames 3 --screenshot '" + dir +
                      "/x.png' > '" + dir + "/log.txt' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/log.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("needs a window"), std::string::npos) << ss.str();
    EXPECT_FALSE(std::ifstream(dir + "/x.png").good());
}

TEST_F(RenderCapture, EveryShaderCompilesAsGles300) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (the test scripts run the suite under xvfb-run)";
    [[maybe_unused]] DisplayLibraries quiet;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* w = SDL_CreateWindow("es", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!ctx) {
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "this display offers no GLES 3.0 context: " << SDL_GetError();
    }
    for (const auto& src : ShaderSources::All()) {
        GlProgram p;
        std::string error;
        EXPECT_TRUE(p.Build(src.name, src.vertex, src.fragment, GlslDialect::Es300, error, src.defines))
            << error;
        p.Destroy();
    }
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
