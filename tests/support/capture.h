// Captures what in-process code writes to standard output.
#pragma once

#include <functional>
#include <string>

// Runs body with standard output redirected into a pipe and returns the
// bytes written there; body's result goes to *result.
std::string capture_stdout(const std::function<int()> &body, int *result = nullptr);
