#include "game/foundation/DurableFile.h"

#include "engine/platform/BrowserPage.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace CommonUI {

namespace {

std::string Reason(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    int Get() const { return _fd; }
    /// Closes now so that a failing close (a deferred write error) is seen.
    int Close() {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::optional<std::string> DurableFile::Replace(const std::string& folder, const std::string& name,
                                                std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder " + folder + ": " + ec.message();

    const std::string target = folder + name;
    std::string temporary = folder + TemporaryPrefix(name) + "XXXXXX";
    {
        Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
        if (file.Get() < 0) return Reason("cannot create", temporary, errno);
        // A failed write takes its scratch file with it: nothing half-written stays behind.
        auto fail = [&temporary](const char* what) {
            const int error = errno;
            ::unlink(temporary.c_str());
            return Reason(what, temporary, error);
        };
        if (::fchmod(file.Get(), 0644) != 0) return fail("cannot set the mode of");
        if (!WriteAll(file.Get(), bytes)) return fail("cannot write");
        // The content must be on disk before the rename makes it the file.
        if (_flushes && ::fsync(file.Get()) != 0) return fail("cannot flush");
        if (file.Close() != 0) return fail("cannot close");
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason("cannot replace", target, error);
    }
    // The rename itself lives in the folder's entries; flushing them makes it survive a power loss.
    if (_flushes) {
        Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (directory.Get() < 0) return Reason("cannot open the folder", folder, errno);
        if (::fsync(directory.Get()) != 0) return Reason("cannot flush the folder", folder, errno);
    }
    // In the browser the folder lives in memory until the page copies it to IndexedDB.
    engine::BrowserPage::PersistData();
    return std::nullopt;
}

int DurableFile::RemoveStaleTemporaries(const std::string& folder, double minimumAgeSeconds) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The unique ending mkostemp gives: six characters after the prefix's ".tmp-".
        const auto at = name.rfind(".tmp-");
        if (at == std::string::npos || at == 0 || name.size() != at + 5 + 6) continue;
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto written = fs::last_write_time(it->path(), fileError);
        if (fileError) continue;
        if (std::chrono::duration<double>(now - written).count() < minimumAgeSeconds) continue;
        if (fs::remove(it->path(), fileError)) ++removed;
    }
    return removed;
}

std::optional<std::string> DurableFile::Read(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    // Non-blocking, so that a pipe standing where a save file belongs is refused, not waited on.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) return Reason("cannot open", path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return Reason("cannot read", path, errno);
    if (!S_ISREG(info.st_mode)) return "cannot read " + path + ": not a regular file";
    out.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Reason("cannot read", path, errno);
        }
        if (got == 0) break;
        out.insert(out.end(), buffer, buffer + got);
    }
    return std::nullopt;
}

} // namespace CommonUI
