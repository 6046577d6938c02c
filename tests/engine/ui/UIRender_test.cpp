// Drawing the interface with OpenGL into a hidden window's context (under Xvfb in CI): glyphs, sprites
// and the GL state left as found. Writes ui_demo.png into the build folder to look at.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTestKit.h"
#include "support/EngineTest.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

using namespace engine;

// libdbus's buffer (opened by SDL's input-method probe) is left out of leak checks in
// tests/support/LeakSuppressions.cpp.

namespace {

class UIRender : public testing_support::EngineTest {
protected:
    static constexpr int W = 540, H = 960;

    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs under xvfb-run)";
        // Video stays up for the whole run: shutting it down unloads the GL driver, whose own
        // allocations then look like leaks to the sanitizer.
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        _window = SDL_CreateWindow("ui test", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(_window, nullptr) << SDL_GetError();
        _context = SDL_GL_CreateContext(_window);
        ASSERT_NE(_context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(_window, _context);
        // An offscreen target: a hidden window's own pixels are not reliably readable.
        glGenFramebuffers(1, &_fbo);
        glGenRenderbuffers(1, &_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, _colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, W, H);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        Screen::SetSize(W, H);
        Engine::SetRendering(true);
    }

    void TearDown() override {
        Engine::SetRendering(false);
        EngineTest::TearDown(); // frees the interface's GL objects while their context is current
        if (_context) {
            glDeleteFramebuffers(1, &_fbo);
            glDeleteRenderbuffers(1, &_colour);
            SDL_GL_DeleteContext(_context);
        }
        if (_window) SDL_DestroyWindow(_window);
    }

    /// Clears to a colour and runs a frame: the 3D view would draw first, the interface over it.
    void DrawFrame(float r, float g, float b) {
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_test::Frame();
        glFinish();
    }

    std::vector<uint8_t> Read() {
        std::vector<uint8_t> px(static_cast<size_t>(W * H * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { // y from the bottom
        return &px[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
    }
    static void WritePng(const std::vector<uint8_t>& px, const std::string& path) {
        std::vector<uint8_t> flipped(px.size());
        for (int y = 0; y < H; ++y)
            std::copy_n(&px[static_cast<size_t>(H - 1 - y) * W * 4], W * 4,
                        &flipped[static_cast<size_t>(y) * W * 4]);
        stbi_write_png(path.c_str(), W, H, 4, flipped.data(), W * 4);
    }
    static int Differing(const std::vector<uint8_t>& px, const LayoutRect& r, const uint8_t* reference,
                         int tolerance) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const uint8_t* p = At(px, x, y);
                if (std::abs(p[0] - reference[0]) + std::abs(p[1] - reference[1]) +
                        std::abs(p[2] - reference[2]) >
                    tolerance)
                    ++n;
            }
        return n;
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    GLuint _fbo = 0, _colour = 0;
};

TEST_F(UIRender, ButtonLabelDrawsGlyphsOverItsFace) {
    Canvas* canvas = ui_test::MakeCanvas(W, H);
    auto* button = ui_test::Add<Button>(*canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    auto* face = button->sceneObject().AddComponent<Image>();
    face->color = *Color::FromHex("#2060e0");
    auto* label = ui_test::Add<Text>(*button, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->text = "Play";
    label->fontSize = 100;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    GLint viewport[4] = {1, 2, 3, 4};
    glViewport(1, 2, 3, 4);
    DrawFrame(0, 0, 0);
    GLint after[4];
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(std::vector<GLint>(after, after + 4), std::vector<GLint>(viewport, viewport + 4))
        << "state put back";
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    auto px = Read();
    // The face is the button's blue; the text area has white glyph pixels in it, and not only there.
    LayoutRect r = button->GetComponent<UIRect>()->screenRect();
    const uint8_t blue[3] = {0x20, 0x60, 0xe0};
    const uint8_t* corner = At(px, static_cast<int>(r.x) + 4, static_cast<int>(r.y) + 4);
    EXPECT_NEAR(corner[2], 0xe0, 2);
    EXPECT_NEAR(corner[0], 0x20, 2);
    LayoutRect textArea{r.center().x - 100, r.center().y - 30, 200, 60};
    int inked = Differing(px, textArea, blue, 60);
    EXPECT_GT(inked, 400) << "glyphs drawn over the face";
    EXPECT_LT(inked, static_cast<int>(textArea.width * textArea.height * 0.8f)) << "glyphs, not a block";
    const uint8_t black[3] = {0, 0, 0};
    EXPECT_EQ(Differing(px, {0, 0, 60, 60}, black, 0), 0) << "nothing drawn outside the widgets";
}

TEST_F(UIRender, TranslucentImagesAndTintedGlyphsBlendOverWhatIsBelow) {
    Canvas* canvas = ui_test::MakeCanvas(W, H);
    auto* veil = ui_test::Add<Image>(*canvas, "Veil", {0, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    veil->color = Color(1, 0, 0, 0.5f);
    auto* label = ui_test::Add<Text>(*canvas, "Label", {0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    label->text = "MMMM";
    label->fontSize = 160;
    label->fontStyle = FontStyle::Bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color(1, 1, 0, 1);
    DrawFrame(0, 0, 1);
    auto px = Read();
    // Half red over blue: both halves, not red alone nor a colour squared by its alpha.
    const uint8_t* under = At(px, W / 2, H / 4);
    EXPECT_NEAR(under[0], 128, 3);
    EXPECT_NEAR(under[1], 0, 1);
    EXPECT_NEAR(under[2], 127, 3);
    // Glyph pixels take the label's yellow; around them the blue stays.
    int yellow = 0, other = 0;
    for (int y = H / 2; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = At(px, x, y);
            if (p[0] > 240 && p[1] > 240 && p[2] < 15)
                ++yellow;
            else if (!(p[0] == 0 && p[1] == 0 && p[2] == 255) && std::abs(p[0] - p[1]) > 3)
                ++other;
        }
    EXPECT_GT(yellow, 2000) << "solid glyph pixels in the label's colour";
    EXPECT_EQ(other, 0) << "edges blend yellow over blue, nothing else";
}

TEST_F(UIRender, DemoMenuLooksRight) {
    ASSERT_TRUE(SceneManager::LoadFirstScene("UI Demo"));
    for (int i = 0; i < 3; ++i)
        DrawFrame(0, 0, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(rec.CountLogs(LogLevel::Error), 0);
    auto px = Read();
    WritePng(px, std::string(VANTORO_BINARY_DIR) + "/ui_demo.png");

    Transform* playT = World::Get().Find("UI Canvas")->transform().Find("Main Menu/Play Button");
    ASSERT_NE(playT, nullptr);
    SceneObject* play = &playT->sceneObject();
    LayoutRect r = play->GetComponent<UIRect>()->screenRect();
    LayoutRect label = play->transform().Find("Label")->sceneObject().GetComponent<UIRect>()->screenRect();
    // The face colour, sampled beside the label, and white glyphs on it.
    const uint8_t* face = At(px, static_cast<int>(r.x) + 25, static_cast<int>(r.center().y) + 10);
    EXPECT_GT(face[1], face[0] + 60) << "the green face";
    int inked = Differing(px, {label.center().x - 40, label.center().y - 15, 80, 30}, face, 120);
    EXPECT_GT(inked, 150) << "the PLAY label's glyphs";
    // The leaderboard is clipped to its viewport: nothing of the rows below it spills over the button.
    const uint8_t* between = At(px, static_cast<int>(r.center().x), static_cast<int>(r.yMax()) + 12);
    EXPECT_LT(between[0] + between[1] + between[2], 3 * 120) << "the dark background between list and button";

    // PLAY: the gameplay panel with its banner replaces the menu.
    ui_test::Press(r.center().x, r.center().y);
    ui_test::Release(r.center().x, r.center().y);
    for (int i = 0; i < 2; ++i)
        DrawFrame(0, 0, 0);
    auto game = Read();
    WritePng(game, std::string(VANTORO_BINARY_DIR) + "/ui_demo_gameplay.png");
    Transform* banner = World::Get().Find("UI Canvas")->transform().Find("Gameplay/Banner");
    ASSERT_NE(banner, nullptr);
    LayoutRect b = banner->sceneObject().GetComponent<UIRect>()->screenRect();
    const uint8_t* sky = At(game, static_cast<int>(b.x) + 2, static_cast<int>(b.y) + 2);
    EXPECT_GT(Differing(game, {b.center().x - 150, b.center().y - 20, 300, 40}, sky, 150), 1000)
        << "KICK-OFF! drawn";
    EXPECT_GT(Differing(game, r, face, 150), static_cast<int>(r.width * r.height * 0.9f))
        << "no green PLAY button left";
}

} // namespace
