/*
 * Declares the customer, sale, cargo manifest, campaign, title fee and school tables of the
 * database, with the rows some of them start with. One public function hands the caller's
 * CatalogueBuilder to four private ones, which add their tables to it and keep no state of their
 * own. A table is declared by a chain of progress text, columns and usually a primary key, and its
 * fixed rows follow in a separate seed call naming the same table. Tables refer to one another by
 * equal column values only, since no foreign key is declared here.
 */
#include "schema/Catalogue.h"
#include "schema/catalogue/Fragments.h"

using namespace Qt::StringLiterals;

namespace schema::fragments {

namespace {

// Column definitions are SQL text, so the compiler can't catch a wrong type, and the names
// repeated in pk, index and seed must be kept in step with them by hand. The choice of key carries
// rules: tbFinalizacaoTerminal is keyed by Terminal alone, so a terminal can hold one claim row at
// most, while tbSessaoTerminal is keyed by Sessao and lets several sessions share a terminal. Orc2
// has no key, so nothing in the database stops the same terminal, session and item from appearing
// twice.
void salesTables(CatalogueBuilder& b)
{
    // Customer bonus ledger. The customer code is the widened 10-character
    // form that every table referring to a customer holds.
    b.table(u"tbClienteBonus"_s).progress(u"Criando: tbClienteBonus"_s)
        .cols({"idLan int NOT NULL",
               "Datalan datetime NULL",
               "idEstab int NOT NULL",
               "idCliente varchar(10) NOT NULL",
               "idDoc int NOT NULL",
               "Datadoc datetime NULL",
               "Descricao varchar(200) NOT NULL",
               "vlrInicial money NOT NULL default 0",
               "vlrCredito money NOT NULL default 0",
               "vlrDebito money NOT NULL default 0",
               "vlrFinal money NOT NULL default 0"})
        .pk(u"PK_tbClienteBonus"_s, {u"idLan"_s})
        .index(u"IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc"_s,
               {u"IdEstab"_s, u"idCliente"_s, u"idDoc"_s, u"Datadoc"_s});

    // Physicians, identified by the CRM registration the sale lines carry.
    b.table(u"tbMedico"_s).progress(u"Criando: tbMedico."_s)
        .cols({"CRM varchar(20) NOT NULL",
               "Nome varchar(60) NULL",
               "Fone varchar(20) NULL",
               "Logradouro varchar(60) NULL",
               "Numero varchar(10) NULL",
               "Complemento varchar(60) NULL",
               "Bairro varchar(60) NULL",
               "Cep varchar(8) NULL",
               "idPais int NULL",
               "idEstado int NULL",
               "idCidade int NULL",
               "Observacao text NULL",
               "Nascimento datetime NULL",
               "Sexo varchar(1) NULL",
               "idEspecialidade int NULL"})
        .pk(u"PK_tbMedico"_s, {u"CRM"_s});

    // Gives the text for the idEspecialidade of tbMedico, where the column may be NULL for a
    // physician without one. The number is not an identity column, so whoever inserts a speciality
    // must supply an unused one.
    b.table(u"tbMedicoEspecialidade"_s).progress(u"Criando: tbMedicoEspecialidade."_s)
        .cols({"idEspecialidade int NOT NULL",
               "Especialidade varchar(60) NULL"})
        .pk(u"PK_tbMedicoEspecialidade"_s, {u"idEspecialidade"_s});

    // The key is idVeiculo alone, so a customer may have many vehicles. The index begins with the
    // customer code: a search by customer, or by customer and plate, can seek in it, but a search
    // by plate alone cannot.
    b.table(u"tbClienteVeiculo"_s).progress(u"Criando: tbClienteVeiculo"_s)
        .cols({"idVeiculo int NOT NULL",
               "idCliente varchar(10) NOT NULL",
               "PlacaVeiculo varchar(8) NOT NULL",
               "idUF varchar(2) NOT NULL",
               "MarcaVeiculo varchar(60) NOT NULL",
               "ModeloVeiculo varchar(60) NOT NULL",
               "CorVeiculo varchar(60) NOT NULL",
               "PotenciaVeiculo varchar(60) NULL",
               "CombustivelVeiculo varchar(60) NULL",
               "AnoModeloVeiculo int NOT NULL",
               "AnoFabricacaoVeiculo int NOT NULL",
               "AroVeiculo int NULL"})
        .pk(u"PK_tbClienteVeiculo"_s, {u"idVeiculo"_s})
        .index(u"IX_tbClienteVeiculo_idCliente_Placa_UF_Marca_Modelo"_s,
               {u"IdCliente"_s, u"PlacaVeiculo"_s, u"idUF"_s, u"MarcaVeiculo"_s, u"ModeloVeiculo"_s});

    // Customer categories: emptied and loaded again on every update.
    b.table(u"tbClienteCategoria"_s).progress(u"Criando: tbClienteCategoria"_s)
        .cols({"idCategoria int NOT NULL",
               "NomeCategoria varchar(30) NOT NULL"})
        .pk(u"PK_tbClienteCategoria"_s, {u"idCategoria"_s});
    // Because the rows are reloaded, a category added or renamed in a shop's database is lost at
    // the next update; lasting changes belong in this list. Keep existing numbers when adding a
    // category, as a stored number would otherwise come to mean another name. The accented names
    // are narrow literals decoded as UTF-8, so this source has to stay in that encoding.
    b.seed(u"tbClienteCategoria"_s, {u"idCategoria"_s, u"NomeCategoria"_s}, {},
           {{1, u"VAREJO"_s},
            {2, u"ATACADO"_s},
            {3, u"FROTA"_s},
            {4, QString::fromUtf8("SERVIÇO DE EMPACOTAMENTO")},
            {5, u"REVENDEDOR"_s},
            {6, QString::fromUtf8("FUNCIONÁRIO")}},
           /*reload*/ true);

    // Lines of a quote or pre-sale being keyed on a terminal, grouped by
    // terminal and session; no key.
    b.table(u"Orc2"_s).progress(u"Criando: Orc2"_s)
        .cols({"terminal varchar(4) NULL",
               "sessao varchar(20) NULL",
               "item int NULL",
               "troca varchar(1) NULL",
               "codcli varchar(10) NULL",
               "codlin varchar(6) NULL",
               "codtam varchar(30) NULL",
               "codprd varchar(20) NULL",
               "codigopadrao varchar(20) NULL",
               "desprd varchar(255) NULL",
               "referencia varchar(30) NULL",
               "Marca varchar(30) NULL",
               "Departamento varchar(30) NULL",
               "und varchar(6) NULL",
               "undped varchar(6) NULL",
               "CRM varchar(20) NULL",
               "qtd money NULL",
               "qtdped money NULL",
               "Preco1 money NULL",
               "PrecoPed money NULL",
               "Subtotal money NULL",
               "nDesc money NULL",
               "nAcres money NULL",
               "vlrtot money NULL",
               "icms money NULL",
               "Comissao money NULL",
               "Multiplo money NULL",
               "cstorigem varchar(1) NULL",
               "csticms varchar(2) NULL",
               "cstipi varchar(2) NULL",
               "cstpis varchar(2) NULL",
               "cstcofins varchar(2) NULL",
               "csosn varchar(3) NULL",
               "deletado bit NULL",
               // the constraint step gives tpBase its named default of 0
               "tpBase bit NULL default 0",
               "Servico bit NULL",
               "PrecoCusto money NULL default 0",
               "idExecutor varchar(20) NULL",
               "tipoVenda varchar(20) NULL",
               "Premio bit NULL default 0",
               "Usocon bit NULL default 0",
               "Liberado bit NULL default 0",
               "Controlado bit NULL default 0",
               "Formula bit NULL default 0",
               // the document the till's registration made of the lines
               // (number, day, status), set in its transaction: a till
               // that stopped before emptying them finishes that document
               "idDocumento varchar(10) NULL",
               "dtDocumento datetime NULL",
               "tpDocumento int NULL"});

    // The work sessions of the programs that key lines into Orc2 (the
    // till's "ECF...", the attendance programs' "ATD..."): one row per
    // running program, with the process that owns it (computer, boot,
    // process id and start), so a program started later on the same
    // terminal takes over only the lines of sessions whose process is gone.
    b.table(u"tbSessaoTerminal"_s).progress(u"Criando: tbSessaoTerminal"_s)
        .cols({"Sessao varchar(20) NOT NULL",
               "Terminal varchar(10) NULL",
               "Aplicativo varchar(20) NULL",
               "Computador varchar(150) NULL",
               "Processo varchar(150) NULL",
               "Inicio datetime NULL"})
        .pk(u"PK_tbSessaoTerminal"_s, {u"Sessao"_s})
        .index(u"IX_tbSessaoTerminal_Terminal"_s, {u"Terminal"_s});

    // The finalisation claim of a terminal: the one session of the terminal
    // finalising a sale, since when (a claim older than the timeout is
    // stale and may be taken over). Taken and given back by one statement.
    b.table(u"tbFinalizacaoTerminal"_s).progress(u"Criando: tbFinalizacaoTerminal"_s)
        .cols({"Terminal varchar(10) NOT NULL",
               "Sessao varchar(20) NULL",
               "Inicio datetime NULL"})
        .pk(u"PK_tbFinalizacaoTerminal"_s, {u"Terminal"_s});

    // Cargo manifests: a header per company numbered "0000001" onward and
    // the sale notes it carries, numbered 1, 2, ... without gaps.
    b.table(u"tbMancar01"_s).progress(u"Criando: tbMancar01."_s)
        .cols({"Codman varchar(10) NOT NULL", "Dtaman datetime NOT NULL", "Codemp varchar(4) NOT NULL",
               "Horman varchar(10) NULL", "Codvei varchar(10) NULL", "Transp varchar(4) NULL",
               "Nommot varchar(20) NULL", "Cidori varchar(4) NULL", "Ciddes varchar(4) NULL", "Dtasai datetime NULL",
               "Horsai varchar(10) NULL", "Vlrtot money NULL default 0", "Qtdpes money NULL default 0",
               "Qtdvol int NULL default 0", "Lancado bit NULL default 0", "Cancelado bit NULL default 0",
               "Codfun varchar(6) NULL"})
        .pk(u"PK_tbMancar01"_s, {u"Codman"_s, u"Dtaman"_s, u"Codemp"_s});
    // The first three key columns repeat the key of tbMancar01 and must be copied unchanged, time
    // part of Dtaman included, or the line no longer matches its header. Numite then tells the
    // notes of one manifest apart: two notes on manifest "0000001" give two rows with the same
    // first three values and Numite 1 and 2. Removing a note means renumbering those after it to
    // keep the sequence unbroken.
    b.table(u"tbMancar02"_s).progress(u"Criando: tbMancar02."_s)
        .cols({"Codman varchar(10) NOT NULL", "Dtaman datetime NOT NULL", "Codemp varchar(4) NOT NULL",
               "Numite int NOT NULL", "Numped varchar(6) NULL", "Dtaped datetime NULL", "Codest varchar(4) NULL",
               "Vlrped money NULL default 0", "Qtdpes money NULL default 0", "QtdVol int NULL default 0",
               "Recebido bit NULL default 0"})
        .pk(u"PK_tbMancar02"_s, {u"Codman"_s, u"Dtaman"_s, u"Codemp"_s, u"Numite"_s});
}

// A campaign is spread over three tables joined by IdCampanha: its header, its products and its
// stores. CancelamentoCampanha stands in all three, and nothing declared here keeps the copies
// equal, so code that changes one has to consider the others.
void campaignTables(CatalogueBuilder& b)
{
    // Shared by the three tables, so the progress display treats them as one step.
    const QString progress = u"Criando Tabela de Campanhas"_s;

    // The percentage and the single price are both nullable, so the table accepts a campaign with
    // either, both or neither. Their types cap them at 999.99 and 9999999.99. CancelamentoCampanha
    // has no default: a row inserted without it holds NULL, which a test for "= 0" does not match.
    b.table(u"tbCampanha"_s).progress(progress)
        .cols({"IdCampanha varchar(8) NOT NULL",
               "Descricao varchar(100) NOT NULL",
               "dtInicial datetime NOT NULL",
               "dtFinal datetime NOT NULL",
               "PercentualCampanha decimal(5,2) NULL",
               "PrecoUnicoCampanha decimal(9,2) NULL",
               "ResponsavelCriacao varchar(50) NULL",
               "dtCriacao datetime NULL",
               "ResponsavelModificacao varchar(50) NULL",
               "dtModificacao datetime NULL",
               "ResponsavelCancelamento varchar(50) NULL",
               "dtCancelamento datetime NULL",
               "CancelamentoCampanha bit NULL"})
        .pk(u"PK_tbCampanhaIdCampanha"_s, {u"IdCampanha"_s});

    // The key allows a product once per campaign; IdSequenciaProduto is outside it, so the
    // database doesn't enforce unique sequence numbers. Only QtdVendida defaults to 0. QtdInicial
    // and QtdAtual stay NULL until written, and SQL arithmetic on a NULL quantity yields NULL.
    // CancelamentoItem allows one product to be marked apart from the campaign's own flag.
    b.table(u"tbCampanhaItens"_s).progress(progress)
        .cols({"IdCampanha varchar(8) NOT NULL",
               "IdSequenciaProduto int NOT NULL",
               "IdProduto varchar(10) NOT NULL",
               "CodigoBarra varchar(20) NOT NULL",
               "DescricaoProduto varchar(250) NOT NULL",
               "PrecoCusto money NULL",
               "PrecoVenda money NULL",
               "PrecoCampanha money NULL",
               "QtdInicial int NULL",
               "QtdAtual int NULL",
               "QtdVendida int NULL default 0",
               "ResponsavelCriacao varchar(50) NULL",
               "dtCriacao datetime NULL",
               "ResponsavelModificacao varchar(50) NULL",
               "dtModificacao datetime NULL",
               "ResponsavelCancelamento varchar(50) NULL",
               "dtCancelamento datetime NULL",
               "CancelamentoItem bit NULL",
               "CancelamentoCampanha bit NULL",
               "Observacao varchar(250) NULL"})
        .pk(u"PK_tbCampanhaItensIdCampanhaIdProduto"_s, {u"IdCampanha"_s, u"IdProduto"_s});

    // One row per campaign and store, so the same store can't be entered twice for a campaign.
    b.table(u"tbCampanhaFiliais"_s).progress(progress)
        .cols({"IdCampanha varchar(8) NOT NULL",
               "CodLoja varchar(4) NOT NULL",
               "ResponsavelCriacao varchar(50) NULL",
               "dtCriacao datetime NULL",
               "ResponsavelModificacao varchar(50) NULL",
               "dtModificacao datetime NULL",
               "ResponsavelCancelamento varchar(50) NULL",
               "dtCancelamento datetime NULL",
               "CancelamentoCampanha bit NULL"})
        .pk(u"PK_tbCampanhaFiliaisIdCampanhaCodLoja"_s, {u"IdCampanha"_s, u"CodLoja"_s});
}

// As the fee rows go in only when the table is created, a fee changed in this list reaches new
// databases but not those that already have the table.
void financeTables(CatalogueBuilder& b)
{
    // Registry fee (emolumento) by range of title value; the ranges are
    // inserted with the creation of the table only.
    b.table(u"tbFinanceiroEmolumento"_s).progress(u"Criando: tbFinanceiroEmolumento."_s)
        .cols({"idxEmolumento int identity(1,1) NOT NULL",
               "vl_inicialTitulo money NOT NULL default 0",
               "vl_finalTitulo money NOT NULL default 0",
               "vl_total money NOT NULL default 0"})
        .pk(u"PK_tbFinanceiroEmolumento"_s, {u"idxEmolumento"_s});

    // Amounts are kept as decimal text until money() takes them, since a value such as 548.19 has
    // no exact binary floating-point form. Bounds are written to the cent: a title of 100.00 falls
    // in 78.32 to 156.36 and costs 52.51, whereas 7.945 would lie between the first two ranges, so
    // a value should be rounded to cents before it is looked up.
    struct Range { const char* from; const char* to; const char* fee; };
    // ranges 7 and 8 share the bound 548.19, as the installed tables do
    static const Range ranges[] = {
        {"0.01", "7.94", "27.75"},
        {"7.95", "23.60", "32.26"},
        {"23.61", "46.99", "35.26"},
        {"47.00", "78.31", "42.75"},
        {"78.32", "156.36", "52.51"},
        {"156.37", "313.25", "60.02"},
        {"313.26", "548.19", "75.03"},
        {"548.19", "783.13", "79.52"},
        {"783.14", "1174.70", "93.03"},
        {"1174.71", "1566.26", "106.54"},
        {"1566.27", "2349.61", "126.04"},
        {"2349.62", "3916.09", "160.55"},
        {"3916.10", "7832.18", "295.62"},
        {"7832.19", "15664.59", "310.61"},
        {"15664.60", "49999.99", "400.66"},
        {"50000.00", "99999.99", "700.78"},
        {"100000.00", "199999.99", "1376.05"},
        {"200000.00", "299999.99", "2726.59"},
        {"300000.00", "399999.99", "4227.19"},
        {"400000.00", "9999999999.99", "6027.91"},
    };
    QList<QVariantList> rows;
    // The order of the three values must follow the column list given to seed below; swapping them
    // would still compile, as they have the same type.
    for (const Range& r : ranges)
        rows.append({money(r.from), money(r.to), money(r.fee)});
    // idxEmolumento is left out because it is an identity column: the server numbers the rows
    // itself and by default refuses an explicit value.
    b.seed(u"tbFinanceiroEmolumento"_s, {u"vl_inicialTitulo"_s, u"vl_finalTitulo"_s, u"vl_total"_s}, {}, rows);
}

// The ids are plain integers chosen here, not identity columns, and they start at 0. Code reading
// these tables therefore can't take 0 to mean "none".
void schoolTables(CatalogueBuilder& b)
{
    // The fixed rows of the school tables go in only with the creation of
    // their table: later edits of them are kept.
    b.table(u"tbEscolarGrauEnsino"_s).progress(u"Criando tabela: tbEscolarGrauEnsino"_s)
        .cols({"idGrauEnsino int NOT NULL",
               "desGrauEnsino varchar(250) NOT NULL"})
        .pk(u"PK_tbEscolarGrauEnsino"_s, {u"idGrauEnsino"_s});
    b.seed(u"tbEscolarGrauEnsino"_s, {u"idGrauEnsino"_s, u"desGrauEnsino"_s}, {},
           {{0, u"INFANTIL"_s}, {1, u"FUNDAMENTAL"_s}});

    b.table(u"tbEscolarPeriodoGrauEnsino"_s).progress(u"Criando tabela: tbEscolarPeriodoGrauEnsino"_s)
        .cols({"idPeriodoGrauEnsino int NOT NULL",
               "idGrauEnsino int NOT NULL",
               "desPeriodoGrauEnsino varchar(250) NOT NULL",
               "anoInicial int NOT NULL",
               "anoFinal int NOT NULL"})
        .pk(u"PK_tbEscolarPeriodoGrauEnsino"_s, {u"idPeriodoGrauEnsino"_s});
    // The second value is the idGrauEnsino seeded above: 0 ties the first three periods to
    // INFANTIL, 1 ties the last two to FUNDAMENTAL. The last two values are the first and last
    // school year, so year 6 falls in FUNDAMENTAL II (6 to 9). The INFANTIL periods have no year
    // range and hold 0 and 0, as both columns are NOT NULL.
    b.seed(u"tbEscolarPeriodoGrauEnsino"_s,
           {u"idPeriodoGrauEnsino"_s, u"idGrauEnsino"_s, u"desPeriodoGrauEnsino"_s, u"anoInicial"_s, u"anoFinal"_s}, {},
           {{0, 0, u"MATERNAL"_s, 0, 0},
            {1, 0, QString::fromUtf8("1º PERIODO"), 0, 0},
            {2, 0, QString::fromUtf8("2º PERIODO"), 0, 0},
            {3, 1, u"FUNDAMENTAL I"_s, 1, 5},
            {4, 1, u"FUNDAMENTAL II"_s, 6, 9}});

    b.table(u"tbEscolarTurnoEnsino"_s).progress(u"Criando tabela: tbEscolarTurnoEnsino"_s)
        .cols({"idTurnoEnsino int NOT NULL",
               "desTurnoEnsino varchar(250) NOT NULL"})
        .pk(u"PK_tbEscolarTurnoEnsino"_s, {u"idTurnoEnsino"_s});
    b.seed(u"tbEscolarTurnoEnsino"_s, {u"idTurnoEnsino"_s, u"desTurnoEnsino"_s}, {},
           {{0, u"MATUTINO"_s}, {1, u"VESPERTINO"_s}});

    // A pupil may have several contacts, since only idContato is the key. No column accepts NULL
    // or has a default, so an insert must give a value for all seven, with an empty text where a
    // second phone or an e-mail is unknown.
    b.table(u"tbEscolarContatoAluno"_s).progress(u"Criando tabela: tbEscolarContatoAluno"_s)
        .cols({"idContato varchar(10) NOT NULL",
               "idAluno varchar(10) NOT NULL",
               "nmContato varchar(250) NOT NULL",
               "GrauParentesco varchar(150) NOT NULL",
               "Fone1 varchar(20) NOT NULL",
               "Fone2 varchar(20) NOT NULL",
               "Email varchar(250) NOT NULL"})
        .pk(u"PK_tbEscolarContatoAluno"_s, {u"idContato"_s});
}

} // namespace

// The one function here visible outside the file; a new group of tables takes effect only once it
// is called from this body.
void salesFinanceTables(CatalogueBuilder& b)
{
    salesTables(b);
    campaignTables(b);
    financeTables(b);
    schoolTables(b);
}

} // namespace schema::fragments
