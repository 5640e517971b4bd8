// Running a shell command from a test (the `openssl` tool as an independent source of golden data).
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// The command's standard output; `status` is what pclose returns (-1 when it could not start).
inline std::string RunCommand(const std::string& cmd, int& status) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  status = pclose(p);
  return out;
}

}  // namespace test_support
