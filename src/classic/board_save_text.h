// BoardSaveText: the saved board of classic 2048, the text stored under "blockIndexAndNumber".
//
//   BoardSaveText::Write(tiles)   for every tile in list order index + "," + number, joined by "|"
//                                 with no separator at the end; "" for an empty board
//                                 (a 2 in cell 0 and a 4 in cell 5: "0,2|5,4")
//   BoardSaveText::Read(text)     the parts that are two decimal integers separated by ",", in
//                                 order; every other part is skipped (and counted in `skipped`).
//                                 Whether a pair names a free cell and a tile number is the
//                                 restorer's check (OldGameManager::CreatItem).
// The text comes from the store and is bounded: only the whole parts within its first
// kMaxLength bytes are read (the longest real save is 16 parts of "15,131072|", 160 bytes).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classic/classic_board.h"

class BoardSaveText {
 public:
  static constexpr std::size_t kMaxLength = 1024;

  struct Parts {
    std::vector<std::pair<int, int>> pairs;  // (cell index, number) in text order
    int skipped = 0;                         // parts that are not two integers
    bool cut = false;                        // the text was longer than kMaxLength
  };

  static std::string Write(std::span<const BoardTile> tiles);
  static Parts Read(std::string_view text);
};
