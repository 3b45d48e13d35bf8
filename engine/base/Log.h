#pragma once
#include <functional>
#include <string>

namespace eng {

// The engine's log: printf-style lines to standard error, or to a sink a test
// installs to read them back.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
