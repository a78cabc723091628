// The reading half of the libcsv interface (csv.h), as its manual describes the parser: a cell
// is quoted when its first non-blank character is the quote; blanks around an unquoted cell are
// dropped; two quotes in a quoted cell stand for one; a quote followed (after blanks) by the
// delimiter or a line end closes the cell, any other quote is kept as text, which strict mode
// refuses. A CR or LF outside quotes ends the row.
#include <cstdlib>
#include <cstring>

#include "csv.h"

namespace {

enum State { kRowNotBegun, kCellNotBegun, kCellBegun, kCellMightHaveEnded };

constexpr size_t kBlock = 128;  // the cell buffer grows by this much at a time

bool IsSpace(const csv_parser* p, unsigned char c) {
  return p->is_space ? p->is_space(c) != 0 : c == CSV_SPACE || c == CSV_TAB;
}

bool IsTerm(const csv_parser* p, unsigned char c) {
  return p->is_term ? p->is_term(c) != 0 : c == CSV_CR || c == CSV_LF;
}

// Room for one more byte and a closing zero; false when there is no memory for it.
bool Reserve(csv_parser* p) {
  if (p->length + 2 <= p->capacity) return true;
  if (p->capacity > static_cast<size_t>(-1) - kBlock) {
    p->status = CSV_ETOOBIG;
    return false;
  }
  const size_t wanted = p->capacity + kBlock;
  void* grown = std::realloc(p->cell, wanted);
  if (!grown) {
    p->status = CSV_ENOMEM;
    return false;
  }
  p->cell = static_cast<unsigned char*>(grown);
  p->capacity = wanted;
  return true;
}

void EndCell(csv_parser* p, csv_cell_callback cell, void* data) {
  if (!p->quoted) p->length -= p->spaces;
  if (p->options & CSV_APPEND_NULL && p->cell) p->cell[p->length] = 0;
  if (cell) {
    if (p->options & CSV_EMPTY_IS_NULL && !p->quoted && p->length == 0) {
      cell(nullptr, 0, data);
    } else {
      cell(p->cell, p->length, data);
    }
  }
  p->state = kCellNotBegun;
  p->length = 0;
  p->quoted = 0;
  p->spaces = 0;
}

void EndRow(csv_parser* p, int end, csv_row_callback row, void* data) {
  if (row) row(end, data);
  p->state = kRowNotBegun;
  p->length = 0;
  p->quoted = 0;
  p->spaces = 0;
}

}  // namespace

