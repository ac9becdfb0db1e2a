/*
 * Calculates digests of streams and texts, and signs files with a last line made of "EAD" and an
 * RSA signature over MD5 in hexadecimal. Signing and plain digests share one routine, which reads
 * the stream in blocks; the file methods read the whole file into memory, split the signature line
 * from the content and work on the rest. The key lives in m_key just for one operation: it is
 * loaded through a callback, used and freed. Appending and verifying must agree on the exact bytes
 * signed, which include the line break before the signature line.
 */
#include "core/FscEAD.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace FscEAD {

namespace {

constexpr size_t kLineLength = 3 + 256;   // "EAD" + a 1024-bit signature in hexadecimal

const char* digestName(TEadDigestKind k)
{
    // Indexed by the value of the kind, so the names must keep the order of the enumeration. The
    // unsigned cast turns a negative value into a large one, and "?" then fails the search for the
    // digest.
    static const char* names[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
    return unsigned(k) < 8 ? names[k] : "?";
}

std::string trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    // The cast matters: isspace is undefined for the negative char values that accented bytes can
    // have.
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

std::string format(const std::string& bytes, TEadOutputForm form)
{
    if (form == ofHex) {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : bytes) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    if (form == ofBase64) {
        // Four characters for each group of three bytes begun, and one for the zero that
        // EVP_EncodeBlock writes at the end: the 16 bytes of an MD5 give 4 * 6 + 1 = 25, cut to 24
        // below.
        std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
        const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
        out.resize(size_t(std::max(n, 0)));
        return trim(out);
    }
    return bytes;
}

// Gives the text between the first opening tag and the next closing one, or empty when either is
// absent; SetKeyFromModulus then refuses the empty value.
std::string between(const std::string& text, const std::string& tag)
{
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t a = text.find(open);
    if (a == std::string::npos)
        return {};
    const size_t b = text.find(close, a + open.size());
    return b == std::string::npos ? std::string() : text.substr(a + open.size(), b - a - open.size());
}

// Two digits make one byte, and an odd digit at the end is dropped. std::stoi throws on a pair
// that does not start as a number, so the caller tests the digits first.
std::string hexToBytes(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string readAll(const std::string& fileName)
{
    // Binary mode keeps CR LF as it is in the file; a translated line break would change the
    // signed bytes.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EFscEADException("Erro ao abrir o arquivo: " + fileName);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TFscEAD::TFscEAD() = default;

TFscEAD::~TFscEAD()
{
    FreeKey();
}

void TFscEAD::FreeKey()
{
    // EVP_PKEY_free accepts null, and the pointer is cleared after it, so this may be called any
    // number of times.
    EVP_PKEY_free(m_key);
    m_key = nullptr;
}

std::string TFscEAD::CalcDigest(std::istream& stream, TEadDigestKind kind, bool sign, TEadOutputForm form)
{
    // Frees the key on every way out, exceptions included. It also runs after a plain digest, so a
    // key loaded before the call does not outlive it.
    struct KeyRelease {
        TFscEAD& ead;
        ~KeyRelease() { ead.FreeKey(); }   // every signing loads its key anew
    } release{*this};
    const char* name = digestName(kind);
    // SHA is calculated as SHA-1, while the messages below keep the name that was asked for.
    const EVP_MD* md = EVP_get_digestbyname(kind == dkSha ? "sha1" : name);
    if (!md)
        throw EFscEADException(std::string("Erro ao carregar Digest: ") + name);
    if (sign)
        LoadPrivateKey();

    // The digest covers the stream from its start, wherever it stood; clear() comes first because
    // a stream left in a failed state refuses to seek.
    stream.clear();
    stream.seekg(0, std::ios::end);
    const int64_t size = int64_t(stream.tellg());
    stream.seekg(0, std::ios::beg);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const bool started = sign ? EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, m_key) == 1
                              : EVP_DigestInit_ex(ctx.get(), md, nullptr) == 1;
    if (!started)
        throw EFscEADException(std::string("Erro ao carregar Digest: ") + name);
    if (OnProgress)
        OnProgress(0, size);
    std::vector<char> buffer(static_cast<size_t>(m_bufferSize));
    int64_t pos = 0;
    // The last block is usually short: read() then marks the stream as failed, but gcount() still
    // tells the bytes that came. With 10 bytes and a buffer of 4, the blocks are 4, 4 and 2. A
    // read of nothing ends the loop even if size was not reached.
    while (pos < size) {
        stream.read(buffer.data(), std::streamsize(buffer.size()));
        const std::streamsize n = stream.gcount();
        if (n <= 0)
            break;
        if (sign)
            EVP_DigestSignUpdate(ctx.get(), buffer.data(), size_t(n));
        else
            EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(n));
        pos += n;
        if (OnProgress)
            OnProgress(pos, size);
    }
    std::string out;
    if (sign) {
        // The first call, without a buffer, gives the largest length the signature may have; the
        // second writes it and sets the real length, to which the text is cut.
        size_t len = 0;
        EVP_DigestSignFinal(ctx.get(), nullptr, &len);
        out.resize(len);
        if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len) != 1) {
            ERR_clear_error();
            throw EFscEADException("Erro ao assinar com a Chave");
        }
        out.resize(len);
    } else {
        unsigned char buf[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx.get(), buf, &len);
        out.assign(reinterpret_cast<char*>(buf), len);
    }
    return format(out, form);
}

