// The introduction's last line names the version the build was made from (project(VERSION) in CMake).
#include "party/version_line.hpp"

#include "platform/scene.hpp"

namespace wordmole {

void VersionLine::start()
{
    if (platform::Element* label = scene().find("Text_version"))
        label->set_text("版本 " WORDMOLE_VERSION);
}

}
