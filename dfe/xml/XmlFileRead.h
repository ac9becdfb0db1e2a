#pragma once
// Outside XML files (a supplier's NF-e, a carrier's CT-e) read whole into
// memory only up to a size no fiscal document comes near: a larger file is
// refused, naming it, before it is read.

#include "dfe/xml/DFeException.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace dfe {

inline constexpr std::uintmax_t kXmlFileLimit = std::uintmax_t(16) << 20;

inline std::string ReadXmlFile(const std::string& path, std::uintmax_t limit = kXmlFileLimit)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        throw EFscDFeException("Não foi possível abrir o arquivo: " + path);
    if (size > limit)
        throw EFscDFeException("O arquivo " + path + " tem " + std::to_string(size) + " bytes, acima do limite de "
                               + std::to_string(limit) + " bytes de um documento XML.");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFscDFeException("Não foi possível abrir o arquivo: " + path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > limit)
        throw EFscDFeException("Não foi possível ler o arquivo: " + path);
    return text;
}

} // namespace dfe
