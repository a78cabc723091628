// How a field editor of the question editor ended, which tells text mode where to go next.
#pragma once

namespace editor {

enum FieldResult : int {
  kFieldEnter = 0,
  kFieldEsc = -1,
  kFieldDown = -2,      // in the question text: Down on line 3
  kFieldUp = -3,        // in the question text: Up on line 1
  kFieldReview = -4,    // F2
  kFieldDiskMenu = -5,  // F3
  // Keys that also leave a field; text mode gives them moves of their own.
  kFieldTab = -6,
  kFieldShiftTab = -7,
  kFieldCtrlHome = -8,
  kFieldCtrlEnd = -9,
  kFieldAltS = -10,
  // Left by a key that brings no result (an extended key with the code of Enter, Esc or Tab):
  // text mode starts the same field again.
  kFieldNone = -11,
};

}  // namespace editor
