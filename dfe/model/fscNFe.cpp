#include "dfe/model/fscNFe.h"

#include <new>

namespace fscNFe {

double TInfNFe::GetVersao() const
{
    return versao > 0 ? versao : 2;
}

std::string TInfNFe::GetVersaoStr() const
{
    const double v = versao > 0 ? versao : 2;
    const Decimal d = Decimal(int64_t(v * 10000 + (v >= 0 ? 0.5 : -0.5)), 4);
    return "versao=\"" + d.toFixed(2) + "\"";
}

namespace {

// Item storage freed by this thread, for its next items. The list is
// emptied when the thread ends; an item freed after that (a static one,
// at exit) goes back to the allocator.
struct ItemStorage {
    static constexpr int kKept = 32;
    void* blocks[kKept];
    int count = 0;
    ~ItemStorage();
};
thread_local bool t_itemStorageGone = false;
thread_local ItemStorage t_itemStorage;

ItemStorage::~ItemStorage()
{
    t_itemStorageGone = true;
    while (count > 0)
        ::operator delete(blocks[--count], sizeof(TDetCollectionItem));
}

} // namespace

void* TDetCollectionItem::operator new(size_t size)
{
    if (size == sizeof(TDetCollectionItem) && !t_itemStorageGone) {
        ItemStorage& kept = t_itemStorage;
        if (kept.count > 0)
            return kept.blocks[--kept.count];
    }
    return ::operator new(size);
}

void TDetCollectionItem::operator delete(void* p, size_t size) noexcept
{
    if (p == nullptr)
        return;
    if (size == sizeof(TDetCollectionItem) && !t_itemStorageGone) {
        ItemStorage& kept = t_itemStorage;
        if (kept.count < ItemStorage::kKept) {
            kept.blocks[kept.count++] = p;
            return;
        }
    }
    ::operator delete(p, size);
}

TNFe::TNFe()
{
    emit.enderEmit.xPais = "BRASIL";
    emit.enderEmit.cPais = 1058;
    dest.enderDest.xPais = "BRASIL";
    dest.enderDest.cPais = 1058;
}

} // namespace fscNFe
