// The browser build's CSV reader, behind the interface of the libcsv that quiztool uses natively
// (Debian's libcsv-dev 3.0.x), so that quiztool's own sheet reading compiles unchanged into the
// module. Only reading is here: quiztool writes its CSV itself. tests/unit/web_csv_test.cpp runs
// both readers over the same texts and compares every cell, row end and error.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CSV_SUCCESS 0
#define CSV_EPARSE 1  // malformed text, in strict mode
#define CSV_ENOMEM 2
#define CSV_ETOOBIG 3
#define CSV_EINVALID 4

#define CSV_STRICT 1          // a stray quote is an error
#define CSV_REPALL_NL 2       // every CR and LF outside a cell ends a row, even an empty one
#define CSV_STRICT_FINI 4     // with CSV_STRICT: a quoted cell never closed is an error at the end
#define CSV_APPEND_NULL 8     // every cell handed out ends with a zero byte
#define CSV_EMPTY_IS_NULL 16  // an empty cell without quotes is handed out as a null pointer

#define CSV_TAB 0x09
#define CSV_SPACE 0x20
#define CSV_CR 0x0d
#define CSV_LF 0x0a
#define CSV_COMMA 0x2c
#define CSV_QUOTE 0x22

struct csv_parser {
  int state;
  int quoted;           // the cell began with a quote
  size_t spaces;        // blanks at the end of the cell so far (or after a closing quote)
  unsigned char* cell;  // the cell read so far
  size_t length;
  size_t capacity;
  int status;
  unsigned char options;
  unsigned char quote;
  unsigned char delimiter;
  int (*is_space)(unsigned char);
  int (*is_term)(unsigned char);
};

typedef void (*csv_cell_callback)(void* cell, size_t length, void* data);
typedef void (*csv_row_callback)(int end, void* data);

int csv_init(struct csv_parser* p, unsigned char options);
size_t csv_parse(struct csv_parser* p, const void* text, size_t length, csv_cell_callback cell,
                 csv_row_callback row, void* data);
int csv_fini(struct csv_parser* p, csv_cell_callback cell, csv_row_callback row, void* data);
void csv_free(struct csv_parser* p);
int csv_error(const struct csv_parser* p);
const char* csv_strerror(int error);
int csv_get_opts(const struct csv_parser* p);
int csv_set_opts(struct csv_parser* p, unsigned char options);
void csv_set_delim(struct csv_parser* p, unsigned char c);
void csv_set_quote(struct csv_parser* p, unsigned char c);
unsigned char csv_get_delim(const struct csv_parser* p);
unsigned char csv_get_quote(const struct csv_parser* p);
void csv_set_space_func(struct csv_parser* p, int (*f)(unsigned char));
void csv_set_term_func(struct csv_parser* p, int (*f)(unsigned char));

#ifdef __cplusplus
}
#endif