extern "C" {

int csv_init(csv_parser* p, unsigned char options) {
  if (!p) return -1;
  *p = csv_parser{};
  p->options = options;
  p->quote = CSV_QUOTE;
  p->delimiter = CSV_COMMA;
  return 0;
}

size_t csv_parse(csv_parser* p, const void* text, size_t length, csv_cell_callback cell,
                 csv_row_callback row, void* data) {
  const auto* bytes = static_cast<const unsigned char*>(text);
  const bool strict = p->options & CSV_STRICT;
  // On an error the count of bytes taken: those before the one that could not be.
  const auto fail = [&](size_t at, int status) {
    p->status = status;
    return at;
  };
  const auto keep = [&](unsigned char c) {
    if (!Reserve(p)) return false;
    p->cell[p->length++] = c;
    return true;
  };
  // A cell is always handed out in a buffer, an empty one too, once there is text.
  if (!p->cell && length > 0 && !Reserve(p)) return 0;
  for (size_t at = 0; at < length; ++at) {
    const unsigned char c = bytes[at];
    switch (p->state) {
      case kRowNotBegun:
      case kCellNotBegun:
        if (IsSpace(p, c) && c != p->delimiter) break;
        if (IsTerm(p, c)) {
          if (p->state == kCellNotBegun) {
            EndCell(p, cell, data);
            EndRow(p, c, row, data);
          } else if (p->options & CSV_REPALL_NL) {
            EndRow(p, c, row, data);
          }
        } else if (c == p->delimiter) {
          EndCell(p, cell, data);
        } else if (c == p->quote) {
          p->state = kCellBegun;
          p->quoted = 1;
        } else {
          p->state = kCellBegun;
          p->quoted = 0;
          if (!keep(c)) return at;
        }
        break;
      case kCellBegun:
        if (c == p->quote) {
          if (p->quoted) {
            if (!keep(c)) return at;
            p->state = kCellMightHaveEnded;
          } else {
            if (strict) return fail(at, CSV_EPARSE);
            if (!keep(c)) return at;
            p->spaces = 0;
          }
        } else if (c == p->delimiter) {
          if (p->quoted) {
            if (!keep(c)) return at;
          } else {
            EndCell(p, cell, data);
          }
        } else if (IsTerm(p, c)) {
          if (p->quoted) {
            if (!keep(c)) return at;
          } else {
            EndCell(p, cell, data);
            EndRow(p, c, row, data);
          }
        } else if (!p->quoted && IsSpace(p, c)) {
          if (!keep(c)) return at;
          ++p->spaces;
        } else {
          if (!keep(c)) return at;
          p->spaces = 0;
        }
        break;
      case kCellMightHaveEnded:
        // The quote kept last, and the blanks after it, go when the cell ends here.
        if (c == p->delimiter) {
          p->length -= p->spaces + 1;
          p->spaces = 0;
          EndCell(p, cell, data);
        } else if (IsTerm(p, c)) {
          p->length -= p->spaces + 1;
          p->spaces = 0;
          EndCell(p, cell, data);
          EndRow(p, c, row, data);
        } else if (IsSpace(p, c)) {
          if (!keep(c)) return at;
          ++p->spaces;
        } else if (c == p->quote) {
          if (p->spaces) {
            if (strict) return fail(at, CSV_EPARSE);
            if (!keep(c)) return at;
            p->spaces = 0;
          } else {
            p->state = kCellBegun;  // two quotes: one is kept
          }
        } else {
          if (strict) return fail(at, CSV_EPARSE);
          if (!keep(c)) return at;
          p->spaces = 0;
          p->state = kCellBegun;
        }
        break;
      default: break;
    }
  }
  return length;
}

int csv_fini(csv_parser* p, csv_cell_callback cell, csv_row_callback row, void* data) {
  if (!p) return -1;
  const bool strict_end = (p->options & CSV_STRICT) && (p->options & CSV_STRICT_FINI);
  if (p->state == kCellBegun && p->quoted && strict_end) {
    p->status = CSV_EPARSE;
    return -1;
  }
  switch (p->state) {
    case kCellMightHaveEnded:
      p->length -= p->spaces + 1;
      p->spaces = 0;
      [[fallthrough]];
    case kCellNotBegun:
    case kCellBegun:
      EndCell(p, cell, data);
      EndRow(p, -1, row, data);
      break;
    default: break;
  }
  p->state = kRowNotBegun;
  p->quoted = 0;
  p->spaces = 0;
  p->length = 0;
  p->status = 0;
  return 0;
}

void csv_free(csv_parser* p) {
  if (!p) return;
  std::free(p->cell);
  p->cell = nullptr;
  p->capacity = 0;
  p->length = 0;
}

int csv_error(const csv_parser* p) { return p->status; }

const char* csv_strerror(int error) {
  switch (error) {
    case CSV_SUCCESS: return "success";
    case CSV_EPARSE: return "error parsing data while strict checking enabled";
    case CSV_ENOMEM: return "memory exhausted while increasing buffer size";
    case CSV_ETOOBIG: return "data size too large";
    default: return "invalid status code";
  }
}

int csv_get_opts(const csv_parser* p) { return p ? p->options : -1; }

int csv_set_opts(csv_parser* p, unsigned char options) {
  if (!p) return -1;
  p->options = options;
  return 0;
}

void csv_set_delim(csv_parser* p, unsigned char c) { p->delimiter = c; }
void csv_set_quote(csv_parser* p, unsigned char c) { p->quote = c; }
unsigned char csv_get_delim(const csv_parser* p) { return p->delimiter; }
unsigned char csv_get_quote(const csv_parser* p) { return p->quote; }
void csv_set_space_func(csv_parser* p, int (*f)(unsigned char)) { p->is_space = f; }
void csv_set_term_func(csv_parser* p, int (*f)(unsigned char)) { p->is_term = f; }

}  // extern "C"
