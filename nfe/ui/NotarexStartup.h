#pragma once
// The NF-e issuer's program body and the creation of its main window: the
// log module and the NF-e data module, the list window and the entry form,
// then the connection under the application name "NFe", the component's
// settings, the workstation's parameter row, the version check, the error
// handler and the store check. Showing the list window (its login with
// GeralAbrirOperador) comes after.

#include <memory>

class TNucleo;
class TdtmSistema;
class TfrmListaNFe;
class TfrmNFe;

namespace errors {
class ErrorHandler;
}
namespace nfe {
class NFeConsole;
class NFeEntry;
class TdmNFe;
}

class NotarexStartup {
public:
    explicit NotarexStartup(TNucleo& nucleo);
    ~NotarexStartup();

    enum class Stop { None, Connection, Version, Store };
    // The creation of the window, steps 1 to 9; false when the program ends
    // (the reason in stoppedAt(), after its message).
    bool Run();
    Stop stoppedAt() const { return m_stop; }

    TfrmListaNFe* window() const { return m_window.get(); }
    TfrmNFe* entry() const { return m_entry.get(); }
    nfe::NFeConsole* console() const { return m_console.get(); }
    nfe::TdmNFe* dm() const { return m_dm.get(); }
    TdtmSistema* log() const { return m_log.get(); }

private:
    bool stop(Stop s);

    TNucleo& m_nucleo;
    Stop m_stop = Stop::None;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<nfe::TdmNFe> m_dm;
    std::unique_ptr<nfe::NFeConsole> m_console;
    std::unique_ptr<nfe::NFeEntry> m_entryRules;
    std::unique_ptr<TfrmListaNFe> m_window;
    std::unique_ptr<TfrmNFe> m_entry;
    std::unique_ptr<errors::ErrorHandler> m_errors;
};
