#pragma once

namespace engine {

/// What the game asks of the web page around it. Outside the browser every call is a no-op.
class BrowserPage {
public:
    /// Called after a file of the persistent-data folder was replaced: the page copies the folder
    /// to the browser's storage (IndexedDB). The save is complete once the game's trace says
    /// "storage" with "synced" true. Several calls while a copy runs make one more copy after it.
    static void PersistData();
    /// How many copies were asked for in this process: what the tests check outside the browser.
    static int PersistRequests() { return _requests; }

private:
    static inline int _requests = 0;
};

#ifndef __EMSCRIPTEN__
inline void BrowserPage::PersistData() {
    ++_requests;
}
#endif

} // namespace engine
