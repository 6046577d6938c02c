#pragma once

#include "engine/services/AdRequestConfiguration.h"

#include <string>
#include <vector>

namespace engine {

/// One ad request: keywords for targeting, and the client's request configuration once it is sent.
class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(std::string keyword) {
            if (!keyword.empty()) _keywords.push_back(std::move(keyword));
            return *this;
        }
        AdRequest Build() const {
            AdRequest r;
            r._keywords = _keywords;
            return r;
        }

    private:
        std::vector<std::string> _keywords;
    };

    const std::vector<std::string>& keywords() const { return _keywords; }
    /// The child-directed tag this request went out with (set by the client when it loads).
    ChildDirectedTreatment childDirectedTreatment() const { return _childDirected; }
    void SetChildDirectedTreatment(ChildDirectedTreatment t) { _childDirected = t; }

private:
    std::vector<std::string> _keywords;
    ChildDirectedTreatment _childDirected = ChildDirectedTreatment::Unspecified;
};

} // namespace engine
