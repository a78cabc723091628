// The printed listing of a category: the plain text, page by page, that the editor sends to the
// printer and quiztool writes out. Pure: the caller decides where the text goes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/records.h"

namespace content {

// The listing of questions 1..N (N from the count text), headed by the disk and category
// names, piece by piece: send gets the heading, each question's block and the form feeds; after
// each question stop is asked whether to end there, without a closing form feed.
void WriteListing(const std::string& disk_name, const std::string& category_name,
                  const CategoryRecord& category, const std::function<void(std::string_view)>& send,
                  const std::function<bool()>& stop);

// The whole listing as one text.
std::string CategoryListing(const std::string& disk_name, const std::string& category_name,
                            const CategoryRecord& category);

}  // namespace content
