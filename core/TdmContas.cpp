/*
 * Registers the finance queries by name on the main connection; nothing is read until a dataset is
 * opened with its parameters. Most listings are put together from shared pieces: kPayables or
 * kInstalments supplies the columns and joins, period supplies the date condition, and the dialect
 * supplies the sort expression for names. A change to one of these pieces therefore reaches every
 * query built on it. Parameter names differ between the queries, so a caller must bind the ones
 * its own dataset uses.
 */
#include "core/TdmContas.h"

namespace {
using D = const db::Dialect&;

// The rows of a period: from the first day to the whole of the last.
QString period(D d, const QString& column, const QString& first, const QString& last)
{
    // The upper bound is the day after last, exclusive, so for days 1 to 31 a row stamped 23:59 on
    // the 31st is still read. The same day passed twice gives that one day, and rows with a null
    // date drop out. All arguments are SQL text, such as a column name or a placeholder, not
    // values. The result is joined with "and" alone, so it fits beside other "and" conditions
    // without parentheses.
    return column + QStringLiteral(" >= ") + d.dateOf(first) + QStringLiteral(" and ") + column + QStringLiteral(" < ")
        + d.addDays(d.dateOf(last), QStringLiteral("1"));
}

// Payables with their bank, supplier and company names.
const QString kPayables = QStringLiteral(
    "select d.*, b.Desban, f.RAZSOC as NomeFornecedor, e.Razsoc as NomeEmpresa from Duppag d "
    "left join Bancos b on b.CodBan = d.Codban left join tbDistribuidor f on f.Codforn = d.Codfab "
    "left join Empresas e on e.Codemp = d.CODEMP ");

// Receivable instalments with their customer, bank and company names.
const QString kInstalments = QStringLiteral(
    "select c1.*, cl.Nomcli, b.Desban, e.Razsoc as NomeEmpresa from tbContas01 c1 "
    "left join Clientes cl on cl.Codcli = c1.Codcli left join Bancos b on b.CodBan = c1.Codban "
    "left join Empresas e on e.Codemp = c1.Codemp ");

// Instalments of the titles issued in a period for one bank, with the
// customer's billing address.
QString slips(D d)
{
    // The period and the bank are tested on the title, not on the instalment, whose own Codban may
    // differ; the alias BancoTitulo keeps the two apart in the result. The inner join leaves out
    // instalments without a title, while a missing customer only leaves its columns null. Sorting
    // by customer, title and instalment keeps one customer's slips together.
    return QStringLiteral("select c1.*, c0.dtEmissao, c0.Codban as BancoTitulo, cl.Nomcli, cl.Cpf, cl.Cgc, cl.End1, cl.Numero, cl.Baidados, "
                          "cl.Cep1, cl.Endcob, cl.Baicob, cl.Cidcob, cl.Cepcob, cl.Est_cli from tbContas01 c1 "
                          "join tbContas00 c0 on c0.idxcr0 = c1.idxcr0 left join Clientes cl on cl.Codcli = c1.Codcli where ")
        + period(d, QStringLiteral("c0.dtEmissao"), QStringLiteral(":di"), QStringLiteral(":df"))
        + QStringLiteral(" and c0.Codban = :vb order by ") + d.ciOrder(QStringLiteral("cl.Nomcli"))
        + QStringLiteral(", c1.Numtit, c1.NumParc");
}
} // namespace

