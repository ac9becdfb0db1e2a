#pragma once
// The test supplier's note (or `file`, a copy of it: a question about it is
// answered by the caller's responder) imported as a purchase: the registers
// its lines are filed under, the three lines staged with them and the note
// saved.
// The purchase header written (Numnfi, Dtanfi, Codloj), empty when the
// import failed.

#include "core/Db.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/SignedNotes.h"

#include <QSqlRecord>

namespace xmportatest {

inline QSqlRecord importPurchase(QSqlDatabase db, const QString& file = notes().good)
{
    using namespace Qt::StringLiterals;
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81')"_s);
    db::exec(db, u"INSERT INTO Segmento (codseg, nomseg) VALUES ('01', 'VESTUARIO')"_s);
    db::exec(db, u"INSERT INTO Marcas (codmar, descri) VALUES ('01', 'PAULISTA')"_s);
    db::exec(db, u"INSERT INTO Grupos (codgrp, desgrp) VALUES ('01', 'CAMISAS')"_s);
    db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, codseg, codmar, codgrp, Und) VALUES ('000101', 'CAMISA', '01', '01', '01', 'UN')"_s);
    xmporta::XmlStaging s(db, false);
    trustTestAuthority(s);
    if (!s.LoadNote(file))
        return {};
    for (int seq : {1, 2, 3}) {
        for (const auto& [column, v] : {std::pair{"Segmento", "01"}, std::pair{"Marca", "01"}, std::pair{"Grupo", "01"},
                                        std::pair{"UND", "UN"}, std::pair{"Codlin", "000101"}, std::pair{"Codtam", "U"}})
            s.SetValue(seq, QString::fromLatin1(column), QString::fromLatin1(v));
        s.SetValue(seq, u"Reffab"_s, u"REF-"_s + QString::number(seq));
    }
    if (!s.Save().noteWritten)
        return {};
    return db::fetchAll(db, u"SELECT Numnfi, Dtanfi, Codloj FROM Notven WHERE Status = 3"_s).value(0);
}

} // namespace xmportatest
