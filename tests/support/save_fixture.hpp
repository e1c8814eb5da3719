// A small save record with cut-short lists, and the exact line the game writes for it.
#pragma once

#include "save/data.hpp"
#include "save/data_codec.hpp"

#include <string>

namespace wordmole::testing {

// A save record of this build whose lists are cut short to a few pairs.
inline Data small_record()
{
    Data data;
    data.version = 18;
    data.language = "Chinese";
    data.puzzle_default_1 = {"蓮花", "菊花", "懷錶", "手錶"};
    data.puzzle_default_2 = {"吉他", "烏克麗麗"};
    data.puzzle_default_3 = {"蛞蝓", "蝸牛"};
    data.puzzle_default_4 = {"圖書館", "博物館"};
    data.puzzle_custom_1 = {"掃把", "拖把", "", ""};
    data.puzzle_custom_2 = {"", "", "", ""};
    data.puzzle_custom_3 = {"", "", "", ""};
    data.puzzle_custom_4 = {"", "", "", ""};
    return data;
}

// small_record() as Data.json holds it, line feed included, written out by hand.
inline const std::string small_record_file
    = R"({"version":18,"language":"Chinese","puzzle_default_1":["蓮花","菊花","懷錶","手錶"],)"
      R"("puzzle_default_2":["吉他","烏克麗麗"],"puzzle_default_3":["蛞蝓","蝸牛"],"puzzle_default_4":["圖書館","博物館"],)"
      R"("puzzle_custom_1":["掃把","拖把","",""],"puzzle_custom_2":["","","",""],"puzzle_custom_3":["","","",""],)"
      R"("puzzle_custom_4":["","","",""]})"
      "\n";

// A record as the game would write it, line feed included.
inline std::string file_of(const Data& data)
{
    return encode_data(data) + "\n";
}

}