std::string TFscEAD::CalcStreamDigest(std::istream& stream, TEadDigestKind kind, TEadOutputForm form)
{
    return CalcDigest(stream, kind, false, form);
}

std::string TFscEAD::CalcTextDigest(const std::string& text, TEadDigestKind kind, TEadOutputForm form)
{
    std::istringstream in(text);
    return CalcDigest(in, kind, false, form);
}

std::string TFscEAD::SignStream(std::istream& stream)
{
    // VerifyFileSignature checks with MD5 and expects upper-case hexadecimal, so a change here
    // must be made there too.
    return CalcDigest(stream, dkMd5, true, ofHex);
}

void TFscEAD::LoadPrivateKey()
{
    std::string key;
    if (OnGetChavePrivada)
        OnGetChavePrivada(key);
    // No callback, or one that leaves the text empty, means the default key. The "<modulo>" tag
    // then tells the two forms of key apart; without it the text is read as PEM.
    if (key.empty())
        key = DefaultPrivateKey;
    if (key.find("<modulo>") == std::string::npos) {
        LoadPemKey(key, true);
        return;
    }
    SetKeyFromModulus(between(key, "modulo"), between(key, "expoente_publico"));
    // Set last, so the flag changes only once the key has been accepted.
    m_fromModulus = true;
}

void TFscEAD::LoadPemKey(const std::string& text, bool privateKey)
{
    m_fromModulus = false;
    std::string pem = trim(text);
    // Each search starts again from the beginning, so "\r\r\n" also ends as a single "\n".
    for (size_t p; (p = pem.find("\r\n")) != std::string::npos;)
        pem.replace(p, 2, "\n");
    FreeKey();
    BIO* bio = BIO_new_mem_buf(pem.c_str(), int(pem.size() + 1));
    // With no callback, the last argument is the passphrase: an empty one keeps OpenSSL from
    // asking for it at the terminal when the key is encrypted.
    m_key = privateKey ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>(""))
                       : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, const_cast<char*>(""));
    BIO_free(bio);
    ERR_clear_error();
    if (!m_key)
        throw EFscEADException("Erro ao ler a Chave");
}

// Builds an RSA key from modulus and exponent alone, so it holds the public half and no private
// one. Any earlier key is freed before the digits are checked, and is gone even if they are
// refused.
void TFscEAD::SetKeyFromModulus(const std::string& modulusHex, const std::string& exponentHex)
{
    const std::string mod = trim(modulusHex), exp = trim(exponentHex);
    if (mod.empty())
        throw EFscEADException("Erro: Modulo não informada");
    if (exp.empty())
        throw EFscEADException("Erro: Expoente não informado");
    FreeKey();
    BIGNUM* e = nullptr;
    BIGNUM* n = nullptr;
    // BN_hex2bn stops at the first character that is not a digit and returns how many it read.
    // "10001" gives 5 of 5 and passes; "1000G" gives 4 of 5 and is refused.
    if (const int ne = BN_hex2bn(&e, exp.c_str()); ne <= 0 || size_t(ne) != exp.size()) {
        BN_free(e);
        throw EFscEADException("Erro: Expoente inválido");
    }
    if (const int nn = BN_hex2bn(&n, mod.c_str()); nn <= 0 || size_t(nn) != mod.size()) {
        BN_free(e);
        BN_free(n);
        throw EFscEADException("Erro: Modulo inválido");
    }
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, e);
    // The builder keeps references to n and e until this call, so they may not be freed earlier.
    // The result is judged only after everything is released, so the exception leaks nothing.
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    const bool ok = ctx && EVP_PKEY_fromdata_init(ctx) == 1
        && EVP_PKEY_fromdata(ctx, &m_key, EVP_PKEY_PUBLIC_KEY, params) == 1;
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(e);
    BN_free(n);
    ERR_clear_error();
    if (!ok)
        throw EFscEADException("Erro ao atribuir Chave lida");
}

