// What a server-bug report carries of a request or response body: at most kReportBodyBytes of it
// (cut at a character boundary and marked), with its secrets replaced by kRedactedMark.
//
// Secrets are, in a JSON object or array (the text as it is, cut or not; its layout is kept):
//   - the value of every member whose name holds "token", "auth", "secret", "password" or "key"
//     (letter case aside), whatever the value is, a null aside;
//   - every value of a "meta_data" list (the sign-in's id tokens and auth codes): an entry's
//     "value" member, or the entry itself when it is no object (its "key" member names the
//     entry and stays);
//   - every string value that starts with "Bearer ".
// A value that the cut breaks off is replaced as a whole. A body that is not a JSON object or
// array (a text, a page) goes as it is, cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Palvex::RestClient {

inline constexpr size_t kReportBodyBytes = 16 * 1024;
inline constexpr const char* kRedactedMark = "[redacted]";

// `body` with its secrets replaced; unchanged when it holds none or is not JSON.
std::string RedactSecrets(std::string_view body);

// The first kReportBodyBytes of `body`, redacted; a longer body is cut and ends with
// "...[cut: <n> bytes in all]".
std::string ReportBody(std::string_view body);

}  // namespace Palvex::RestClient
