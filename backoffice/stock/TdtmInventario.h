#pragma once
// The inventory data module: what the till asks of it.

class TNucleo;

class TdtmInventario {
public:
    explicit TdtmInventario(TNucleo& nucleo) : m_nucleo(nucleo) {}

    // Every stock snapshot row (tbInventarioEstoque) loses its
    // open-inventory mark.
    void ClearOpenInventoryFlags();

private:
    TNucleo& m_nucleo;
};
