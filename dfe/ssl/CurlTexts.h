#pragma once
// What libcurl reports of a failed transfer, said in Portuguese for the
// person at the screen. libcurl's own text (English, "Failed to connect to
// ... port ...") is kept for the log, beside this one.

#include <string>

namespace FscDFeSSL {

// The failure of a transfer by libcurl's result code; a code not listed
// gives "Falha de comunicação (código N)".
std::string CurlFailureText(int curlCode);

} // namespace FscDFeSSL
