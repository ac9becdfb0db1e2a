#pragma once

class TNucleo;

namespace xmporta {

// Opens the shop database of config.ini: up to eleven tries, one after the
// other; a server that does not answer shows no box on each try, and after
// the eleventh failure the program's own "XMPORTA não conseguiu se conectar
// ao SQL Server." is shown and false returned. A config.ini or database file
// that is wrong is said once by the core and not tried again.
bool ConnectWithRetries(TNucleo& nucleo);

}   // namespace xmporta
