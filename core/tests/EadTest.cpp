#include "core/FscEAD.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

using namespace FscEAD;
namespace fs = std::filesystem;

namespace {

struct KeyPair {
    std::string privatePem, publicPem;
};

KeyPair rsaKeys(unsigned bits = 1024)
{
    EVP_PKEY* k = EVP_RSA_gen(bits);
    auto pem = [&](bool priv) {
        BIO* b = BIO_new(BIO_s_mem());
        if (priv)
            PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(b, k);
        char* d = nullptr;
        const long n = BIO_get_mem_data(b, &d);
        std::string s(d, size_t(n));
        BIO_free(b);
        return s;
    };
    KeyPair kp{pem(true), pem(false)};
    EVP_PKEY_free(k);
    return kp;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EFscEADException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

} // namespace

TEST(Ead, TextDigestsAndBufferSize)
{
    TFscEAD ead;
    EXPECT_EQ(ead.CalcTextDigest("abc", dkSha1, ofHex), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_EQ(ead.CalcTextDigest("abc", dkSha1, ofBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(ead.CalcTextDigest("abc", dkMd5, ofHex), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(ead.CalcTextDigest("abc", dkSha256, ofBinary).size(), 32u);
    ead.SetBufferSize(100);
    EXPECT_EQ(ead.BufferSize(), 1024);
    ead.SetBufferSize(4096);
    EXPECT_EQ(ead.BufferSize(), 4096);
    // A digest read in several blocks equals the one-block digest.
    const std::string big(10000, 'x');
    std::vector<int64_t> progress;
    ead.OnProgress = [&](int64_t pos, int64_t) { progress.push_back(pos); };
    TFscEAD one;
    EXPECT_EQ(ead.CalcTextDigest(big, dkSha1, ofHex), one.CalcTextDigest(big, dkSha1, ofHex));
    EXPECT_EQ(progress, (std::vector<int64_t>{0, 4096, 8192, 10000}));
}

TEST(Ead, KeyRefusals)
{
    TFscEAD ead;
    std::istringstream in("dados");
    EXPECT_EQ(message([&] { ead.SignStream(in); }), "Erro ao ler a Chave");
    struct Case {
        std::string key, expected;
    };
    for (const Case& c : std::vector<Case>{
             {"<modulo></modulo><expoente_publico>010001</expoente_publico>", "Erro: Modulo não informada"},
             {"<modulo>C0FFEE</modulo><expoente_publico></expoente_publico>", "Erro: Expoente não informado"},
             {"<modulo>C0FFEE</modulo><expoente_publico>01X001</expoente_publico>", "Erro: Expoente inválido"},
             {"<modulo>ZZ</modulo><expoente_publico>010001</expoente_publico>", "Erro: Modulo inválido"},
             {"-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----", "Erro ao ler a Chave"},
         }) {
        ead.OnGetChavePrivada = [&](std::string& k) { k = c.key; };
        EXPECT_EQ(message([&] { ead.SignStream(in); }), c.expected) << c.key;
    }
}

TEST(Ead, SignatureLineAppendedFoundVerifiedAndRemoved)
{
    const KeyPair keys = rsaKeys();
    const std::string dir = (fs::temp_directory_path() / ("dfe-ead-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    const std::string file = dir + "/arquivo.txt";
    const std::string original = "|0000|LINHA UM|\r\n|9999|LINHA DOIS|";   // no final line break
    writeFile(file, original);

    TFscEAD ead;
    ead.OnGetChavePrivada = [&](std::string& k) { k = keys.privatePem; };
    ead.OnGetChavePublica = [&](std::string& k) { k = keys.publicPem; };
    const std::string line = ead.AppendFileSignature(file);
    ASSERT_EQ(line.size(), 259u);
    EXPECT_EQ(line.rfind("EAD", 0), 0u);
    EXPECT_EQ(line.find_first_not_of("0123456789ABCDEF", 3), std::string::npos);
    std::string content = readFile(file);
    // CR LF went in before the line, and the signature covers it.
    EXPECT_EQ(content, original + "\r\n" + line);
    EXPECT_EQ(ead.ReadFileSignature(content), line);
    EXPECT_TRUE(ead.VerifyFileSignature(file));

    // Signed again with the remove flag: still exactly one line.
    ead.AppendFileSignature(file, true);
    content = readFile(file);
    // (The hexadecimal signature itself may hold the letters "EAD".)
    EXPECT_EQ(content.find("\r\nEAD"), content.rfind("\r\nEAD"));
    EXPECT_NE(content.find("\r\nEAD"), std::string::npos);
    EXPECT_TRUE(ead.VerifyFileSignature(file));

    // A changed byte before the line fails the check.
    std::string changed = content;
    changed[2] = '1';
    writeFile(file, changed);
    EXPECT_FALSE(ead.VerifyFileSignature(file));

    writeFile(file, content + "\r\n");
    EXPECT_EQ(ead.ReadFileSignature(readFile(file)).substr(259), "\r\n");
    EXPECT_TRUE(ead.RemoveFileSignatureFromFile(file));
    EXPECT_EQ(readFile(file), original + "\r\n");
    EXPECT_EQ(ead.ReadFileSignature(readFile(file)), "");
    EXPECT_FALSE(ead.RemoveFileSignatureFromFile(file));

    // A key whose signature the line cannot hold is refused.
    const std::string wide = rsaKeys(2048).privatePem;
    ead.OnGetChavePrivada = [&](std::string& k) { k = wide; };
    EXPECT_NE(message([&] { ead.AppendFileSignature(file); }).find("1024 bits"), std::string::npos);
    EXPECT_EQ(readFile(file), original + "\r\n");
    fs::remove_all(dir);
}
