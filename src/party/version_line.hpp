// Players (and whoever they report a fault to) see which version they play: the introduction's last line.
#pragma once

#include "platform/component.hpp"

namespace wordmole {

class VersionLine final : public platform::Component {
public:
    void start() override;
};

}
