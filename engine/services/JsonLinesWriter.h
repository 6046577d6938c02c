#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

/// Appends lines to a file from a thread of its own, so callers never wait for storage (phone flash
/// can stall for tens of milliseconds). Lines reach the file in the order appended.
class JsonLinesWriter {
public:
    /// Runs on the writer thread when the file cannot be opened or written (once until it works again).
    using ErrorHandler = std::function<void(const std::string& message)>;

    explicit JsonLinesWriter(std::string path, ErrorHandler onError = nullptr);
    /// Writes what is queued, then stops the thread.
    ~JsonLinesWriter();
    JsonLinesWriter(const JsonLinesWriter&) = delete;
    JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

    /// Queues one line (a newline is added). Costs a short lock; never touches the file.
    void Append(std::string line);
    /// Blocks until every line appended so far was written (or failed). Tests and shutdown.
    void Flush();
    const std::string& path() const { return _path; }
    /// Lines written so far, and lines lost to errors.
    uint64_t written() const;
    uint64_t failed() const;

private:
    void Run();

    std::string _path;
    ErrorHandler _onError;
    mutable std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::deque<std::string> _queue;
    uint64_t _appended = 0, _written = 0, _failed = 0;
    bool _stop = false;
    std::thread _thread;
};

} // namespace engine