// Returns the signature line in upper case together with the line breaks after it, so that its
// length is what must be cut from the end. For "abc\r\n", a line of 259 characters and "\r\n", 266
// in all, it returns 261 and the removal leaves "abc\r\n".
std::string TFscEAD::ReadFileSignature(const std::string& content) const
{
    size_t end = content.size();
    while (end > 0 && (content[end - 1] == '\r' || content[end - 1] == '\n'))
        --end;
    const std::string breaks = content.substr(end);
    if (end < kLineLength)
        return {};
    std::string line = trim(content.substr(end - kLineLength, kLineLength));
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (line.rfind("EAD", 0) != 0)
        return {};
    return line + breaks;
}

std::string TFscEAD::ReadFileSignature(std::istream& stream) const
{
    std::ostringstream ss;
    stream.clear();
    stream.seekg(0);
    ss << stream.rdbuf();
    return ReadFileSignature(ss.str());
}

bool TFscEAD::RemoveFileSignature(std::string& content) const
{
    const std::string line = ReadFileSignature(content);
    if (line.empty())
        return false;
    content.resize(content.size() - line.size());
    return true;
}

bool TFscEAD::RemoveFileSignatureFromFile(const std::string& fileName) const
{
    std::string content = readAll(fileName);
    if (!RemoveFileSignature(content))
        return false;
    // Opened for writing only after a signature was found, so a file without one is left
    // untouched.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw EFscEADException("Erro ao gravar o arquivo: " + fileName);
    return true;
}

std::string TFscEAD::AppendFileSignature(const std::string& fileName, bool removeExisting)
{
    std::string content = readAll(fileName);
    // Done before signing, or the old line would count as content of the new signature.
    if (removeExisting)
        RemoveFileSignature(content);
    // The signature must start on its own line, and this break is signed with the content; an
    // empty file becomes a lone CR LF.
    if (content.empty() || content.back() != '\n')
        content += "\r\n";
    std::istringstream in(content);
    const std::string signature = SignStream(in);
    // Tested before the file is truncated: with a key of another size the file keeps its content,
    // and no line is written that ReadFileSignature, which cuts a fixed length, could not find.
    if (signature.size() != kLineLength - 3)
        throw EFscEADException("A chave do EAD deve ser RSA de 1024 bits (assinatura de "
                               + std::to_string(signature.size()) + " dígitos)");
    const std::string line = "EAD" + signature;
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << content << line;
    // Closed before the test, so that a failure in writing the last buffered bytes is seen too.
    out.close();
    if (!out)
        throw EFscEADException("Erro ao gravar LineBreak");
    return line;
}

// Returns false for a missing, malformed or non-matching signature, but throws when the file or
// the public key cannot be read. There is no default for the public key.
bool TFscEAD::VerifyFileSignature(const std::string& fileName)
{
    std::string content = readAll(fileName);
    std::string line = ReadFileSignature(content);
    if (line.empty())
        return false;
    RemoveFileSignature(content);
    line = trim(line).substr(3);
    if (line.find_first_not_of("0123456789ABCDEF") != std::string::npos)
        return false;
    std::string key;
    if (OnGetChavePublica)
        OnGetChavePublica(key);
    LoadPemKey(key, false);
    const std::string sig = hexToBytes(line);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Compared with 1 because OpenSSL may also return a negative value on error, which would count
    // as true.
    const bool ok = EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_md5(), nullptr, m_key) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                            reinterpret_cast<const unsigned char*>(content.data()), content.size())
            == 1;
    ERR_clear_error();
    FreeKey();
    return ok;
}

} // namespace FscEAD
