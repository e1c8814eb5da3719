// Players get a whole list in at once: a pasted text of pairs, one a line, read into the editor's rows,
// and the stored list given back as that text.
#pragma once

#include "platform/component.hpp"
#include "platform/element.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class FrameLoop;
}

namespace wordmole {

class PairPaste final : public platform::Component {
public:
    // What a pasted text holds: each line's pair, the lines that are not one, and whether it was cut short.
    struct Read {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<int> bad_lines;  // counted from 1
        int lines_read = 0;
        bool cut = false;  // lines past the bounds were not read
    };
    // A paste is read up to this many lines and bytes: 45 pairs fit with room for blank lines and headers.
    static constexpr int max_lines = 200;
    static constexpr std::size_t max_bytes = 16384;

    void start() override;
    void update() override;  // the preview follows the pasted text

    // One pair a line, its two words apart by a tab, a comma (half or full width), a slash or spaces,
    // tried in that order; a blank line is skipped.
    static Read read(std::string_view text);
    // The line under the field: how many pairs the text holds and which lines are not one.
    static std::string preview(const Read& read);
    // The pairs as a text `read` reads back: one a line, the words apart by a tab.
    static std::string as_text(const std::vector<std::pair<std::string, std::string>>& pairs);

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
