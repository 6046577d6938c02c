#pragma once

#include <string>

namespace Vantoro {

/// The texts of one popup.
class IPopupData {
public:
    virtual ~IPopupData() = default;
    virtual std::string Title() const = 0;
    virtual std::string Body() const = 0;
    virtual std::string RightButtonName() const = 0;
    virtual std::string LeftButtonName() const = 0;
};

} // namespace Vantoro
