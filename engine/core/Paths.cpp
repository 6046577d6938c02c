/*
 * Finds the asset and data folders and reads files from disk. Both folders are worked out on first
 * use and kept in file-level strings, whose references the getters return; the setters replace
 * those strings. SetProgramPath therefore has to run before the first AssetRoot call, or the
 * folders beside the program are not considered. Nothing here locks, so setters and first use must
 * not race between threads.
 */
#include "engine/core/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {
// Empty means not worked out yet, for this and the data path.
std::string g_assetRoot;
std::string g_dataPath;
std::string g_programDir;
} // namespace

std::string Paths::InstalledAssetRoot(const std::string& programDir) {
    if (programDir.empty()) return {};
    std::error_code ec;
    // The parent of the program's folder is the prefix: /opt/game/bin leads to
    // /opt/game/share/vantoro. The scene index must exist there, so an unrelated folder is not
    // accepted.
    const fs::path root = fs::path(programDir).parent_path() / "share" / "vantoro";
    if (!fs::is_regular_file(root / "scenes" / "index.json", ec)) return {};
    return fs::weakly_canonical(root, ec).string();
}

void Paths::SetProgramPath(const std::string& argv0) {
    std::error_code ec;
    // On Linux this link names the running executable with symlinks resolved, whatever the working
    // directory. Only if it fails is argv0 used, made absolute against the current directory.
    auto p = fs::canonical("/proc/self/exe", ec);
    if (ec) p = fs::absolute(argv0, ec);
    g_programDir = p.parent_path().string();
}

const std::string& Paths::AssetRoot() {
    if (g_assetRoot.empty()) {
        // The first match wins and is cached. A non-empty variable is taken without checking that
        // the folder exists; an empty one counts as unset. The compiled-in directory is the last
        // resort.
        if (const char* env = std::getenv("VANTORO_ASSETS"); env && *env)
            g_assetRoot = env;
        else if (std::error_code ec;
                 !g_programDir.empty() && fs::exists(fs::path(g_programDir) / "assets" / "scenes", ec))
            g_assetRoot = (fs::path(g_programDir) / "assets").string();
        else if (auto installed = InstalledAssetRoot(g_programDir); !installed.empty())
            g_assetRoot = installed;
        else
            g_assetRoot = VANTORO_ASSET_DIR;
    }
    return g_assetRoot;
}

void Paths::SetAssetRoot(std::string dir) {
    // A non-empty value bypasses the search; an empty one makes the next AssetRoot call search
    // again.
    g_assetRoot = std::move(dir);
}

std::string Paths::Asset(const std::string& relative) {
    // With std::filesystem's `/`, an absolute `relative` replaces the root rather than being
    // appended.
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
        else {
            // With neither variable set, data goes under the temporary folder; the error code form
            // keeps a failed lookup from throwing.
            std::error_code ec;
            base = fs::temp_directory_path(ec);
            if (ec) base = "/tmp";
        }
        g_dataPath = (base / "vantoro").string();
    }
    // Runs on every call, so a folder set by hand or deleted meanwhile is created again. The path
    // is returned even if creation fails.
    EnsureDirectory(g_dataPath);
    return g_dataPath;
}

void Paths::SetPersistentDataPath(std::string dir) {
    g_dataPath = std::move(dir);
}

bool Paths::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Asks for the end state, because create_directories also returns false when the folder
    // already exists.
    return fs::is_directory(dir, ec);
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
    // A regular file is read straight into the string, sized by stat: the stream copy below costs
    // more than the reading for the scenes and templates a start-up reads.
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0'); // one over, to see the end
            std::size_t got = 0;
            bool ok = true;
            // For a 100-byte file the buffer holds 101: one read takes 100, and the next, with one
            // byte of room, returns 0 and proves the end without growing.
            for (;;) {
                if (got == text.size()) text.resize(text.size() * 2); // it grew since the stat
                const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    // Zero is the end of the file and negative a real error; on error `out` keeps
                    // its old content.
                    ok = n == 0;
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            ::close(fd);
            if (!ok) return false;
            text.resize(got);
            out = std::move(text);
            return true;
        }
        ::close(fd);
    }
    // Reached for pipes and devices, or when the open above failed.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool Paths::ReadRegularFile(const std::string& path, std::string& out, std::size_t maxBytes,
                            std::string& error) {
    // Non-blocking open, so a FIFO with no writer cannot hold us before the type check below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below, so early exits need no cleanup of their own.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    // Refuses oversized files before reading; exactly `maxBytes` is accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Earlier failures leave `out` untouched; from here a failure can leave it partly filled, so
    // callers must check the result.
    out.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        // The file may grow while we read it: the cap holds for what we take, not only for what stat said.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace engine
