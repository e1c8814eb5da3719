// Players get told what 儲存 stored, which half-filled rows it left out (marked
// on the rows), when it failed and which rows it kept, and the question before unsaved edits are dropped.
#pragma once

#include "party/message.hpp"
#include "platform/component.hpp"
#include "platform/element.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wordmole {

class EditorReport final : public platform::Component {
public:
    void start() override;
    void update() override;  // the report goes once a row changes; a mended row loses its mark

    // The report after 儲存: how many pairs the list now stores (when known), and which half-filled rows were not saved.
    static std::string report(const std::vector<std::pair<std::string, std::string>>& rows, std::optional<int> stored);
    // The report of a 儲存 that stopped: which rows with two words the list now
    // holds, and which it does not. `rows` holds each row's two texts; `stored` the list as stored.
    static std::string failed_report(const std::vector<std::pair<std::string, std::string>>& rows,
                                     const std::vector<std::string>& stored);

private:
    void show(const std::string& text);
    void mark_half_rows(bool after_save);
    void clear_marks();
    std::optional<int> stored_pairs() const;

    Message m_message;
    platform::Element* m_label = nullptr;
    bool m_rows_marked = false;  // some half-filled row carries its mark
};

}
