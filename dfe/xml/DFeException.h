#pragma once
// Exception types of the electronic-document layer.

#include <stdexcept>
#include <string>
#include <utility>

namespace dfe {

class EFscDFeException : public std::runtime_error {
public:
    explicit EFscDFeException(const std::string& message) : std::runtime_error(message) {}
    static EFscDFeException CreateRaw(const std::string& message) { return EFscDFeException(message); }
};

// A transfer that failed: the text for the screen (in Portuguese), and the
// HTTP library's own words, which go to the log.
class EFscDFeTransferException : public EFscDFeException {
public:
    EFscDFeTransferException(const std::string& message, std::string engineText)
        : EFscDFeException(message), EngineText(std::move(engineText))
    {
    }
    std::string EngineText;
};

// A certificate that does not allow its private key to be exported.
class EFscDFeExceptionNoPrivateKey : public EFscDFeException {
public:
    using EFscDFeException::EFscDFeException;
};

// Raised by the NF-e component and its printouts.
class EFscNFeException : public EFscDFeException {
public:
    using EFscDFeException::EFscDFeException;
};

} // namespace dfe
