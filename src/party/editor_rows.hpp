// The editor's rows as the table layer reads them: each row's two texts, and its fields.
#pragma once

#include "flow/button.hpp"
#include "platform/element.hpp"
#include "platform/scene.hpp"

#include <string>
#include <utility>
#include <vector>

namespace wordmole {

// The rows container, or nullptr when the scene has none.
inline platform::Element* find_editor_rows(const platform::Scene& scene)
{
    return scene.find(editor_rows_name);
}

// Each row's two texts in order; empty without a rows container.
inline std::vector<std::pair<std::string, std::string>> editor_texts(const platform::Scene& scene)
{
    std::vector<std::pair<std::string, std::string>> rows;
    const platform::Element* container = find_editor_rows(scene);
    for (int r = 0; container && r < container->child_count(); ++r) {
        const platform::Element& row = container->child(r);
        if (row.child_count() >= 2)
            rows.emplace_back(row.child(0).text(), row.child(1).text());
    }
    return rows;
}

// The two input fields of every row.
inline std::vector<platform::Element*> editor_fields(const platform::Scene& scene)
{
    std::vector<platform::Element*> fields;
    platform::Element* container = find_editor_rows(scene);
    for (int r = 0; container && r < container->child_count(); ++r) {
        platform::Element& row = container->child(r);
        for (int f = 0; f < 2 && f < row.child_count(); ++f)
            fields.push_back(&row.child(f));
    }
    return fields;
}

}
