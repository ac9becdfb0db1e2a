#pragma once
// Digests of texts, streams and files with OpenSSL, RSA signatures of them,
// and the signature line of fiscal text files: "EAD" followed by the
// 256 hexadecimal digits of a 1024-bit RSA signature (PKCS #1 v1.5, MD5)
// over the whole file before it, appended at its end.

#include <openssl/evp.h>

#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>

namespace FscEAD {

class EFscEADException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TEadDigestKind : unsigned char { dkMd2, dkMd4, dkMd5, dkRmd160, dkSha, dkSha1, dkSha256, dkSha512 };
enum TEadOutputForm : unsigned char { ofHex, ofBase64, ofBinary };

using TFscEADGetChave = std::function<void(std::string& Chave)>;
using TFscEADOnProgress = std::function<void(int64_t PosByte, int64_t TotalSize)>;

class TFscEAD {
public:
    TFscEAD();
    ~TFscEAD();
    TFscEAD(const TFscEAD&) = delete;
    TFscEAD& operator=(const TFscEAD&) = delete;

    int BufferSize() const { return m_bufferSize; }
    void SetBufferSize(int value) { m_bufferSize = value < 1024 ? 1024 : value; }
    TFscEADGetChave OnGetChavePrivada;
    TFscEADGetChave OnGetChavePublica;
    TFscEADOnProgress OnProgress;
    // PEM text of the RSA private key used when OnGetChavePrivada gives none.
    std::string DefaultPrivateKey;

    std::string CalcDigest(std::istream& stream, TEadDigestKind kind, bool sign, TEadOutputForm form);
    std::string CalcStreamDigest(std::istream& stream, TEadDigestKind kind, TEadOutputForm form);
    std::string CalcTextDigest(const std::string& text, TEadDigestKind kind, TEadOutputForm form);
    std::string SignStream(std::istream& stream);

    // The signature line written (with the remove-existing flag, a line
    // already there is replaced).
    std::string AppendFileSignature(const std::string& fileName, bool removeExisting = false);
    // The signature line at the end of the content with its trailing line
    // breaks, or empty.
    std::string ReadFileSignature(const std::string& content) const;
    std::string ReadFileSignature(std::istream& stream) const;
    // Cuts the signature line from the content; whether there was one.
    bool RemoveFileSignature(std::string& content) const;
    bool RemoveFileSignatureFromFile(const std::string& fileName) const;
    // Whether the file's signature line is the signature of what precedes
    // it under the public key of OnGetChavePublica.
    bool VerifyFileSignature(const std::string& fileName);

    void LoadPrivateKey();
    void LoadPemKey(const std::string& text, bool privateKey);
    void SetKeyFromModulus(const std::string& modulusHex, const std::string& exponentHex);
    void FreeKey();

private:
    int m_bufferSize = 32768;
    EVP_PKEY* m_key = nullptr;
    bool m_fromModulus = false;
};

} // namespace FscEAD
