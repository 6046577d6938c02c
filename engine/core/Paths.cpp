#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

namespace {
std::string g_assetRoot;
std::string g_dataPath;
std::string g_programDir;
} // namespace

std::string Paths::InstalledAssetRoot(const std::string& programDir) {
    if (programDir.empty()) return {};
    std::error_code ec;
    const fs::path root = fs::path(programDir).parent_path() / "share" / "vantoro";
    if (!fs::is_regular_file(root / "scenes" / "index.json", ec)) return {};
    return fs::weakly_canonical(root, ec).string();
}

void Paths::SetProgramPath(const std::string& argv0) {
    std::error_code ec;
    auto p = fs::canonical("/proc/self/exe", ec);
    if (ec) p = fs::absolute(argv0, ec);
    g_programDir = p.parent_path().string();
}

const std::string& Paths::AssetRoot() {
    if (g_assetRoot.empty()) {
        if (const char* env = std::getenv("VANTORO_ASSETS"); env && *env)
            g_assetRoot = env;
        else if (!g_programDir.empty() && fs::exists(fs::path(g_programDir) / "assets" / "scenes"))
            g_assetRoot = (fs::path(g_programDir) / "assets").string();
        else if (auto installed = InstalledAssetRoot(g_programDir); !installed.empty())
            g_assetRoot = installed;
        else
            g_assetRoot = VANTORO_ASSET_DIR;
    }
    return g_assetRoot;
}

void Paths::SetAssetRoot(std::string dir) {
    g_assetRoot = std::move(dir);
}

std::string Paths::Asset(const std::string& relative) {
    return (fs::path(AssetRoot()) / relative).string();
}

const std::string& Paths::PersistentDataPath() {
    if (g_dataPath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        fs::path base;
        if (xdg && *xdg)
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = fs::path(home) / ".local" / "share";
        else
            base = fs::temp_directory_path();
        g_dataPath = (base / "vantoro").string();
    }
    EnsureDirectory(g_dataPath);
    return g_dataPath;
}

void Paths::SetPersistentDataPath(std::string dir) {
    g_dataPath = std::move(dir);
}

bool Paths::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

} // namespace engine
