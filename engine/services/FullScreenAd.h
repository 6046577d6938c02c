#pragma once

#include "engine/core/Event.h"
#include "engine/services/AdEventArgs.h"
#include "engine/services/AdRequest.h"

#include <string>

namespace engine {

enum class AdKind { Interstitial, Rewarded };

/// A full-screen advertisement of one ad unit. Its events arrive on the main thread at the start of a
/// later frame, never inside Load or Show. One object serves one show: after it closes (or fails to
/// show) it is no longer loaded; Load may be called again, or a new object made.
class FullScreenAd {
public:
    using Callback = Event<const AdEventArgs&>;
    Callback onAdLoaded;
    Callback onAdFailedToLoad;
    /// The ad covers the screen.
    Callback onAdOpening;
    Callback onAdFailedToShow;
    Callback onAdClosed;

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdKind kind() const { return _kind; }
    const std::string& adUnitId() const { return _adUnitId; }
    /// "interstitial" or "rewarded".
    static const char* KindName(AdKind kind) {
        return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
    }

    /// The request of the last load, as sent (with the client's request configuration applied).
    const AdRequest& lastRequest() const { return _lastRequest; }

    virtual bool IsLoaded() const = 0;
    /// Starts loading; the result comes as loaded or failed to load. Ignored while a load or a show of
    /// this object is under way.
    virtual void Load(const AdRequest& request) = 0;
    /// Shows a loaded ad (opening, then closed when the user leaves it); an ad not loaded fails to show.
    virtual void Show() = 0;
    /// Releases the ad: no further events.
    virtual void Destroy() = 0;

protected:
    FullScreenAd(AdKind kind, std::string adUnitId) : _kind(kind), _adUnitId(std::move(adUnitId)) {}
    AdRequest _lastRequest;

private:
    AdKind _kind;
    std::string _adUnitId;
};

} // namespace engine
