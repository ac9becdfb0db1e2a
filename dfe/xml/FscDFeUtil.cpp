/*
 * Builds access keys, signature templates and CSRT hashes, checks the numbers of foreign-trade and
 * RECOPI papers, and looks municipalities up in text tables. The work is done on plain strings,
 * without an XML parser. The number checks share Modulo11 and a year window taken from
 * CurrentYearTwoDigits, so fixing the year for tests moves them all. Shared state is that fixed
 * year, an atomic, and the random generator, which has its own mutex.
 */
#include "dfe/xml/FscDFeUtil.h"

#include "core/DataFolder.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>

namespace FscDFeUtil {

using namespace fscAuxiliar;

namespace {

// Zero means that the clock decides. It is atomic because one thread may set it while others read
// the year.
std::atomic<int> g_fixedYear{0};

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The caller must already have checked that the text is all digits and reaches pos + 1.
int twoDigits(std::string_view s, size_t pos)
{
    return (s[pos] - '0') * 10 + (s[pos + 1] - '0');
}

// Both ends count: in 2025 a spread of 1 accepts 24, 25 and 26.
bool yearNear(int yy, int spread)
{
    const int now = CurrentYearTwoDigits();
    return yy >= now - spread && yy <= now + spread;
}

std::string municipalityFile(const std::string& uf, const std::string& folder)
{
    // the tables shipped with the programs, unless the caller names a folder
    std::string dir = folder.empty() ? apppaths::shippedPath(QStringLiteral("MunIBGE")).toStdString() : folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir + "MunIBGE-UF" + std::to_string(GetCodeFromUF(uf)) + ".txt";
}

} // namespace

int CurrentYearTwoDigits()
{
    // The value is loaded once, so the test for zero and the result use the same year even if it
    // is changed meanwhile.
    int y = g_fixedYear.load();
    if (y == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        y = local.tm_year + 1900;
    }
    return y % 100;
}

void SetCurrentYearForTests(int fourDigitYear)
{
    g_fixedYear = fourDigitYear;
}

int GenerateNumericCode(int documentNumber)
{
    // One generator, seeded once, serves all threads. Drawing changes its state, so the lock is
    // held until an acceptable code is found.
    static std::mt19937 gen{std::random_device{}()};
    static std::mutex m;
    std::lock_guard lock(m);
    // The upper bound keeps the code within the eight digits it has in the access key.
    std::uniform_int_distribution<int> dist(0, 99999998);
    int code;
    do {
        code = dist(gen);
    } while (!IsAcceptableNumericCode(code, documentNumber));
    return code;
}

std::string GenerateAccessKey(int cUF, const std::string& issuerId, int serie, const DateTime& emission,
                              int nNF, int tpEmis, int& numericCode, int model)
{
    // Both -1 and 0 ask for a new code. It is returned through the reference, because the document
    // must carry the same code as its key.
    if (numericCode == -1)
        numericCode = 0;
    if (numericCode == 0)
        numericCode = GenerateNumericCode(nNF);
    // the 44 digits put one after the other where they stand in the key;
    // the issuer's digits padded with zeros to 14, or their first 14
    char key[44];
    // Layout: state 2, year 2, month 2, issuer 14, model 2, series 3, number 9, emission type 1,
    // numeric code 8, check digit 1, which makes 44.
    WriteIntZeroPadded(key, cUF, 2);
    WriteIntZeroPadded(key + 2, emission.year % 100, 2);
    WriteIntZeroPadded(key + 4, emission.month, 2);
    const std::string issuer = OnlyDigits(issuerId);
    const size_t issuerDigits = std::min<size_t>(issuer.size(), 14);
    // An 11-digit issuer gets three zeros at 6 to 8 and its digits from 20 - 11 = 9 on, so the
    // field ends just before the model at 20.
    std::memset(key + 6, '0', 14 - issuerDigits);
    std::memcpy(key + 20 - issuerDigits, issuer.data(), issuerDigits);
    WriteIntZeroPadded(key + 20, model, 2);
    WriteIntZeroPadded(key + 22, serie, 3);
    WriteIntZeroPadded(key + 25, nNF, 9);
    WriteIntZeroPadded(key + 34, tpEmis, 1);
    WriteIntZeroPadded(key + 35, numericCode < 0 ? 0 : numericCode, 8);
    int dv = 0;
    // The check digit covers the 43 digits before it, so it is computed once they are all in
    // place.
    ComputeKeyCheckDigit(std::string_view(key, 43), dv);
    key[43] = char('0' + dv);
    return std::string(key, sizeof key);
}

SignatureMethods SignatureMethodsOf(TSSLDgst digest)
{
    switch (digest) {
    case dgstSHA256:
        return {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"};
    case dgstSHA512:
        return {"http://www.w3.org/2001/04/xmldsig-more#rsa-sha512", "http://www.w3.org/2001/04/xmlenc#sha512"};
    default:
        return {"http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"};
    }
}

std::string MakeSignatureTemplate(const std::string& referenceId, bool withCertificate,
                                  const std::string& extraAttributes, TSSLDgst digest)
{
    // DigestValue, SignatureValue and X509Certificate are left empty for the signer to fill in.
    // The extra attributes are pasted right after the namespace, so they must bring their own
    // leading space.
    const SignatureMethods m = SignatureMethodsOf(digest);
    const std::string sigMethod = m.signature, digMethod = m.digest;
    const std::string c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    std::string t = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"" + extraAttributes + ">";
    t += "<SignedInfo>";
    t += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
    t += "<SignatureMethod Algorithm=\"" + sigMethod + "\" />";
    // In XML Signature an empty URI refers to the whole document, while "#id" refers to the
    // element with that identifier.
    t += "<Reference URI=\"" + (referenceId.empty() ? std::string() : "#" + referenceId) + "\">";
    t += "<Transforms>";
    // The enveloped-signature transform comes first: it takes the Signature out of what is
    // digested, since the digest cannot cover the element that holds it.
    t += "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />";
    t += "<Transform Algorithm=\"" + c14n + "\" />";
    t += "</Transforms>";
    t += "<DigestMethod Algorithm=\"" + digMethod + "\" />";
    t += "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>";
    t += "<KeyInfo>";
    if (withCertificate)
        t += "<X509Data><X509Certificate></X509Certificate></X509Data>";
    t += "</KeyInfo></Signature>";
    return t;
}

std::string ExtractURI(const std::string& xml, const std::string& element, const std::string& idAttribute)
{
    // This is a text search: the first match after the element's start counts. A missing element
    // or attribute gives an empty result, and only a value without its quotes throws.
    const std::string attr = (idAttribute.empty() ? std::string("Id") : idAttribute) + "=";
    size_t start = 0;
    if (!element.empty()) {
        start = xml.find("<" + element);
        if (start == std::string::npos)
            return {};
    }
    const size_t a = xml.find(attr, start);
    if (a == std::string::npos)
        return {};
    // For "Id=" the offset lands on the equals sign; for a longer name it is still ahead of the
    // opening quote.
    const size_t q1 = xml.find('"', a + 2);
    if (q1 == std::string::npos)
        throw dfe::EFscDFeException("Não encontrei inicio do URI: aspas inicial");
    const size_t q2 = xml.find('"', q1 + 1);
    if (q2 == std::string::npos)
        throw dfe::EFscDFeException("Não encontrei inicio do URI: aspas final");
    return xml.substr(q1 + 1, q2 - q1 - 1);
}

bool DeclaresUtf8(const std::string& xml)
{
    // the first 50 characters, in ASCII lower case (every document signed
    // comes through here: no locale, no copy on the heap)
    char head[50];
    // A usual declaration with version and encoding takes 38 characters. The buffer has no
    // terminator, so the view below carries its length.
    const size_t n = std::min(xml.size(), sizeof head);
    for (size_t i = 0; i < n; ++i) {
        const char c = xml[i];
        head[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    const std::string_view text(head, n);
    // The name "utf-8" counts only after the word "encoding".
    const size_t e = text.find("encoding");
    return e != std::string_view::npos && text.find("utf-8", e) != std::string_view::npos;
}

std::string WithoutDeclaration(const std::string& xml)
{
    if (xml.compare(0, 5, "<?xml") != 0)
        return xml;
    // A declaration that is never closed leaves the text as it came. Line breaks after a closed
    // one stay in the result.
    const size_t e = xml.find("?>");
    return e == std::string::npos ? xml : xml.substr(e + 2);
}

bool XmlIsSigned(const std::string& xml)
{
    std::string lower(xml);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("<signature") != std::string::npos;
}

int Modulo11(std::string_view digits, int first, int last)
{
    // For "1234" the weights from the right are 2, 3, 4 and 5: 8 + 9 + 8 + 5 = 30, remainder 8,
    // digit 3. Remainders 0 and 1 give 0, and so does an empty text. The characters must be digits
    // already.
    int sum = 0, w = first;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += (digits[i] - '0') * w;
        w = w == last ? first : w + 1;
    }
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

bool IsValidImportDocumentDV(std::string_view text)
{
    // The digit test also refuses an empty text, so the indexing below stays within bounds.
    if (!allDigits(text) || (text.size() != 11 && text.size() != 12))
        return false;
    if (text[0] != '2' && text[0] != '4')
        return false;
    // The year stands after the leading 2 or 4, at positions 1 and 2.
    if (!yearNear(twoDigits(text, 1), 1))
        return false;
    return Modulo11(text.substr(0, text.size() - 1)) == text.back() - '0';
}

bool IsValidImportDocument(std::string_view text)
{
    if (text.size() != 12 || !allDigits(text))
        return false;
    // This form has no check digit: the length and the year in front are all that is tested.
    return yearNear(twoDigits(text, 0), 1);
}

bool IsValidRENumber(std::string_view text)
{
    if (text.size() != 12 || !allDigits(text))
        return false;
    if (!yearNear(twoDigits(text, 0), 1))
        return false;
    // The last three digits are a sequence number, of which 000 is refused.
    const int seq = std::stoi(std::string(text.substr(9, 3)));
    return seq >= 1 && seq <= 999;
}

bool IsValidDrawback(std::string_view text)
{
    if (!allDigits(text))
        return false;
    std::string d(text);
    // The 11-digit form loses its first two digits, so 20250012345 is judged as 250012345, with
    // year 25 and check digit 5.
    if (d.size() == 11)
        d = d.substr(2, 9);
    if (d.size() != 9)
        return false;
    if (!yearNear(twoDigits(d, 0), 2))
        return false;
    return Modulo11(std::string_view(d).substr(0, 8)) == d[8] - '0';
}

bool IsValidRECOPI(std::string_view text)
{
    if (text.size() != 20 || !allDigits(text))
        return false;
    // Two check digits: the first covers 18 digits, the second those and the first. The top weight
    // equals the number of digits, so the weights run from 1 upwards without repeating.
    return Modulo11(text.substr(0, 18), 1, 18) == text[18] - '0'
        && Modulo11(text.substr(0, 19), 1, 19) == text[19] - '0';
}

bool IsValidNVE(std::string_view text)
{
    if (text.size() != 6)
        return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letter(text[0]) && letter(text[1]) && allDigits(text.substr(2));
}

std::string GetMunicipalityName(const std::string& uf, int code, const std::string& folder)
{
    std::ifstream in(municipalityFile(uf, folder));
    if (!in)
        return {};
    const std::string codeText = std::to_string(code);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The code is sought anywhere in the line and what remains is the name. It must be
        // complete, as a shorter number also matches inside a longer one.
        const size_t p = line.find(codeText);
        if (p != std::string::npos) {
            line.erase(p, codeText.size());
            return Trim(line);
        }
    }
    return {};
}

int GetMunicipalityCode(const std::string& name, const std::string& uf, const std::string& folder)
{
    std::ifstream in(municipalityFile(uf, folder));
    if (!in)
        return 0;
    // Table and request are both brought to upper case without accents, so either spelling is
    // found.
    const std::string wanted = UpperCase(RemoveAccents(Trim(name)));
    if (wanted.empty())
        return 0;
    // The line that names the municipality whole wins; failing that, the
    // first whose name begins with it ("GUARA" is not "GUARACAI", which
    // comes first in the file).
    int first = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The code fills the first seven columns and the name starts at the ninth; a shorter line
        // has no name.
        if (line.size() < 9)
            continue;
        // The line is cut before accents are removed, so the columns are counted on the bytes of
        // the file.
        const std::string rest = UpperCase(RemoveAccents(line.substr(8)));
        if (rest.compare(0, wanted.size(), wanted) != 0)
            continue;
        const std::string num = Trim(line.substr(0, 7));
        if (!allDigits(num))
            continue;
        if (Trim(rest) == wanted)
            return std::stoi(num);
        if (first == 0)
            first = std::stoi(num);
    }
    // Zero means that no name matched.
    return first;
}

std::string CalcHashCSRT(const std::string& csrt, const std::string& accessKey)
{
    // The order is part of the hash: the CSRT first, then the access key.
    const std::string data = csrt + accessKey;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    // The 20 raw digest bytes, not their hexadecimal form, become 28 Base64 characters.
    // EVP_EncodeBlock adds a terminating zero, hence 29 bytes, but does not count it in its
    // result.
    unsigned char out[4 * ((SHA_DIGEST_LENGTH + 2) / 3) + 1];
    const int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(out), size_t(n));
}

} // namespace FscDFeUtil
