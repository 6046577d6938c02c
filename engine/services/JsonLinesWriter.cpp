/*
 * Moves lines from callers to the file through a queue guarded by one mutex. Append queues a line
 * and wakes Run, which takes the whole queue as a batch, writes it without holding the lock and
 * then adds it to the counters that Flush waits on.
 */
#include "engine/services/JsonLinesWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace engine {

JsonLinesWriter::JsonLinesWriter(std::string path, ErrorHandler onError)
    : _path(std::move(path)), _onError(std::move(onError)) {
#ifdef __EMSCRIPTEN__
    // The page has no threads: each Append writes its line at once (Run returns when the queue is empty).
    _stop = true;
#else
    // Started in the constructor body, when the members Run uses already exist.
    _thread = std::thread([this] { Run(); });
#endif
}

JsonLinesWriter::~JsonLinesWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void JsonLinesWriter::Append(std::string line) {
    line.push_back('\n');
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(line));
        ++_appended;
    }
    _wake.notify_one();
#ifdef __EMSCRIPTEN__
    Run();
#endif
}

void JsonLinesWriter::Flush() {
    std::unique_lock lock(_mutex);
    // The target is fixed on entry, so lines appended during the wait do not prolong it. Failed
    // lines count too: with 5 appended, 3 written and 2 failed are enough to return.
    const uint64_t target = _appended;
    _done.wait(lock, [&] { return _written + _failed >= target; });
}

uint64_t JsonLinesWriter::written() const {
    std::lock_guard lock(_mutex);
    return _written;
}

uint64_t JsonLinesWriter::failed() const {
    std::lock_guard lock(_mutex);
    return _failed;
}

void JsonLinesWriter::Run() {
    std::FILE* file = nullptr;
    bool reported = false;
    std::vector<std::string> batch;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
            // Stopping waits for an empty queue, so lines queued before destruction still get
            // their write attempt.
            if (_queue.empty() && _stop) break;
            batch.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
            _queue.clear();
        }
        // Opened lazily and kept open; reopened after an error so a folder that appears later works.
        if (!file) file = std::fopen(_path.c_str(), "ab");
        bool ok = file != nullptr;
        std::string why = ok ? std::string() : std::strerror(errno);
        for (const auto& line : batch)
            if (ok && std::fwrite(line.data(), 1, line.size(), file) != line.size()) {
                ok = false;
                why = std::strerror(errno);
            }
        // Flushing each batch brings buffered write errors to light before the lines are counted
        // as written.
        if (ok && std::fflush(file) != 0) {
            ok = false;
            why = std::strerror(errno);
        }
        if (!ok && file) {
            std::fclose(file);
            file = nullptr;
        }
        // Called without the lock, so the handler may Append; it must not Flush, which would wait
        // for this still uncounted batch.
        if (!ok && !reported && _onError) _onError(_path + ": " + why);
        reported = !ok;
        {
            std::lock_guard lock(_mutex);
            (ok ? _written : _failed) += batch.size();
        }
        batch.clear();
        _done.notify_all();
    }
    if (file) std::fclose(file);
}

} // namespace engine
