// Players get a whole list in at once: a pasted text of pairs, one a line, read into the editor's rows,
// and the stored list given back as that text.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <string>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class PairPaste final : public platform::Component {
public:
    void start() override;
    void update() override;  // the preview follows the pasted text

    // 放進列表 and 複製.
    void bind_commands(platform::FrameLoop& loop);
    // Puts the pasted pairs into the editor's empty rows, in order; 儲存 stores them.
    void paste();
    // Puts the stored list into the field as text, for the page to copy.
    void copy();
    // The text 複製 handed over since the last call, or "" (the page puts it on the clipboard).
    std::string take_copy();

private:
    void show(const std::string& text);

    platform::Element* m_field = nullptr;
    platform::Element* m_preview = nullptr;
    std::string m_seen;  // the field's text the preview speaks of
    std::string m_copy;  // handed over by 複製, not yet taken
};

}
