// The printer in the browser build: a browser has no printer port, so every finished print job
// becomes a download of the page (browser/backend.cpp).
#pragma once

#include <string>

namespace platform {

// Hands the finished job's file to the page, which downloads it and then removes the file.
void OfferPrintout(const std::string& path);

}  // namespace platform
