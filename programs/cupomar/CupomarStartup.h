#pragma once
// The start-up of cupomar, the NFC-e console as a program of its own: the
// data modules, the console as the main window (it connects, checks the
// store parameter and, when shown, the operator shift), the till's shift
// and opening-date dialogs for the shift check, and the error handler of
// the console (system "Cupomar", user "NFCe").

#include <memory>

class TNucleo;
class TdmFinanceiro;
class TdtmSistema;

namespace errors {
class ErrorHandler;
}
namespace nfce {
class NFCeConsole;
class TdmNFCe;
}
namespace nfceui {
class TfrmListaNFCe;
}

class CupomarStartup {
public:
    explicit CupomarStartup(TNucleo& nucleo);
    ~CupomarStartup();

    // The console's creation; false when the program ends (no connection,
    // no store parameter).
    bool Create();
    // Shows the console maximised and runs its show steps; false when the
    // program ends.
    bool Show();

    nfceui::TfrmListaNFCe& window() { return *m_window; }
    nfce::NFCeConsole& console() { return *m_console; }

private:
    TNucleo& m_nucleo;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<nfce::TdmNFCe> m_dm;
    std::unique_ptr<nfce::NFCeConsole> m_console;
    std::unique_ptr<nfceui::TfrmListaNFCe> m_window;
    std::unique_ptr<errors::ErrorHandler> m_handler;
};