TdmContas::TdmContas(QObject* parent)
    : DataModule(QStringLiteral("dmContas"), parent)
{
    const QString m = mainConnection();
    auto q = [&](const char* name, const QString& sql) { add(Dataset(QString::fromUtf8(name), m, sql)); };
    // The stored functions can use kPayables and kInstalments without capturing them because both
    // live at namespace scope.
    auto qd = [&](const char* name, Dataset::SqlText sql) { add(Dataset(QString::fromUtf8(name), m, std::move(sql))); };

    // the registers
    q("tbcontas00", QStringLiteral("select * from tbContas00 order by idxcr0"));
    // the instalments of the current title
    q("tbcontas01", QStringLiteral("select * from tbcontas01 where Numtit = :Numtit order by NumParc"));
    q("tbcontpag", QStringLiteral("select * from Duppag order by idxctp"));

    // payables
    qd("sqlcontpag", [](D d) {
        // Coalesce lets the pattern "%" also match payables without a company or supplier; null
        // like '%' is not true, so those rows would vanish. The escape clause is a single
        // backslash in the SQL, with which a caller can match a literal % or _ in a code.
        return kPayables + QStringLiteral("where ") + period(d, QStringLiteral("d.dtavct"), QStringLiteral(":dti"), QStringLiteral(":dtf"))
            + QStringLiteral(" and Coalesce(d.CODEMP, '') like :Empresa escape '\\' and Coalesce(d.Codfab, '') like :Fornecedor escape '\\' order by d.dtavct, ")
            + d.ciOrder(QStringLiteral("f.RAZSOC"));
    });
    // The supplier is matched exactly here and the company by pattern. The days are :di and :df,
    // where sqlcontpag has :dti and :dtf.
    qd("sqlcontpagforn", [](D d) {
        return kPayables + QStringLiteral("where d.Codfab = :vcodforn and ")
            + period(d, QStringLiteral("d.dtavct"), QStringLiteral(":di"), QStringLiteral(":df"))
            + QStringLiteral(" and Coalesce(d.CODEMP, '') like :Empresa escape '\\' order by d.dtavct, d.numdpl");
    });
    qd("qrcontpagvenc", [](D d) {
        // A null status counts as 0, so payables that never had one set are listed as well.
        return kPayables + QStringLiteral("where Coalesce(d.status, 0) = 0 and ")
            + period(d, QStringLiteral("d.dtavct"), QStringLiteral(":dti"), QStringLiteral(":dtf")) + QStringLiteral(" order by d.dtavct, ")
            + d.ciOrder(QStringLiteral("f.RAZSOC"));
    });

    // receivables
    qd("sqlcontrec", [](D d) {
        return kInstalments + QStringLiteral("where ") + period(d, QStringLiteral("c1.Venc"), QStringLiteral(":di"), QStringLiteral(":df"))
            + QStringLiteral(" order by c1.Venc, ") + d.ciOrder(QStringLiteral("cl.Nomcli")) + QStringLiteral(", c1.Numtit, c1.NumParc");
    });
    qd("sqlreccli", [](D d) {
        return kInstalments + QStringLiteral("where c1.Codcli = :vc and ")
            + period(d, QStringLiteral("c1.Venc"), QStringLiteral(":di"), QStringLiteral(":df"))
            + QStringLiteral(" order by c1.Venc, c1.Numtit, c1.NumParc");
    });
    qd("qrrecvencimento", [](D d) {
        // Takes no parameters: with no where clause it reads the instalments of all dates and
        // customers.
        return kInstalments + QStringLiteral("order by c1.Venc, ") + d.ciOrder(QStringLiteral("cl.Nomcli"))
            + QStringLiteral(", c1.Numtit, c1.NumParc");
    });
    qd("qrContas00", [](D) {
        // "%" in all four patterns reads the whole table, while an empty pattern finds only rows
        // where that column is null or empty.
        return QStringLiteral("select * from tbContas00 where Coalesce(Numtit, '') like :Numtit escape '\\' and Coalesce(Codcli, '') like :Codcli escape '\\' "
                              "and Coalesce(Codemp, '') like :Codemp escape '\\' and Coalesce(Codcre, '') like :Codcre escape '\\' order by Numtit");
    });
    // the first instalment of every title with its customer, the customer's
    // associated company, matriculation and the supplier
    qd("qrRequisicao", [](D d) {
        // Clientes is joined twice: cl is the title's customer and a is the customer that
        // cl.CodAss points to. The filter touches only c2, so instalments with no associate or
        // supplier stay in the list. numparc is compared as text, so "1" would not match '01'.
        return QStringLiteral("select c2.*, cl.Nomcli, cl.Codmat, cl.CodAss, a.Nomcli as NomeAssociado, f.RAZSOC as NomeFornecedor "
                              "from tbContas01 c2 left join tbContas00 c0 on c0.idxcr0 = c2.idxcr0 "
                              "left join Clientes cl on cl.Codcli = c2.Codcli left join Clientes a on a.Codcli = cl.CodAss "
                              "left join tbDistribuidor f on f.Codforn = c0.CodFab where c2.numparc='01' order by ")
            + d.ciOrder(QStringLiteral("cl.Nomcli")) + QStringLiteral(", c2.Numtit");
    });

    // bank slips
    qd("qrboleto", slips);
    // Shares its SQL with qrboleto and qrlisbol, so an edit to slips changes all three.
    qd("Query1", slips);
    qd("qrlisbol", slips);
    // Reads a single instalment by title and instalment number. The city is matched on state and
    // city code together, and a customer without one still gives a row.
    q("qrBoletoSimples", QStringLiteral("select c1.*, cl.Nomcli, cl.Cpf, cl.Cgc, cl.End1, cl.Numero, cl.Baidados, cl.Cep1, m.NomeMunic, m.SiglaUF "
                                        "from tbContas01 c1 left join Clientes cl on cl.Codcli = c1.Codcli "
                                        "left join tbMunicipio m on m.UF = cl.idEstado and m.Munic = cl.idCidade "
                                        "where c1.Numtit = :numdoc and c1.NumParc = :parcelas"));

    // the sales of the customers one employee serves, with the employee's commission
    qd("qrnotven", [](D d) {
        // The employee comes from the customer's Codfunc, not from the sale, and :vc is that
        // employee's code, whereas in sqlreccli it is a customer's. The inner joins drop sales
        // whose customer or employee is missing. ComissaoVenda is repeated on each row as stored,
        // with no amount worked out. A null Cancelado counts as not cancelled.
        return QStringLiteral("select n.Numnfi, n.Dtanfi, n.Codloj, n.Codcli, cl.Nomcli, n.Vlrnfi, f.Codfun, f.Nomfun, f.ComissaoVenda "
                              "from Notven n join Clientes cl on cl.Codcli = n.Codcli join tbFuncionarios f on f.Codfun = cl.Codfunc "
                              "where cl.Codfunc = :vc and ")
            + period(d, QStringLiteral("n.Dtanfi"), QStringLiteral(":di"), QStringLiteral(":df"))
            + QStringLiteral(" and n.Status = 1 and Coalesce(n.Cancelado, 0) = 0 order by n.Dtanfi, n.Numnfi");
    });

    // registers
    qd("qrvend", [](D d) {
        // Picks staff by the job's description, so renaming one of these jobs in cCargo removes
        // its holders from the list.
        return QStringLiteral("select f.*, c.Descar from tbFuncionarios f join cCargo c on c.Codcar = f.codcar "
                              "where c.Descar in ('VENDEDOR', 'BALCONISTA', 'ATENDENTE') order by ")
            + d.ciOrder(QStringLiteral("f.Nomfun"));
    });
    qd("qrbancos", [](D d) { return QStringLiteral("select * from Bancos order by ") + d.ciOrder(QStringLiteral("Desban")); });
    q("tbBanco", QStringLiteral("select * from Bancos order by CodBan"));
    qd("qrforn", [](D d) { return QStringLiteral("select * from tbDistribuidor order by ") + d.ciOrder(QStringLiteral("RAZSOC")); });
    // Max_Count is the highest customer code, not a number of customers, and is null when the
    // table is empty.
    q("QrContCliente", QStringLiteral("Select Max(CodCli) as Max_Count From Clientes "));
    // one payable with its company and supplier
    qd("qrDuplicataF", [](D) { return kPayables + QStringLiteral("where d.numdpl = :Vn"); });

    // The older purchase entries (Ent1 headers, Ent2 items) and districts
    // (tbBairro in the older cidade table): the schema update drops those
    // tables, so on a current database these fail when opened.
    // purchase-entry items of the days [di, df] with their line, size and colour names
    qd("sqlnota", [](D d) {
        // Nomtam is the size code itself, since no size table is joined. Items without a known
        // line or colour stay, with those names null.
        return QStringLiteral("select e2.*, e1.Dtaent, e1.Codforn, l.Nomlin, e2.Codtam as Nomtam, c.Descor as Nomcor from Ent2 e2 "
                              "join Ent1 e1 on e1.Nument = e2.Nument left join Linhas l on l.Codlin = e2.Codlin "
                              "left join Cor c on c.Codcor = e2.Codcor where e1.Dtaent >= :di and e1.Dtaent < ")
            + d.addDays(QStringLiteral(":df"), QStringLiteral("1")) + QStringLiteral(" order by e1.Dtaent, e2.Nument, e2.Codlin");
    });
    // a district with its city and state
    const QString district = QStringLiteral("select b.*, c.nomcid, c.estado from tbBairro b left join cidade c on c.codcid = b.codcid "
                                            "where b.codbai = :pbar");
    // Both names open the same query and need :pbar, the district code.
    q("QrCidade", district);
    q("QrBairros", district);
}
