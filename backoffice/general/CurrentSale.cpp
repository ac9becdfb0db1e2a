#include "backoffice/general/CurrentSale.h"

CurrentSale& currentSale()
{
    static CurrentSale sale;
    return sale;
}

CustomerSaleRateRoutine& customerSaleRateRoutine()
{
    static CustomerSaleRateRoutine routine;
    return routine;
}

Money GetCustomerSaleRate(const QString& customer, const QString& operation)
{
    if (const CustomerSaleRateRoutine& r = customerSaleRateRoutine())
        return r(customer, operation);
    return Money::fromUnits(18);
}

QString SaleWorkRecord::InvalidSaleCfopText(const QString& cfop)
{
    return QStringLiteral("ATENÇÃO !!!\r\n\r\nCÓDIGO FISCAL DE OPERAÇÃO (CFOP) DE VENDA INVÁLIDO\r\nCFOP: ") + cfop
           + QStringLiteral("\r\n\r\nPOR FAVOR VERIFIQUE O CADASTRO DESTE CÓDIGO NA TELA\r\nCADASTROS AUXILIARES, GUIA CFOP,"
                            "\r\nE O CFOP DE VENDA DESTA ESTAÇÃO NO PROGRAMA DE CONFIGURAÇÃO (config),"
                            "\r\nGUIA ATENDIMENTO, \"CFOP Padrão para Pré-vendas\".\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO");
}
