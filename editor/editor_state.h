// The one editor state that every screen of catedit, the question editor included, reads and
// writes.
#pragma once

#include <cstdint>
#include <string>

#include "content/records.h"

namespace editor {

struct EditorState {
  std::uint8_t exit_code = 1;  // 1 at start; 0 only after "8  Quit"
  std::string data_drive;      // the line of `datadisk`: the drive text of every data disk file
  std::string program_drive;   // one letter: the drive that was current at start

  content::CategoryList category_list;  // of the data disk accepted last
  std::string disk_name;                // from DISKNAME.TRV
  int list_io_status = 0;               // result code of the last open of the category list
  bool any_category = false;            // some slot has a non-empty name
  bool list_full = false;               // all six slots have non-empty names

  content::CategoryRecord category;  // the one category held for changing, printing, saving
  std::string category_name;         // up to 12 characters
  int category_slot = 1;             // 1..6, of the category being changed
  bool editing_existing = false;     // the category in memory was loaded from its file
  int current_question = 1;          // 1..50
  bool review_mode = false;          // review mode is running
  std::uint8_t last_key = 0;         // the key read last by a menu or prompt
};

EditorState& State();

}  // namespace editor
