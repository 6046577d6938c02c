#include "game/foundation/DurableFile.h"

#include "engine/platform/BrowserPage.h"

#include <cerrno>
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
    const std::string temporary = folder + TemporaryName(name);
    {
        Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (file.Get() < 0) return Reason("cannot create", temporary, errno);
        if (!WriteAll(file.Get(), bytes)) return Reason("cannot write", temporary, errno);
        // The content must be on disk before the rename makes it the file.
        if (::fsync(file.Get()) != 0) return Reason("cannot flush", temporary, errno);
        if (file.Close() != 0) return Reason("cannot close", temporary, errno);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Reason("cannot replace", target, error);
    }
    // The rename itself lives in the folder's entries; flushing them makes it survive a power loss.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0) return Reason("cannot open the folder", folder, errno);
    if (::fsync(directory.Get()) != 0) return Reason("cannot flush the folder", folder, errno);
    // In the browser the folder lives in memory until the page copies it to IndexedDB.
    engine::BrowserPage::PersistData();
    return std::nullopt;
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
