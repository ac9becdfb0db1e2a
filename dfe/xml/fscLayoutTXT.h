#pragma once
// Record templates of the NF-e TXT rendering that the field writer fills in
// the same pass as the XML.

#include <string>
#include <vector>

namespace fscNFeW {

// The templates of layout "1.10", "2.00", "3.10" or "4.00", each upper-cased
// and followed by a line feed and a carriage return; empty for any other.
std::string LayoutTXT(const std::string& version);
// The same text loaded as a list of lines (an empty line after each template).
std::vector<std::string> LayoutTXTLines(const std::string& version);

} // namespace fscNFeW
