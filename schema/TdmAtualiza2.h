#pragma once
// The update run of the schema updater: the eleven steps in their order
// (ExecutarAtualizacao), the version ladder (AtualizarBuilds), the version
// stamp and sprint, the collation check and shrink, the obsolete tables,
// the constraints and defaults, the keys, indexes and views.
//
// Every step mark and progress text goes to the run's sink, which the
// program routes to tbLogSystem rows (system "Versix", user "ADMIN") and to
// the wizard or the console. No step catches errors: a statement the engine
// refuses throws db::Error, ends the run and leaves the work done so far;
// every change is guarded, and the ladder restarts at the last stamped
// rung, so the next run resumes.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace schema {

// Where the run reports.
class UpdateSink {
public:
    virtual ~UpdateSink() = default;
    // A progress text (one tbLogSystem row).
    virtual void ExibirMensagem(const QString& text) = 0;
    // Step mark 1 to 11: the step's caption becomes current; the log gets
    // "Etapa:" followed by the caption.
    virtual void MarcarEtapa(int step) = 0;
    // The build line of the wizard: the rung being climbed (empty: none).
    virtual void SetBuildLine(const QString& label) { (void)label; }
};

// The eleven step captions, in order (the caption is also the log text).
const QStringList& stepCaptions();
// Progress bar for a step mark: (step - 1) x 10.
int stepPercent(int step);

struct Rung {
    QString label;
    int sprint;   // stamped when the rung ends
};
const QList<Rung>& versionLadder();
// Index (0-based) of the first rung to climb for a stamped sprint.
int firstRung(int sprint);

// The version text of a dotted version "2019.5.31.2500":
// "2019.5.31  ( Build 2500 )".
QString versionText(const QString& dottedVersion);

// The tables of older versions dropped by step 6, in order.
const QStringList& obsoleteTables();
// The stored procedures of older versions dropped by step 7, in order.
const QStringList& obsoleteProcedures();

class TdmAtualiza2 {
public:
    struct Options {
        QString databaseName;     // the database chosen in the wizard
        QString versionText;      // the updater's own version text
        // The parameter-row creation for "tbParametroSistemaDef" and
        // "tbParametroSistema" (the core's ComputerRegistration); not run when empty.
        std::function<void(const QString& table)> registerComputer;
        // A column of this computer's row of "tbParametroSistema" (the
        // stores the build 2000 rung takes for production plans); empty
        // when not set.
        std::function<QString(const QString& column)> computerParameter;
    };

    TdmAtualiza2(QSqlDatabase db, UpdateSink& sink, Options options);

    // The whole run, steps 2 to 11.
    void ExecutarAtualizacao();

    // The steps and the routines they run.
    void TruncarBanco(const QString& database);
    void VerificarCollate(const QString& database);
    void VerificarParametros();
    void AtualizarTabelaVersao();
    void CriarNovasTabelas();
    void AtualizarDireitos();
    void IncluirDireito(const QString& right);
    void RemoverDireitosObsoletos();
    void RemoverDireito(const QString& right);
    void NormalizarDatas();
    void AtualizarBuilds();
    void GravarSprint(int sprint);
    int GetDatabaseSprint();
    // The data steps of the build 420 rung. Each step runs in a transaction
    // of its own and can run again: a run stopped inside a step leaves it
    // undone, and the next run does it from its start.
    void AtualizarBuild420();
    void AtualizarBuild500();
    void AtualizarBuild1600();
    void AtualizarBuild2000();
    void AtualizarBuild2500();
    void RemoverTabelasAntigas();
    void AtualizarSPs();
    void AtualizarRestricoes();
    void AtualizarIndices();
    void AtualizarViews();
    void GravarVersaoSistema();
    void AtualizarEstatisticas();

    // The report counter of the run.
    int reports() const { return m_reports; }

private:
    void say(const QString& text);
    void mark(int step);
    void registerParameterRows(bool afterCreation);
    void resetDefault(const QString& table, const QString& column, const QString& value);
    void keyRow(const char* progress, const char* table);
    void step(const QString& text, const std::function<void()>& work);
    void widenTextColumns();
    void numberStockMovements();
    void renumberChartOfAccounts();
    void renumberSharedOrderNumbers();
    void scaleDocumentItemNumbers();
    void reportPaidInstalmentMismatches();
    void addColumnsWithFirstValues();
    void addColumnWithFirstValues(const QString& table, const QString& column, const QString& progress,
                                  const QStringList& needs, const std::function<void()>& fill);
    QString computerParameter(const QString& column);
    void addSprintColumnsWithFirstValues(int first);
    void keepProductionPlans();
    void markSalesNotes();
    void build500LinesAndProducts();
    void removeOldOperationCodes();
    void widenCustomerCodes();
    void copyInternalProductCodes();
    void renumberReceivableKeys();
    void buildInventoryHeaders();
    void moveStoreCertificates();
    void stripProductCodeBlanks();
    void build420Products();
    void build420Finance();
    void build420Fiscal();
    void build420Sales();
    void numberPaymentLines();
    void repairMargins(const QString& table, const QString& cost, const QString& price, const QString& key);
    bool has(const QString& table, const QString& column);
    void run(const QString& sql, const QVariantList& params = {});
    void fillNulls(const QString& table, const QString& column, const QVariant& value);
    void removeCharacters(const QString& table, const QString& column, const QString& characters);
    void backFill(const QString& table, const QString& column);
    void removeColumn(const QString& text, const QString& table, const QString& column);
    void removeUndeclaredColumns(const QString& table);

    QSqlDatabase m_db;
    UpdateSink& m_sink;
    Options m_options;
    int m_reports = 0;
    int m_steps = 0;   // data steps committed or begun by this run
    QStringList m_parameterRowsPending;
};

} // namespace schema
