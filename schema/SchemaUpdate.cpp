/*
 * Runs the whole schema update without a user interface, driving TdmAtualiza2 with a sink that
 * turns its messages and step marks into calls of one Progress callback.
 */
#include "schema/SchemaUpdate.h"

#include "schema/TdmAtualiza2.h"

#include "core/ProgramIdentity.h"

namespace schema {

QString updaterVersion()
{
    return programidentity::buildVersion();
}

namespace {
class ProgressSink : public UpdateSink {
public:
    explicit ProgressSink(const Progress& p) : m_p(p) {}
    void ExibirMensagem(const QString& text) override
    {
        if (m_p)
            m_p(text);
    }
    void MarcarEtapa(int step) override
    {
        // Steps count from 1 and captions from 0, so step 2 reports "Etapa:Verificando Collate".
        if (m_p)
            m_p(QStringLiteral("Etapa:") + stepCaptions().value(step - 1));
    }

private:
    const Progress& m_p;
};
} // namespace

void updateDatabase(QSqlDatabase db, const Progress& progress)
{
    ProgressSink sink(progress);
    TdmAtualiza2::Options o;
    o.databaseName = db.databaseName();
    o.versionText = versionText(updaterVersion());
    TdmAtualiza2(db, sink, o).ExecutarAtualizacao();
}

} // namespace schema
