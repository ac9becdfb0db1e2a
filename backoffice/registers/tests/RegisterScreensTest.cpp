// The register screens opened from their back-office menu entries, driven
// through their buttons over the real database; a user without the entry's
// right is refused.

#include "backoffice/registers/tests/RegisterScreensFixture.h"

// Opens the register windows through the menu and drives them as a user would, with clicks, typed
// keys and focus moves. The tests seed rows, log in a user holding the needed right, and run a
// lambda on the live form through fromMenu or onTheAccountantRegister. Questions and messages go
// to responder, which gives the answers and keeps the texts, so yes() or no() is set before the
// click that may ask. Tables and audit rows are mostly read once the form is done. Where
// refusedWithout is used it comes last, because it logs in another user without rights.
TEST_F(RegisterScreens, JobRoles)
{
    // Role 001 gives the form a record to open on and fixes the code that Novo hands out next,
    // 002.
    sql(QStringLiteral("insert into cCargo (Codcar, Descar, VLRCOM) values ('001', 'VENDEDOR', 0)"));
    allow(QStringLiteral("WJXCargoAcessar"));
    EXPECT_TRUE(fromMenu<TfrmcCargo>(2003, [&](TfrmcCargo& f) {
        EXPECT_EQ(f.txtCODCAR->text(), QStringLiteral("001"));
        // Confirmar is off while browsing and comes on with Novo, which is how these tests tell
        // browsing from editing.
        EXPECT_FALSE(f.btnConfirmar->isEnabled());
        f.btnNovo->click();
        EXPECT_TRUE(f.btnConfirmar->isEnabled());
        // Typed in lower case on purpose: the box is expected to hold CAIXA after the save.
        type(f.txtDESCAR, QStringLiteral("caixa"));
        f.btnConfirmar->click();
        EXPECT_EQ(f.txtCODCAR->text(), QStringLiteral("002"));
        EXPECT_EQ(f.txtDESCAR->text(), QStringLiteral("CAIXA"));

        // The form stays on the record just saved, so Editar here changes 002 and not the seeded
        // 001.
        f.btnEditar->click();
        type(f.txtDESCAR, QStringLiteral("OPERADOR DE CAIXA"));
        f.btnConfirmar->click();
        f.btnPrimeiro->click();
        EXPECT_EQ(f.txtCODCAR->text(), QStringLiteral("001"));
        f.btnUltimo->click();
        EXPECT_EQ(f.txtDESCAR->text(), QStringLiteral("OPERADOR DE CAIXA"));

        // The answer has to be in place before the click, since Excluir asks while the click is
        // being handled.
        responder->yes();
        f.btnExcluir->click();
        // With 002 gone the form falls back to the remaining record instead of showing the deleted
        // one.
        EXPECT_EQ(f.txtCODCAR->text(), QStringLiteral("001"));
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from cCargo")).toInt(), 1);
    // The audit text carries the name as it stood at each step: CAIXA for the insert, OPERADOR DE
    // CAIXA for the change and for the deletion.
    EXPECT_EQ(auditRows(QStringLiteral("Ins. Cargo: 002;CAIXA")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Alt. Cargo: 002;OPERADOR DE CAIXA")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Exc. Cargo: 002;OPERADOR DE CAIXA")), 1);
    refusedWithout(2003, QStringLiteral("WJXCargoAcessar"));
}

TEST_F(RegisterScreens, Banks)
{
    // The seeded code is higher than the one typed later, so the new bank lands before it and
    // Próximo can be seen to follow the code order.
    sql(QStringLiteral("insert into Bancos (CodBan, DesBan) values ('237', 'BRADESCO')"));
    allow(QStringLiteral("WJXBancoAcessar"));
    EXPECT_TRUE(fromMenu<TfrmBancos>(3001, [&](TfrmBancos& f) {
        EXPECT_EQ(f.edtCodBan->text(), QStringLiteral("237"));
        EXPECT_TRUE(f.edtDesBan->isReadOnly());
        f.btnNovo->click();
        // Fechar is disabled while a record is being keyed, and the check after the last Confirmar
        // shows it coming back.
        EXPECT_FALSE(f.btnFechar->isEnabled());
        // A short code is filled with zeros on the left to three digits: 1 is saved as 001.
        type(f.edtCodBan, QStringLiteral("1"));
        type(f.edtDesBan, QStringLiteral("banco do brasil"));
        f.btnConfirmar->click();
        EXPECT_EQ(f.edtCodBan->text(), QStringLiteral("001"));
        EXPECT_EQ(f.edtDesBan->text(), QStringLiteral("BANCO DO BRASIL"));
        // From 001 the next record is 237, though 237 was in the table first: the order is by
        // code, not by insertion.
        f.btnProximo->click();
        EXPECT_EQ(f.edtCodBan->text(), QStringLiteral("237"));
        f.btnEditar->click();
        type(f.edtDesBan, QStringLiteral("BRADESCO SA"));
        f.btnConfirmar->click();
        EXPECT_TRUE(f.btnFechar->isEnabled());
    }));
    EXPECT_EQ(value(QStringLiteral("select DesBan from Bancos where CodBan = '237'")).toString(), QStringLiteral("BRADESCO SA"));
    EXPECT_EQ(auditRows(QStringLiteral("Ins. Banco: 001;BANCO DO BRASIL")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Alt. Banco: 237;BRADESCO SA")), 1);
    refusedWithout(3001, QStringLiteral("WJXBancoAcessar"));
}

TEST_F(RegisterScreens, Employees)
{
    // The role and the company are seeded because the employee form refuses to save until a role,
    // a store and a company are chosen.
    sql(QStringLiteral("insert into cCargo (Codcar, Descar, VLRCOM) values ('001', 'VENDEDOR', 0)"));
    // Rows already in Empresas are removed so that the company list offers the one inserted here.
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("LOJA CENTRO LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("CENTRO")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")}, {QStringLiteral("Nomfun"), QStringLiteral("ANA")},
                                                 {QStringLiteral("Codloj"), QStringLiteral("01")}});
    allow(QStringLiteral("WJXFuncionarioAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmcadfuncionarios>(2002, [&](Tfrmcadfuncionarios& f) {
        EXPECT_EQ(f.edNome->text(), QStringLiteral("ANA"));
        f.btnNovo->click();
        // The new code shows as soon as Novo is pressed, one past the seeded 00001 and filled to
        // five digits.
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("00002"));
        leavingTheStateListsItsCities(f, f.cmbUF, f.cbcodcid);
        // Enter in the e-mail box goes to Confirmar
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(f.TXTEMAIL);
        QTest::keyClick(f.TXTEMAIL, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.btnConfirmar);
        // Enter walks the boxes of "Profissional" past the "..." buttons;
        // Tab reaches each "..." beside its box
        formkeys::focusField(f.cbEmpresa);
        QStringList walked;
        // The limit of 20 steps stops the walk if Enter gets stuck or goes round in a circle. The
        // comparison below then fails and shows the path taken.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f.btnConfirmar; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        // The first box is not in the list, because a name is noted after each Enter. btnCargo and
        // btnLocal must be missing, and btnConfirmar must close it.
        EXPECT_EQ(walked.join(u' ').toStdString(),
                  "edCtps edSerie edRegistro edEntrada edIntervalo edSaida cblcodcar cblcodloj edTipSal edSalario "
                  "edValComissao btnConfirmar");
        for (const auto& [box, dots] : {std::pair{f.cblcodcar, "btnCargo"}, std::pair{f.cblcodloj, "btnLocal"}}) {
            formkeys::focusField(box);
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), dots);
        }
        // The walk left the "Profissional" page in front, so the first page is brought back before
        // the name is typed.
        f.pages->setCurrentIndex(0);
        type(f.edNome, QStringLiteral("jose"));
        // The helper above changed the state without choosing a city, so this save is refused for
        // the city before the role, store and company are asked for.
        f.btnConfirmar->click();
        EXPECT_EQ(responder->lastText(), TfrmcadfuncionariosRules::cityText());
        // The state goes first because it decides which cities the next list holds. In the other
        // order pick could fail to find 50308.
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cbcodcid, QStringLiteral("50308"));
        pick(f.cblcodcar, QStringLiteral("001"));
        pick(f.cblcodloj, QStringLiteral("01"));
        pick(f.cbEmpresa, QStringLiteral("0001"));
        // the registration is a number of up to twelve digits, no amount:
        // a letter and the thirteenth digit are not taken
        f.edRegistro->clear();
        // The letter is dropped, leaving 1234567890123. Its first twelve digits fill the box and
        // the final 3 is not taken.
        QTest::keyClicks(f.edRegistro, QStringLiteral("12a34567890123"));
        EXPECT_EQ(f.edRegistro->text(), QStringLiteral("123456789012"));
        // the photo chosen while editing is kept by its path
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString photo = QDir(folder()).filePath(QStringLiteral("ze.png"));
        ASSERT_TRUE(picture.save(photo));
        // Stands in for the file dialog, which would otherwise wait for a user. The path is
        // captured by value, so the hook does not depend on the local variable.
        f.imgFoto->choosePicture = [photo] { return photo; };
        f.imgFoto->actLoad->trigger();
        f.btnConfirmar->click();
        EXPECT_TRUE(f.btnNovo->isEnabled());
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("00002"));
        EXPECT_FALSE(f.imgFoto->pixmap().isNull());
        // The column holds the path and not the picture, so the file has to stay where it was
        // chosen from.
        EXPECT_EQ(value(QStringLiteral("select caminhoFoto from tbFuncionarios where Codfun = '00002'")).toString(), photo);
        EXPECT_EQ(f.cbcodcid->currentData().toString(), QStringLiteral("50308"));
        // The column is read through Money, yet the value is a plain number. 123456789012 must
        // come back whole, and the box must show it without separators or decimals.
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Numreg from tbFuncionarios where Codfun = '00002'"))), Money::fromUnits(123456789012));
        EXPECT_EQ(f.edRegistro->text(), QStringLiteral("123456789012"));

        f.btnEditar->click();
        type(f.EdNomeAbv, QStringLiteral("ZE"));
        // "..." beside the role opens the job roles and keeps the record being keyed
        QList<int> opened;
        // Replaces the opening of another window. It notes the screen number asked for and adds
        // role 002 meanwhile, as a user would in the job roles register, so the list must be read
        // again afterwards.
        f.openScreen = [&](int n) {
            opened << n;
            sql(QStringLiteral("insert into cCargo (Codcar, Descar, VLRCOM) values ('002', 'CAIXA', 0)"));
        };
        // from the keyboard: Tab from the role to its "...", Enter on it
        formkeys::focusField(f.cblcodcar);
        QTest::keyClick(f.cblcodcar, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One entry proves that Enter on the "..." button opened the screen once, not twice
        // through both key and click.
        EXPECT_EQ(opened, QList<int>{57});
        // Coming back refreshes the role list, returns the focus to the role and leaves the edit
        // open with the typed short name still there. Reloading the whole record at this point
        // would lose that name.
        EXPECT_GE(f.cblcodcar->findData(QStringLiteral("002")), 0);
        EXPECT_EQ(QApplication::focusWidget(), f.cblcodcar);
        EXPECT_EQ(f.EdNomeAbv->text(), QStringLiteral("ZE"));
        EXPECT_TRUE(f.btnConfirmar->isEnabled());
        f.btnConfirmar->click();

        screenshot(f, "employees.png");

        // the search finds the employee and the record moves to it
        f.btnPrimeiro->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("00001"));
        // Employee 00001 has no photo, so the picture of 00002 must be cleared on the move and not
        // left beside the wrong person.
        EXPECT_TRUE(f.imgFoto->pixmap().isNull());
        // ZE was saved as the short name of 00002 a few steps earlier, so this search also shows
        // that the second save reached the table.
        type(f.txtApelido, QStringLiteral("ZE"));
        f.runSearch();
        ASSERT_EQ(f.GridFuncionarios->rowCount(), 1);
        f.chooseSearchResult(0);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("00002"));

        // The search result left the form on 00002, so that is the record deleted, and the seeded
        // employee is the one row counted afterwards.
        responder->yes();
        f.btnExcluir->click();
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), 1);
    // the insert and the change, one entry each
    EXPECT_EQ(auditRows(QStringLiteral("Ins/Alt. Funcionario: 00002")), 2);
    EXPECT_EQ(auditRows(QStringLiteral("Exc. Funcionario: 00002")), 1);
    refusedWithout(2002, QStringLiteral("WJXFuncionarioAcessar"));
}

// On the supplier register's "Consulta" page Alt+N is both "&Novo" and the
// search's "&Nome Fantasia", Alt+C "Confirmar" and "&Código": a letter two
// shown controls share only moves the focus between them, so no record is
// begun or saved by it; Enter then presses the one focused.
TEST_F(RegisterScreens, OnTheSuppliersSearchPageASharedLetterOnlyMovesTheFocus)
{
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("ACME LTDA")},
                                                 {QStringLiteral("Nomfan"), QStringLiteral("ACME")}, {QStringLiteral("TipForn"), 1}});
    allow(QStringLiteral("WjxFornecedorAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmfornecedores>(1003, [&](Tfrmfornecedores& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The search page is the last tab, so it is reached by count and not by a fixed index.
        f.pages->setCurrentIndex(f.pages->count() - 1);
        f.txtpesq->setFocus();
        QStringList focused;
        for (int i = 0; i < 3; ++i) {
            // Each key goes to whichever control has the focus by then. Three presses are more
            // than the two controls sharing the letter, so the focus passes both and comes round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            focused << QApplication::focusWidget()->objectName();
            // Confirmar would be enabled had the shared letter pressed Novo, so its staying off
            // shows that no record was begun.
            EXPECT_FALSE(f.btnConfirmar->isEnabled()) << i;
        }
        EXPECT_TRUE(focused.contains(QStringLiteral("btnNovo"))) << focused.join(u' ').toStdString();
        EXPECT_FALSE(focused.contains(QStringLiteral("txtpesq")));
        // The register still stands on the seeded supplier after the three presses.
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        f.btnFechar->click();
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbDistribuidor")).toInt(), 1);
}

TEST_F(RegisterScreens, Suppliers)
{
    // Supplier 0001 is both the record the form opens on and the one it must return to after the
    // new supplier is deleted.
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("ACME LTDA")},
                                                 {QStringLiteral("Nomfan"), QStringLiteral("ACME")}, {QStringLiteral("TipForn"), 1}});
    allow(QStringLiteral("WjxFornecedorAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmfornecedores>(1003, [&](Tfrmfornecedores& f) {
        EXPECT_EQ(f.txtrs->text(), QStringLiteral("ACME LTDA"));
        f.btnNovo->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        leavingTheStateListsItsCities(f, f.cmbUF, f.cbcodcid);
        type(f.txtrs, QStringLiteral("beta comercio"));
        type(f.txtnomfan, QStringLiteral("beta"));
        // Choosing a natural person changes the document's caption to CPF and with it the check
        // applied: the refusal below is the CPF text, not the CNPJ one.
        f.rbFisica->click();
        EXPECT_EQ(f.lblDocumento->text(), QStringLiteral("CPF"));
        EXPECT_EQ(f.txtrs->text(), QStringLiteral("BETA COMERCIO"));
        // The check digits for 123456789 are 09, so 00 fails on the last one. In 529.982.247-25
        // the sums give 2 and 5, as typed.
        type(f.txtDocumento, QStringLiteral("123.456.789-00"));
        f.btnConfirmar->click();
        EXPECT_EQ(responder->lastText(), regfamily::invalidCpfText());
        type(f.txtDocumento, QStringLiteral("529.982.247-25"));
        f.chkInativo->click();
        f.btnConfirmar->click();
        EXPECT_TRUE(f.btnNovo->isEnabled());
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));

        // A refused save keeps the typed record open, so the corrected CPF was enough to finish
        // it. From here the form edits 0002, which it still shows.
        f.btnEditar->click();
        type(f.txtRepresentante, QStringLiteral("carlos"));
        // Enter in the representative goes to Confirmar; in the lists it moves on
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(f.txtRepresentante);
        QTest::keyClick(f.txtRepresentante, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.btnConfirmar);
        // The two lists must let Enter through to a later box. Staying on the list would mean that
        // the key was used up by the drop-down.
        for (QComboBox* list : {f.cmbPais, f.cmbUF}) {
            formkeys::focusField(list);
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), list) << list->objectName().toStdString();
        }
        f.btnConfirmar->click();

        screenshot(f, "suppliers.png");
        // leaving the result grid moves the register to its current supplier
        type(f.txtpesq, QStringLiteral("A"));
        f.runSearch();
        ASSERT_EQ(f.gridPesquisa->rowCount(), 2);
        // Running the search already moves the register to the first result, before the grid has
        // been touched.
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(f.gridPesquisa);
        // Changing the row does not have to move the register yet: the check comes after the focus
        // goes back to the search box, which is the moment being tested.
        f.gridPesquisa->setCurrentCell(1, 0);
        formkeys::focusField(f.txtpesq);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        type(f.txtpesq, QStringLiteral("ACME"));
        // A single result is shown in the register at once, here bringing it back from 0002 to
        // 0001.
        f.runSearch();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        f.btnUltimo->click();
        // The representative was typed in lower case and must come back from the table in capitals
        // after the form moved away and returned.
        EXPECT_EQ(f.txtRepresentante->text(), QStringLiteral("CARLOS"));
        responder->yes();
        f.btnExcluir->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbDistribuidor")).toInt(), 1);
    // The insert and the later edit are both logged under this same wording, hence two rows for
    // one supplier.
    EXPECT_EQ(auditRows(QStringLiteral("Alt. dados Fornecedor: 0002")), 2);
    EXPECT_EQ(auditRows(QStringLiteral("Excl. Fornecedor: 0002")), 1);
    // Each search is logged with the term typed. The search for A is counted once although ACME
    // also begins with that letter, so the whole text is compared.
    EXPECT_EQ(auditRows(QStringLiteral("Consul. Fornecedor: ACME")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Consul. Fornecedor: A")), 1);
    refusedWithout(1003, QStringLiteral("WjxFornecedorAcessar"));
}

TEST_F(RegisterScreens, Carriers)
{
    // The carrier is seeded with its state and city because the form must find the city in a list
    // that depends on the state.
    sql(QStringLiteral("insert into Transportadora (Codtrans, Razsoc, Nomfan, TipTransp, idPais, idEstado, idCidade) "
                       "values ('001', 'RAPIDO LTDA', 'RAPIDO', 1, 1058, '35', '50308')"));
    allow(QStringLiteral("WjxTransportadorAcessar"));
    EXPECT_TRUE(fromMenu<TfrmTransportadora>(1004, [&](TfrmTransportadora& f) {
        EXPECT_EQ(f.edtRazSoc->text(), QStringLiteral("RAPIDO LTDA"));
        EXPECT_EQ(f.cmbCidade->currentData().toString(), QStringLiteral("50308"));
        f.btnNovo->click();
        // Novo leaves the city 50308 chosen, so a new carrier does not begin with an empty city.
        EXPECT_EQ(f.cmbCidade->currentData().toString(), QStringLiteral("50308"));
        leavingTheStateListsItsCities(f, f.cmbUF, f.cmbCidade);
        // The helper left state 33 chosen, whose list does not hold the wanted city. The state is
        // put back before the city is picked.
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cmbCidade, QStringLiteral("50308"));
        type(f.edtRazSoc, QStringLiteral("lento transportes"));
        type(f.edtNomFan, QStringLiteral("lento"));
        f.rbFisica->click();
        // The asterisk is part of the caption and marks a required box. It must survive the change
        // from one document type to the other.
        EXPECT_EQ(f.lblDocumento->text(), QStringLiteral("*CPF"));
        type(f.edtCgc, QStringLiteral("52998224725"));
        f.btnConfirmar->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("002"));
        f.btnEditar->click();
        // Only digits are typed. Read back from the record, 1133334444 shows as (11) 3333-4444.
        type(f.edtFone, QStringLiteral("1133334444"));
        f.btnConfirmar->click();
        // leaving the grid (the main list before any search) moves the
        // register to its current carrier
        ASSERT_EQ(f.lblCodigo->text(), QStringLiteral("002"));
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Both carriers are listed although no search was run yet.
        ASSERT_EQ(f.gridPesquisa->rowCount(), 2);
        formkeys::focusField(f.gridPesquisa);
        // The row order of the grid is not assumed. With two rows, if the first is not 001 then
        // the second is.
        f.gridPesquisa->setCurrentCell(f.gridPesquisa->item(0, 0)->text() == QStringLiteral("001") ? 0 : 1, 0);
        formkeys::focusField(f.txtpesq);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("001"));
        // a search that finds: the first result shown, the grid focused
        type(f.txtpesq, QStringLiteral("LENTO"));
        f.runSearch();
        ASSERT_EQ(f.gridPesquisa->rowCount(), 1);
        // The search moves the register to 002 without the grid being left, and it puts the focus
        // in the grid so that the arrow keys can go on from there.
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("002"));
        EXPECT_EQ(QApplication::focusWidget(), f.gridPesquisa);
        // A programmatic click() takes no focus by itself, so these moves test the navigator
        // buttons while the grid may still be focused.
        f.btnUltimo->click();
        f.btnPrimeiro->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("001"));
        f.btnUltimo->click();
        EXPECT_EQ(f.edtFone->text(), QStringLiteral("(11) 3333-4444"));
        responder->yes();
        f.btnExcluir->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("001"));
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Transportadora")).toInt(), 1);
    // Unlike the supplier register, this one logs a new record and a changed one under different
    // wordings, so each is counted once.
    EXPECT_EQ(auditRows(QStringLiteral("Cad. nova transportadora: 002")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Alt. transportadora: 002")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Excl. transportadora: 002")), 1);
    refusedWithout(1004, QStringLiteral("WjxTransportadorAcessar"));
}

TEST_F(RegisterScreens, Companies)
{
    // Whatever companies the test database starts with are removed, so that the new one is
    // numbered 0002 and the final count is exact.
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("MATRIZ LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("MATRIZ")}, {QStringLiteral("Apelido"), QStringLiteral("MTZ")},
                                           {QStringLiteral("idPais"), 1058}, {QStringLiteral("idEstado"), QStringLiteral("35")},
                                           {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    // One stock row for store 01 lets the test see what a new company does to the stock: creating
    // 0002 must give this product a row for store 02.
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codprd"), QStringLiteral("000001")},
                                        {QStringLiteral("Cod_produto"), QStringLiteral("000001")}});
    allow(QStringLiteral("WJXEmpresaAcessar"));
    EXPECT_TRUE(fromMenu<TfrmEmpresa>(1001, [&](TfrmEmpresa& f) {
        EXPECT_EQ(f.edtRazsoc->text(), QStringLiteral("MATRIZ LTDA"));
        // The hints are compared as one list so that a swapped pair of navigator buttons shows up
        // together with its neighbours.
        EXPECT_EQ((QStringList{f.btnPrimeiro->toolTip(), f.btnAnterior->toolTip(), f.btnProximo->toolTip(), f.btnUltimo->toolTip()}),
                  (QStringList{QStringLiteral("Primeiro Registro"), QStringLiteral("Registro Anterior"), QStringLiteral("Próximo Registro"),
                               QStringLiteral("Último Registro")}));
        f.btnNovo->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        // Enter from the short name: the CNPJ and the documents, the whole
        // address and "Franquia", the contact, then the boxes of the FISCAL
        // page, then Confirmar (never the navigator); the page shows them
        // in that order
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(f.edtApelido);
        QStringList walked;
        // The focus may become null on the way, so it is tested before use, and 60 steps are the
        // limit for a walk that does not reach Confirmar.
        for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != f.btnConfirmar; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)"));
        }
        // The double blank after cmbContabilista is a stop whose object name is empty. It belongs
        // to the expected path and must not be tidied away.
        EXPECT_EQ(walked.join(u' ').toStdString(), "edtCnpj edtInsest edtIm edtCnae edtEndcom edtNumero edtComplemento edtBairro edtCep "
                                                    "cmbPais cmbUF cmbCidade chkFranquia edtFone edtCelular edtEmail "
                                                    "cmbRegime edtResponsavel cmbContabilista  edtIdCsc edtNumCsc edtSerie edtArquivo edtSenha "
                                                    "edtAliqComIcms edtAliqSemIcms edtAliqIss gridAliquotas btnConfirmar");
        // Widgets in different containers have positions relative to their own parents. Mapping
        // each corner to the form makes the coordinates comparable.
        auto at = [&](QWidget* w) { return w->mapTo(&f, QPoint(0, 0)); };
        // the documents above the address, the contact beside them
        EXPECT_LT(at(f.edtCnae).y(), at(f.edtEndcom).y());
        // The phone must begin right of the middle of the CNPJ box, which tells "beside" from
        // "below" without fixing exact pixels.
        EXPECT_GT(at(f.edtFone).x(), at(f.edtCnpj).x() + f.edtCnpj->width() / 2);
        leavingTheStateListsItsCities(f, f.cmbUF, f.cmbCidade);
        type(f.edtRazsoc, QStringLiteral("filial ltda"));
        type(f.edtNomfan, QStringLiteral("filial"));
        type(f.edtApelido, QStringLiteral("fil"));
        pick(f.cmbPais, QStringLiteral("1058"));
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cmbCidade, QStringLiteral("50308"));
        // For 11.222.333/0001 the weighted sums are 102 and 120, which give the check digits 8 and
        // 1. Ending in 80 therefore fails and ending in 81 passes.
        type(f.edtCnpj, QStringLiteral("11.222.333/0001-80"));
        f.btnConfirmar->click();
        EXPECT_EQ(responder->lastText(), regfamily::invalidCnpjText());
        type(f.edtCnpj, QStringLiteral("11.222.333/0001-81"));
        // The second Confirmar completes the same new record, so it still gets 0002: the refusal
        // did not use up a code.
        f.btnConfirmar->click();
        EXPECT_TRUE(f.btnNovo->isEnabled());
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));

        // fiscal page: an authorised party through its panel
        f.btnEditar->click();
        f.btnInserirAut->click();
        f.rbAutFisica->click();
        type(f.edtAutDocumento, QStringLiteral("52998224725"));
        type(f.edtAutNome, QStringLiteral("contador"));
        f.btnSalvarAut->click();
        EXPECT_EQ(f.gridAutorizados->rowCount(), 1);

        // the certificate picker lists what the document layer finds and
        // puts the chosen serial number into its box
        f.companyRules().listCertificates = [] {
            return QList<TfrmEmpresaRules::CertificateChoice>{
                {QStringLiteral("0A1B"), QStringLiteral("FILIAL LTDA"), QStringLiteral("11222333000181"), QStringLiteral("AC TESTE"), QDate(2030, 1, 31)},
                {QStringLiteral("FF02"), QStringLiteral("OUTRA LTDA"), QStringLiteral("11444777000161"), QStringLiteral("AC TESTE"), QDate(2029, 6, 30)}};
        };
        QStringList opened;
        // The hook is shared by the picker dialogs and receives the dialog instead of showing it.
        // It stays in place until it is set again, so it is put back further down.
        pickers::shower() = [&](QDialog& d) {
            opened << d.objectName();
            if (auto* grid = d.findChild<QTableWidget*>(QStringLiteral("grdCertificados"))) {
                EXPECT_EQ(grid->rowCount(), 2);
                // Row 1 is the second certificate, and its date QDate(2029, 6, 30) must be shown
                // with the day first.
                EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("30/06/2029"));
                grid->selectRow(1);
            }
            // Accepting with row 1 selected is what carries FF02 into the serial box.
            d.accept();
        };
        f.btnCertificado->click();
        EXPECT_EQ(opened, QStringList{QStringLiteral("frmSelecionaCertificado")});
        EXPECT_EQ(f.edtSerie->text(), QStringLiteral("FF02"));
        // a store the layer cannot read: its message, the box as it was
        f.companyRules().listCertificates = []() -> QList<TfrmEmpresaRules::CertificateChoice> {
            throw std::runtime_error("token ausente");
        };
        responder->clear();
        f.btnCertificado->click();
        EXPECT_EQ(responder->lastText(), QStringLiteral("token ausente"));
        // The failed reading must not empty the box: the serial chosen before is still there to be
        // saved.
        EXPECT_EQ(f.edtSerie->text(), QStringLiteral("FF02"));
        // Puts back the normal way of showing a picker, which runs the dialog until the user
        // closes it.
        pickers::shower() = [](QDialog& d) { d.exec(); };
        type(f.edtResponsavel, QStringLiteral("ana"));
        // This one Confirmar ends the edit begun before the authorised party was added, so the
        // change of the company is logged once.
        f.btnConfirmar->click();
        screenshot(f, "companies.png");

        type(f.txtApelidoPesq, QStringLiteral("MTZ"));
        f.runSearch();
        ASSERT_EQ(f.gridPesquisa->rowCount(), 1);
        f.chooseSearchResult(0);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        // leaving the result grid moves the register to its current company
        f.btnUltimo->click();
        ASSERT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        // An empty short name puts no limit on the search, so both companies are listed.
        type(f.txtApelidoPesq, QString());
        f.runSearch();
        ASSERT_EQ(f.gridPesquisa->rowCount(), 2);
        // Looks up which row holds 0001, so the test does not depend on how the result is sorted.
        const int matriz = f.gridPesquisa->item(0, 0)->text() == QStringLiteral("0001") ? 0 : 1;
        formkeys::focusField(f.gridPesquisa);
        f.gridPesquisa->setCurrentCell(matriz, 0);
        formkeys::focusField(f.txtCodigo);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        f.btnUltimo->click();
        EXPECT_EQ(f.edtResponsavel->text(), QStringLiteral("ANA"));
        responder->yes();
        f.btnExcluir->click();
    }));
    // The stock row made for store 02 is still there although company 0002 has been deleted by
    // now.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Codloj = '02'")).toInt(), 1);
    // The authorised party's row also outlives its company. The document was typed as a CPF and is
    // stored as its eleven digits.
    EXPECT_EQ(value(QStringLiteral("select docautxml from tbEmpresaAutXML where idempresa = '0002'")).toString(), QStringLiteral("52998224725"));
    EXPECT_EQ(auditRows(QStringLiteral("Cad. nova empresa: 0002")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Alt. empresa: 0002")), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Empresas")).toInt(), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Excl. empresa: 0002")), 1);
    refusedWithout(1001, QStringLiteral("WJXEmpresaAcessar"));
}

// The Simples month dialog takes digits and the workstation's decimal
// separator only, Enter goes to the next rate, a rate left empty takes back
// what it opened with, and the totals follow what is typed.
TEST_F(RegisterScreens, TheSimplesMonthDialogTakesRatesOnly)
{
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("MATRIZ LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("MATRIZ")}, {QStringLiteral("idPais"), 1058},
                                           {QStringLiteral("idEstado"), QStringLiteral("35")}, {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    allow(QStringLiteral("WJXEmpresaAcessar"));
    // Filled while the dialog is open and compared after the window is done. If the dialog never
    // appears the list stays empty and the comparison fails.
    QStringList seen;
    EXPECT_TRUE(fromMenu<TfrmEmpresa>(1001, [&](TfrmEmpresa& f) {
        f.btnEditar->click();
        // The timer is set before the click because the click opens a modal dialog and does not
        // return until it closes. The timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->objectName() != QStringLiteral("frmAjusteAliqSimplesNacional"))
                return;
            auto* irpj = d->findChild<QLineEdit*>(QStringLiteral("edIRPJ"));
            auto* csll = d->findChild<QLineEdit*>(QStringLiteral("edCSLL"));
            auto* totals = d->findChild<QLabel*>(QStringLiteral("lblTotais"));
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            irpj->setFocus();
            irpj->selectAll();
            // The x is dropped and the point becomes the workstation's comma, so 1x.5 leaves 1,5
            // in the box.
            QTest::keyClicks(irpj, QStringLiteral("1x.5"));
            // Both totals read 1,5000% at once, before the box is left, as the other rates are
            // still zero.
            seen << irpj->text() << totals->text();
            QTest::keyClick(irpj, Qt::Key_Return);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            csll->selectAll();
            // A 2 is typed and then erased, so that the box is left empty after a change. What
            // returns must be the 0,0000 it opened with, not the 2.
            QTest::keyClicks(csll, QStringLiteral("2"));
            csll->selectAll();
            QTest::keyClick(csll, Qt::Key_Backspace);
            QTest::keyClick(csll, Qt::Key_Return);
            seen << csll->text() << totals->text();
            // The dialog is left without saving. It must be closed here, or the click that opened
            // it would not return.
            d->reject();
        });
        f.btnInserirAliq->click();
    }));
    // In order: the rate as taken, the totals, the box Enter went to, the restored rate, and the
    // totals unchanged by it.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1,5"), QStringLiteral("Total sem ICMS: 1,5000%\nTotal com ICMS: 1,5000%"), QStringLiteral("edCSLL"),
                                 QStringLiteral("0,0000"), QStringLiteral("Total sem ICMS: 1,5000%\nTotal com ICMS: 1,5000%")}));
}

TEST_F(RegisterScreens, AccountantsFromTheCompanysFiscalPage)
{
    // A single company is left, so the register opens on the one whose accountant is looked up at
    // the end.
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("MATRIZ LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("MATRIZ")}, {QStringLiteral("idPais"), 1058},
                                           {QStringLiteral("idEstado"), QStringLiteral("35")}, {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    EXPECT_TRUE(onTheAccountantRegister(
        [&](TfrmContabilista& form) {
            TfrmContabilista* a = &form;
            a->btnNovo->click();
            // No accountant is seeded, so the first one is numbered 0001.
            EXPECT_EQ(a->lblId->text(), QStringLiteral("0001"));
            type(a->edtNome, QStringLiteral("escritorio alfa"));
            type(a->edtCrc, QStringLiteral("sp1"));
            type(a->edtCpf, QStringLiteral("52998224725"));
            // The address, the contact and both documents are typed without punctuation.
            type(a->edtCnpj, QStringLiteral("11222333000181"));
            type(a->edtEndereco, QStringLiteral("rua a"));
            type(a->edtNumero, QStringLiteral("1"));
            type(a->edtBairro, QStringLiteral("centro"));
            type(a->edtCep, QStringLiteral("01001000"));
            type(a->edtEmail, QStringLiteral("a@b.com"));
            pick(a->cmbUF, QStringLiteral("35"));
            // The city key has seven digits in this register: the state's 35 followed by the 50308
            // that the other registers use alone.
            pick(a->cmbCidade, QStringLiteral("3550308"));
            a->btnConfirmar->click();
            EXPECT_TRUE(a->btnNovo->isEnabled());
            a->btnEditar->click();
            // Changing the number from 1 to 2 makes the edit visible in the table, so the final
            // check cannot pass on the insert alone.
            type(a->edtNumero, QStringLiteral("2"));
            a->btnConfirmar->click();
        },
        [&](TfrmEmpresa& f) {
            // The list was filled before the accountant existed. Finding 0001 in it shows that it
            // is read again when the accountant register closes.
            pick(f.cmbContabilista, QStringLiteral("0001"));
            f.btnConfirmar->click();
        }));
    EXPECT_EQ(value(QStringLiteral("select num from tbContabilista where idxcontab = '0001'")).toString(), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select idxcontab from Empresas where Codemp = '0001'")).toString(), QStringLiteral("0001"));
}

TEST_F(RegisterScreens, TheAccountantIsKeyedByEnterAndARefusalLeadsToItsBox)
{
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("MATRIZ LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("MATRIZ")}});
    EXPECT_TRUE(onTheAccountantRegister([&](TfrmContabilista& form) {
        TfrmContabilista* a = &form;
        a->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(a));
        a->btnNovo->click();
        // Novo must put the cursor in the name, since the loop below types into whatever has the
        // focus and would otherwise fill the wrong boxes.
        ASSERT_EQ(QApplication::focusWidget(), a->edtNome);
        // what each box takes, in the order Enter reaches them (the CRC
        // left empty; a CPF and a CNPJ whose check digits are wrong, which
        // the register keeps as typed)
        const std::pair<QWidget*, QString> typed[] = {
            {a->edtNome, QStringLiteral("escritorio alfa")}, {a->edtCrc, QString()},
            {a->edtCpf, QStringLiteral("12345678900")},      {a->edtCnpj, QStringLiteral("11222333000180")},
            {a->edtEndereco, QStringLiteral("rua a")},       {a->edtNumero, QStringLiteral("1")},
            {a->edtCompl, QString()},                        {a->edtBairro, QStringLiteral("centro")},
            {a->edtCep, QStringLiteral("01001000")},         {a->edtFone, QString()},
            {a->edtFax, QString()},                          {a->edtEmail, QStringLiteral("a@b.com")},
            {a->cmbUF, QStringLiteral("SP")},                {a->cmbCidade, QStringLiteral("S")}};
        for (const auto& [box, text] : typed) {
            // The focus is checked before each box is typed into, so a wrong step stops at the
            // first box out of order and names both the expected and the actual one.
            ASSERT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString() << " expected, "
                                                        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            // An empty text sends no keys, so Enter simply passes over the boxes left blank.
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        }
        // a city of the state typed
        EXPECT_TRUE(RecordBoxes::key(a->cmbCidade).startsWith(QStringLiteral("35"))) << RecordBoxes::key(a->cmbCidade).toStdString();
        ASSERT_EQ(QApplication::focusWidget(), a->btnConfirmar);
        responder->clear();
        QTest::keyClick(a->btnConfirmar, Qt::Key_Return);
        // Exactly one message is expected, for the empty CRC, even though both documents also have
        // wrong check digits.
        EXPECT_EQ(responder->texts().size(), 1) << responder->texts().join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), a->edtCrc);
        QTest::keyClicks(a->edtCrc, QStringLiteral("sp1"));
        QTest::keyClick(a->edtCrc, Qt::Key_Return);
        // After the missing box is filled, Enter goes on from there to the CPF, and the walk
        // passes over the filled boxes to Confirmar.
        EXPECT_EQ(QApplication::focusWidget(), a->edtCpf);
        const QList<QWidget*> rest = enterWalk();
        ASSERT_FALSE(rest.isEmpty());
        EXPECT_EQ(rest.last(), a->btnConfirmar);
        responder->clear();
        QTest::keyClick(a->btnConfirmar, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(a->btnNovo->isEnabled());
    }));
    // The CRC typed as sp1 is stored in capitals.
    EXPECT_EQ(value(QStringLiteral("select crc from tbContabilista where idxcontab = '0001'")).toString(), QStringLiteral("SP1"));
    // For 123456789 the right check digits would be 09, so 00 in the table shows that this
    // register applies no such check.
    EXPECT_EQ(value(QStringLiteral("select cpf from tbContabilista where idxcontab = '0001'")).toString(), QStringLiteral("12345678900"));
    EXPECT_EQ(value(QStringLiteral("select cnpj from tbContabilista where idxcontab = '0001'")).toString(), QStringLiteral("11222333000180"));
}

// The manufacturer's CNPJ and state registration are kept as typed, neither
// tested.
TEST_F(RegisterScreens, TheManufacturersCnpjAndStateRegistrationAreSavedAsTyped)
{
    allow(QStringLiteral("WjxFabricanteAcessar"));
    EXPECT_TRUE(fromMenu<TfrmFabricantes>(1002, [&](TfrmFabricantes& f) {
        f.btnNovo->click();
        // The CNPJ ends in 80, where its check digits would be 81, and 123 is too short for a
        // registration of the state picked below. Both must still go through.
        const std::pair<QLineEdit*, QString> typed[] = {{f.edtRazsoc, QStringLiteral("gama industria")},
                                                        {f.edtNomfan, QStringLiteral("gama")},
                                                        {f.edtCgc, QStringLiteral("11222333000180")},
                                                        {f.edtInscEst, QStringLiteral("123")}};
        for (const auto& [box, text] : typed) {
            formkeys::focusField(box);
            // Real key presses are used here, so the boxes' own input filters act on the text as
            // they would for a user.
            QTest::keyClicks(box, text);
        }
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cmbCidade, QStringLiteral("50308"));
        responder->clear();
        f.btnConfirmar->click();
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(f.btnNovo->isEnabled());
        // If the save was refused the record is still being keyed. Cancelling it leaves the form
        // browsing before it is closed, so the failure stays in this test.
        if (!f.btnNovo->isEnabled())
            f.btnCancelar->click();
    }));
    EXPECT_EQ(value(QStringLiteral("select Cgc from Fornecedor where Codforn = '0001'")).toString(), QStringLiteral("11222333000180"));
    EXPECT_EQ(value(QStringLiteral("select InscEst from Fornecedor where Codforn = '0001'")).toString(), QStringLiteral("123"));
}

TEST_F(RegisterScreens, ManufacturersAndBrands)
{
    sql(QStringLiteral("insert into Fornecedor (Codforn, Razsoc, Nomfan, idEstado, idCidade) values ('0001', 'ACME SA', 'ACME', '35', '50308')"));
    // ACME's brand takes code 0001, which matters for the brand numbers expected later.
    sql(QStringLiteral("insert into Marcas (Codmar, Codforn, Descri) values ('0001', '0001', 'ACME')"));
    allow(QStringLiteral("WjxFabricanteAcessar"));
    EXPECT_TRUE(fromMenu<TfrmFabricantes>(1002, [&](TfrmFabricantes& f) {
        EXPECT_EQ(f.lstMarcas->count(), 1);
        f.btnNovo->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        // Brands need a saved manufacturer. While the new one is being keyed, the change to the
        // brands page is undone and the reason is shown.
        f.pages->setCurrentIndex(1);
        EXPECT_EQ(f.pages->currentIndex(), 0);
        EXPECT_EQ(responder->lastText(), TfrmFabricantesRules::brandsLaterText());
        type(f.edtRazsoc, QStringLiteral("beta industria"));
        type(f.edtNomfan, QStringLiteral("beta"));
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cmbCidade, QStringLiteral("50308"));
        f.btnConfirmar->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));
        // Saving the manufacturer also made its first brand, named after the trade name BETA.
        ASSERT_EQ(f.lstMarcas->count(), 1);
        EXPECT_EQ(f.lstMarcas->item(0)->text(), QStringLiteral("BETA"));
        // leaving the result grid moves the register to its current
        // manufacturer
        f.rgPesquisa->buttons().first()->click();
        // The letter is found in ACME and in BETA, so both manufacturers are listed and the
        // register goes to the first.
        type(f.txtpesq, QStringLiteral("A"));
        f.runSearch();
        ASSERT_EQ(f.gridPesquisa->rowCount(), 2);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        formkeys::focusField(f.gridPesquisa);
        // Row 1 is BETA. The register follows when the focus returns to the search box, and the
        // brands page opened next must then be BETA's.
        f.gridPesquisa->setCurrentCell(1, 0);
        formkeys::focusField(f.txtpesq);
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0002"));

        f.pages->setCurrentIndex(1);
        // the brands page names the manufacturer they belong to
        EXPECT_EQ(f.lblCodigoFornecedor->text(), QStringLiteral("0002"));
        f.btnInserirMarca->click();
        // Brand codes run across manufacturers: ACME holds 0001, the brand made with BETA took
        // 0002, so this one is 0003.
        EXPECT_EQ(f.lblCodigoMarca->text(), QStringLiteral("0003"));
        type(f.edtMarca, QStringLiteral("beta plus"));
        f.btnConfirmarMarca->click();
        EXPECT_EQ(f.lstMarcas->count(), 2);
        f.btnEditar->click();
        type(f.edtFone, QStringLiteral("1133334444"));
        f.btnConfirmar->click();
        responder->yes();
        // The question, if it comes, would be answered yes, so it is the brands and not the answer
        // that keep the manufacturer from being deleted.
        f.btnExcluir->click();   // it has brands
        EXPECT_EQ(responder->lastText(), TfrmFabricantesRules::hasBrandsText());
        // Two brands are left, BETA and BETA PLUS. Each deletion is given its own answer, and the
        // next brand must become current by itself.
        for (int i = 0; i < 2; ++i) {
            responder->yes();
            f.btnExcluirMarca->click();
        }
        EXPECT_EQ(f.lstMarcas->count(), 0);
        responder->yes();
        // With its brands gone, the same click now deletes the manufacturer.
        f.btnExcluir->click();
        EXPECT_EQ(f.lblCodigo->text(), QStringLiteral("0001"));
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Marcas where Codforn = '0002'")).toInt(), 0);
    EXPECT_EQ(auditRows(QStringLiteral("Excl. Fabricante: 0002")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Cad. novo fabricante: 0002")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Alt. Fabricante: 0002")), 2);
    refusedWithout(1002, QStringLiteral("WjxFabricanteAcessar"));
}

// The manufacturer's pages by their letters (Alt+Ç for "Endereço", whose
// other letters its buttons take), and by Ctrl+Tab and Ctrl+PgDown, round
// from the last to the first, and back.
TEST_F(RegisterScreens, TheManufacturersPagesAnswerTheirLettersAndCtrlTab)
{
    sql(QStringLiteral("insert into Fornecedor (Codforn, Razsoc, Nomfan, idEstado, idCidade) values ('0001', 'ACME SA', 'ACME', '35', '50308')"));
    allow(QStringLiteral("WjxFabricanteAcessar"));
    EXPECT_TRUE(fromMenu<TfrmFabricantes>(1002, [&](TfrmFabricantes& f) {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        const auto key = [&](int k, Qt::KeyboardModifiers m) {
            QWidget* focus = QApplication::focusWidget();
            // The key goes to the focused control when that belongs to this window, and otherwise
            // to the form, so a lost focus does not end in a null pointer.
            QTest::keyClick(focus && focus->window() == &f ? focus : static_cast<QWidget*>(&f), Qt::Key(k), m);
        };
        // Ç comes last because it leads to page 0, where the form starts. Tried first, it would
        // pass even if the key did nothing.
        const std::pair<int, int> letters[] = {{Qt::Key_M, 1}, {Qt::Key_S, 2}, {Qt::Key_Ccedilla, 0}};
        for (const auto& [letter, page] : letters) {
            key(letter, Qt::AltModifier);
            EXPECT_EQ(f.pages->currentIndex(), page) << letter;
        }
        // Starting from page 0 the steps go to 1, 2, round to 0, back round to 2, then 1. Qt
        // reports Shift+Tab as Key_Backtab, hence the fourth key name.
        const std::tuple<int, Qt::KeyboardModifiers, int> steps[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::ControlModifier, 2}, {Qt::Key_Tab, Qt::ControlModifier, 0},
            {Qt::Key_PageUp, Qt::ControlModifier, 2}, {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1}};
        for (const auto& [k, m, page] : steps) {
            key(k, m);
            EXPECT_EQ(f.pages->currentIndex(), page);
            QWidget* focus = QApplication::focusWidget();
            // (in a page whose boxes wait for Editar, on its tab bar)
            EXPECT_TRUE(focus && (focus == f.pages->tabBar() || f.pages->currentWidget()->isAncestorOf(focus))) << page;
        }
    }));
}

// Enter from the first box of a new record, as the menu opens each
// register: every box of every page of the record (the search page and a
// page of another record aside) is reached before Confirmar, and no other
// button on the way; a register whose own rule sends Enter to Confirmar
// from a box lists the boxes after it, none of them required.
TEST_F(RegisterScreens, EnterReachesEveryBoxOfEveryPageBeforeConfirmar)
{
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("MATRIZ LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("MATRIZ")}});
    // A register with a page or a box that is rightly left out says so in its row. An empty list
    // means that nothing may be missed.
    const struct {
        const char* caption;
        int tag;
        const char* right;
        QStringList otherRecords;   // pages of a record of their own
        QStringList notWalked;      // after the box whose Enter goes to Confirmar
    } cases[] = {
        {"Estabelecimentos", 1001, "WJXEmpresaAcessar", {}, {}},
        {"Fabricantes", 1002, "WjxFabricanteAcessar", {QStringLiteral("Marcas")}, {}},
        // Enter in the representative goes to Confirmar
        {"Fornecedores", 1003, "WjxFornecedorAcessar", {},
         {QStringLiteral("cbConta"), QStringLiteral("cmbGenero"), QStringLiteral("chkInativo")}},
        {"Transportadoras", 1004, "WjxTransportadorAcessar", {}, {}},
    };
    QStringList rights;
    for (const auto& c : cases)
        rights << QString::fromLatin1(c.right);
    // One user gets the rights of all four cases, so the loop can open the registers one after the
    // other without logging in again.
    profile(QStringLiteral("001"), rights);
    logIn(QStringLiteral("001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The four forms are handled through their common base, which has the Novo, Confirmar and
        // Cancelar buttons used here. Boxes are found by type instead of by member.
        EXPECT_TRUE(fromMenu<TfrmPadrao>(c.tag, [&](TfrmPadrao& f) {
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            f.btnNovo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.btnNovo, Qt::Key_Return);
            ASSERT_TRUE(f.btnConfirmar->isEnabled());
            QWidget* first = QApplication::focusWidget();
            ASSERT_TRUE(first && f.isAncestorOf(first));
            // the boxes of the record, each shown on its page
            QStringList boxes;
            const auto recordBox = [&](QWidget* w) {
                // A box counts if it can be typed in, chosen from or ticked. An editable list has
                // an inner line edit, which is left out through its parent so that the same box is
                // not counted twice.
                const bool box = (qobject_cast<QLineEdit*>(w) && !static_cast<QLineEdit*>(w)->isReadOnly()) || qobject_cast<QComboBox*>(w)
                                 || qobject_cast<QCheckBox*>(w);
                return box && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QComboBox*>(w->parentWidget());
            };
            for (QTabWidget* tabs : f.findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count(); ++i) {
                    // The mnemonic sign is taken out of the caption, as a title such as "&Marcas"
                    // would not match the plain names in the table.
                    const QString tab = tabs->tabText(i).remove(u'&');
                    if (tab.compare(QStringLiteral("Consulta"), Qt::CaseInsensitive) == 0
                        || tab.compare(QStringLiteral("Pesquisa"), Qt::CaseInsensitive) == 0 || c.otherRecords.contains(tab)
                        || !tabs->isTabEnabled(i))
                        continue;
                    // The page is brought to the front because isVisible() is false for the boxes
                    // of a page that is not shown.
                    tabs->setCurrentIndex(i);
                    for (QWidget* w : tabs->widget(i)->findChildren<QWidget*>())
                        if (recordBox(w) && w->isVisible())
                            boxes << w->objectName();
                }
            }
            // Going through the pages may have moved the focus and the shown page, so the walk is
            // set back to the box Novo chose.
            formkeys::focusField(first);
            QStringList walked{first->objectName()};
            for (int i = 0; i < 100 && QApplication::focusWidget() && QApplication::focusWidget() != f.btnConfirmar; ++i) {
                QWidget* at = QApplication::focusWidget();
                // Check boxes and radio buttons are also QAbstractButton, but they are data of the
                // record and may be stopped at. Another button means that Enter could trigger an
                // action.
                if (auto* b = qobject_cast<QAbstractButton*>(at); b && !qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) {
                    ADD_FAILURE() << "Enter reached " << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\" after " << walked.join(u' ').toStdString();
                    // Leaves the lambda for this register alone. The loop goes on with the next
                    // case.
                    return;
                }
                QTest::keyClick(at, Qt::Key_Return);
                walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)"));
            }
            EXPECT_EQ(QApplication::focusWidget(), f.btnConfirmar) << walked.join(u' ').toStdString();
            QStringList missed;
            for (const QString& box : boxes)
                if (!walked.contains(box))
                    missed << box;
            // Both lists are in page order, so for the suppliers the three boxes must be missed in
            // the order given. An unexpected miss and a box no longer missed both fail.
            EXPECT_EQ(missed, c.notWalked) << walked.join(u' ').toStdString();
            // none of them required: no caption of theirs starts with "*"
            for (QFormLayout* form : f.findChildren<QFormLayout*>())
                for (int row = 0; row < form->rowCount(); ++row) {
                    QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
                    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                    auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
                    // Rows without a caption label or a field are skipped, as are captions without
                    // the asterisk, which is the mark of a required box.
                    if (!l || !field || !l->text().trimmed().startsWith(u'*'))
                        continue;
                    for (const QString& box : c.notWalked) {
                        QWidget* w = f.findChild<QWidget*>(box);
                        // The field side of a row may be the box itself or a layout that holds the
                        // box next to a button. Both are looked into.
                        const bool inRow = w && (field->widget() == w || (field->layout() && field->layout()->indexOf(w) >= 0));
                        EXPECT_FALSE(inRow) << box.toStdString() << " is required";
                    }
                }
            // Cancelar may ask on some forms. With the answer ready, the half-begun record is
            // dropped and the form can close.
            responder->yes();
            f.btnCancelar->click();
        }));
    }
}

// The employee register shown and active, Novo pressed by Enter.
static bool newEmployeeByKeys(Tfrmcadfuncionarios& f)
{
    f.activateWindow();
    // Without an active window the keys would not reach the form. The result is returned so that
    // the caller can stop its own test with an assertion.
    if (!QTest::qWaitForWindowActive(&f))
        return false;
    f.btnNovo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.btnNovo, Qt::Key_Return);
    return true;
}

// Cancelar in the employee register throws away the record being typed at
// once: no question, nothing saved, the register browsing
// again.
TEST_F(RegisterScreens, CancelarDiscardsTheTypedEmployeeWithoutAsking)
{
    allow(QStringLiteral("WJXFuncionarioAcessar"));
    // The number of employees is taken first and compared after, so the test does not rely on the
    // table being empty.
    const int before = value(QStringLiteral("select count(*) from tbFuncionarios")).toInt();
    EXPECT_TRUE(fromMenu<Tfrmcadfuncionarios>(2002, [&](Tfrmcadfuncionarios& f) {
        ASSERT_TRUE(newEmployeeByKeys(f));
        QTest::keyClicks(f.edNome, QStringLiteral("jose da silva"));
        responder->clear();
        // Were a question asked after all, No would be the answer and the record would stay in
        // edit. The checks below would then fail as well as the one on the texts.
        responder->no();
        f.btnCancelar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.btnCancelar, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | ").toStdString();
        EXPECT_FALSE(f.btnConfirmar->isEnabled());
        EXPECT_TRUE(f.btnNovo->isEnabled());
        // The box turns what is typed into capitals, so the discarded text is looked for in that
        // form.
        EXPECT_NE(f.edNome->text(), QStringLiteral("JOSE DA SILVA"));
        f.btnFechar->click();
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), before);
}

// Esc in the employee register with a new employee half typed asks before
// the typing is thrown away: No keeps the window and what was typed, Yes
// closes it with nothing saved.
TEST_F(RegisterScreens, EscInTheEmployeeRegisterAsksBeforeTheTypingIsLost)
{
    allow(QStringLiteral("WJXFuncionarioAcessar"));
    const int before = value(QStringLiteral("select count(*) from tbFuncionarios")).toInt();
    bool closed = false;
    EXPECT_TRUE(fromMenu<Tfrmcadfuncionarios>(2002, [&](Tfrmcadfuncionarios& f) {
        ASSERT_TRUE(newEmployeeByKeys(f));
        ASSERT_EQ(QApplication::focusWidget(), f.edNome) << QApplication::focusWidget()->objectName().toStdString();
        QTest::keyClicks(f.edNome, QStringLiteral("jose da silva"));
        // The name is left by Enter first, so that Esc is pressed in a box other than the one
        // typed in. The question must depend on the record, not on the focused box.
        QTest::keyClick(f.edNome, Qt::Key_Return);
        QWidget* next = QApplication::focusWidget();
        ASSERT_TRUE(next && next != f.edNome);
        responder->clear();
        responder->no();
        QTest::keyClick(next, Qt::Key_Escape);
        // Exactly one question must come. A key handled by both the box and the window would ask
        // twice.
        EXPECT_EQ(responder->texts(), QStringList{TfrmPadraoRules::discardQuestion()});
        EXPECT_TRUE(f.isVisible());
        // After No the window, the text and the edit are all as they were, so the user can go on
        // typing.
        EXPECT_EQ(f.edNome->text(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_TRUE(f.btnConfirmar->isEnabled());
        responder->clear();
        responder->yes();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Escape);
        EXPECT_EQ(responder->texts(), QStringList{TfrmPadraoRules::discardQuestion()});
        // Read while the form object still exists. The flag is checked outside, once the menu has
        // let go of the window.
        closed = !f.isVisible();
    }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), before);
}

// A new employee keyed on "Pessoal" and confirmed from there: each box of
// "Profissional" the employee still needs refuses the save in turn, with
// that page shown and the cursor in the box; once filled, the employee is
// saved.
TEST_F(RegisterScreens, AnEmployeeRefusedForABoxOfAPageNotShownHasThatPageShown)
{
    sql(QStringLiteral("insert into cCargo (Codcar, Descar, VLRCOM) values ('001', 'VENDEDOR', 0)"));
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("LOJA CENTRO LTDA")},
                                           {QStringLiteral("Nomfan"), QStringLiteral("CENTRO")}});
    allow(QStringLiteral("WJXFuncionarioAcessar"));
    const int before = value(QStringLiteral("select count(*) from tbFuncionarios")).toInt();
    EXPECT_TRUE(fromMenu<Tfrmcadfuncionarios>(2002, [&](Tfrmcadfuncionarios& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.btnNovo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.btnNovo, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edNome);
        QTest::keyClicks(f.edNome, QStringLiteral("jose"));
        pick(f.cmbUF, QStringLiteral("35"));
        pick(f.cbcodcid, QStringLiteral("50308"));
        // Kept so that each round can go back to the page where the name is, whatever page the
        // refusal brought up.
        QWidget* personal = f.pages->currentWidget();
        // The rows follow the order in which the register tests the boxes. Each round fills one,
        // so the next Confirmar gets as far as the next one: role, store, company.
        const struct {
            QComboBox* box;
            QString refusal;
            QString key;
        } cases[] = {
            {f.cblcodcar, TfrmcadfuncionariosRules::roleText(), QStringLiteral("001")},
            {f.cblcodloj, TfrmcadfuncionariosRules::storeText(), QStringLiteral("01")},
            {f.cbEmpresa, TfrmcadfuncionariosRules::companyText(), QStringLiteral("0001")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.box->objectName().toStdString());
            f.pages->setCurrentWidget(personal);
            formkeys::focusField(f.edNome);
            // The box has to be out of sight beforehand, otherwise its being visible after the
            // refusal would not show that the page was changed.
            ASSERT_FALSE(c.box->isVisible());
            responder->clear();
            f.btnConfirmar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.btnConfirmar, Qt::Key_Return);
            EXPECT_EQ(responder->texts(), QStringList{c.refusal});
            EXPECT_TRUE(c.box->isVisible());
            // In an editable list the focus sits in the inner line edit, so a child of the box is
            // accepted as well as the box itself.
            EXPECT_TRUE(QApplication::focusWidget() == c.box || c.box->isAncestorOf(QApplication::focusWidget()))
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "(none)");
            pick(c.box, c.key);
        }
        // The last save is also started from "Pessoal", so success does not depend on the page
        // with the three boxes being in front.
        f.pages->setCurrentWidget(personal);
        responder->clear();
        f.btnConfirmar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.btnConfirmar, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(f.btnNovo->isEnabled());
    }));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFuncionarios")).toInt(), before + 1);
}

// A payment term keyed by keyboard alone: Enter walks the page's boxes to
// Confirmar; Confirmar by Enter with no instalments, then with no interval,
// refuses with the focus in that box; typed, the term is saved.
TEST_F(RegisterScreens, APaymentTermIsKeyedByEnterAndEachRefusalLeadsToItsBox)
{
    // Old terms and kinds are removed, which leaves CARTAO as the one kind and makes the lookup by
    // description at the end find this term alone.
    sql(QStringLiteral("delete from Operac"));
    sql(QStringLiteral("delete from Tipcrd"));
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("03")}, {QStringLiteral("NOMTIP"), QStringLiteral("CARTAO")}});
    allow(QStringLiteral("WjxAuxiliarAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmcadauxiliares>(1010, [&](Tfrmcadauxiliares& f) {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Each page of this window has its own Novo, Confirmar and navigator, so the buttons used
        // here belong to the payment page and not to the form.
        AuxPageWidget* page = f.pgPagamentos;
        f.pages->setCurrentWidget(page);
        page->btnNovo->click();
        auto* description = page->findChild<QLineEdit*>(QStringLiteral("edtDescri"));
        auto* instalments = page->findChild<QLineEdit*>(QStringLiteral("edtParcelas"));
        auto* interval = page->findChild<QLineEdit*>(QStringLiteral("edtIntervalo"));
        ASSERT_EQ(QApplication::focusWidget(), description) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        QTest::keyClicks(description, QStringLiteral("cartao 3x"));
        // Returns the box as a QWidget*, the type enterWalk collects, so that the two lists can be
        // compared directly.
        const auto box = [page](const char* name) { return static_cast<QWidget*>(page->findChild<QLineEdit*>(QString::fromLatin1(name))); };
        // The description is where the walk starts and so is not in the list. Confirmar ends it,
        // because enterWalk stops at a button.
        EXPECT_EQ(enterWalk(), (QList<QWidget*>{f.cmbTipoPagamento, f.cmbConta, instalments, interval, box("edtTaxa"), box("edtComissao"),
                                                box("edtDesconto"), box("edtAcrescimo"), page->btnConfirmar}));
        ASSERT_EQ(QApplication::focusWidget(), page->btnConfirmar);
        struct Refusal {
            QLineEdit* box;
            QString text;
            QString typed;
        };
        // The order is that of the checks: with both boxes empty the instalments are refused
        // first, and once 3 is there the interval is refused, then gets 30.
        const Refusal refusals[] = {{instalments, TfrmcadauxiliaresRules::instalmentsText(), QStringLiteral("3")},
                                    {interval, TfrmcadauxiliaresRules::intervalText(), QStringLiteral("30")}};
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.box->objectName().toStdString());
            responder->clear();
            QTest::keyClick(page->btnConfirmar, Qt::Key_Return);
            EXPECT_EQ(responder->texts(), QStringList{r.text});
            EXPECT_EQ(QApplication::focusWidget(), r.box);
            QTest::keyClicks(r.box, r.typed);
            // Walking from the refused box returns the focus to Confirmar, which the next round
            // presses by Enter.
            const QList<QWidget*> rest = enterWalk();
            ASSERT_FALSE(rest.isEmpty());
            EXPECT_EQ(rest.last(), page->btnConfirmar);
        }
        responder->clear();
        QTest::keyClick(page->btnConfirmar, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(page->btnNovo->isEnabled());
    }));
    // Both numbers are looked up by the description in capitals, as it is stored.
    EXPECT_EQ(value(QStringLiteral("select QTDPRC from Operac where Descri = 'CARTAO 3X'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select NUMDIA from Operac where Descri = 'CARTAO 3X'")).toInt(), 30);
}

// Each record page of the auxiliary registers, after Novo: Enter from the
// box Novo focuses walks every box of the page (the ones shared with the
// window's other boxes of the record among them) and ends on its Confirmar,
// no other button on the way.
TEST_F(RegisterScreens, EnterWalksEveryBoxOfEachAuxiliaryPageToItsConfirmar)
{
    allow(QStringLiteral("WjxAuxiliarAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmcadauxiliares>(1010, [&](Tfrmcadauxiliares& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // These pages hold a record with a Novo and a Confirmar of their own. The cities and the
        // price tables are worked in grids and are tested elsewhere.
        for (AuxPageWidget* page : {f.pgDepartamentos, f.pgSecoes, f.pgTipos, f.pgPagamentos, f.pgCfop}) {
            const QString tab = f.pages->tabText(f.pages->indexOf(page)).remove(u'&');
            SCOPED_TRACE(tab.toStdString());
            f.pages->setCurrentWidget(page);
            page->btnNovo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(page->btnNovo, Qt::Key_Return);
            ASSERT_TRUE(page->btnConfirmar->isEnabled());
            QWidget* first = QApplication::focusWidget();
            ASSERT_TRUE(first && page->isAncestorOf(first)) << (first ? first->objectName().toStdString() : "none");
            // the page's boxes open to typing
            QList<QWidget*> boxes;
            for (QWidget* w : page->findChildren<QWidget*>()) {
                const bool box = (qobject_cast<QLineEdit*>(w) && !static_cast<QLineEdit*>(w)->isReadOnly()) || qobject_cast<QComboBox*>(w)
                                 || qobject_cast<QCheckBox*>(w);
                // Unlike the check over the main registers, one page is in front at a time here,
                // so visibility is tested together with the rest.
                if (box && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QComboBox*>(w->parentWidget()))
                    boxes << w;
            }
            const auto name = [](const QWidget* w) {
                // Some boxes have no object name. They are told apart by class and caption, as two
                // empty names would count as the same box and hide a miss.
                return !w ? QStringLiteral("(none)")
                       : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) + u'@' + coreui::boxCaption(w)
                                                   : w->objectName();
            };
            QStringList walked{name(first)};
            for (int i = 0; i < 60 && QApplication::focusWidget() && QApplication::focusWidget() != page->btnConfirmar; ++i) {
                QWidget* at = QApplication::focusWidget();
                // Check boxes are let through as data, while another button stops the walk with
                // the path that led to it.
                if (auto* b = qobject_cast<QAbstractButton*>(at); b && !qobject_cast<QCheckBox*>(b)) {
                    ADD_FAILURE() << "Enter reached \"" << b->text().toStdString() << "\" after " << walked.join(u' ').toStdString();
                    break;
                }
                // (the CFOP's "E/S" does not let an empty value go: its letter typed)
                if (at == f.edtTipo && f.edtTipo->text().isEmpty())
                    QTest::keyClicks(at, QStringLiteral("S"));
                QTest::keyClick(at, Qt::Key_Return);
                // Lets queued work, such as a focus put back after a box is checked, finish before
                // the focus is read.
                QCoreApplication::processEvents();
                walked << name(QApplication::focusWidget());
            }
            // Stops here if the walk ended elsewhere, since the list of missed boxes would then
            // only repeat the same failure.
            ASSERT_EQ(QApplication::focusWidget(), page->btnConfirmar) << walked.join(u' ').toStdString();
            QStringList missed;
            for (const QWidget* box : boxes)
                if (!walked.contains(name(box)))
                    missed << name(box);
            EXPECT_TRUE(missed.isEmpty()) << "not reached: " << missed.join(u' ').toStdString() << "; walked " << walked.join(u' ').toStdString();
            responder->yes();
            page->btnCancelar->click();
            // Browsing again is needed before the next page is brought up and its Novo pressed.
            EXPECT_TRUE(page->btnNovo->isEnabled());
        }
    }));
}

// The CFOP's "E/S" box: a letter other than S or E is dropped with the box's
// notice, and leaving it with anything else is refused there, the cursor
// back in it.
TEST_F(RegisterScreens, TheCfopInOutBoxTakesItsTwoLettersAndIsCheckedOnLeavingIt)
{
    allow(QStringLiteral("WjxAuxiliarAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmcadauxiliares>(1010, [&](Tfrmcadauxiliares& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.pages->setCurrentWidget(f.pgCfop);
        f.pgCfop->btnNovo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.pgCfop->btnNovo, Qt::Key_Return);
        // The code and the description are typed into whatever has the focus, so the assertion on
        // edtTipo below also proves the order of the first boxes.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("venda"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.edtTipo);
        responder->clear();
        QTest::keyClicks(f.edtTipo, QStringLiteral("X"));
        // The X must not stay in the box even for a moment, as it would then be one of the values
        // to be checked on leaving.
        EXPECT_EQ(f.edtTipo->text(), QString());
        EXPECT_EQ(responder->texts(), QStringList{QString()});
        // left empty, by Tab and by Enter
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
            responder->clear();
            QTest::keyClick(f.edtTipo, key);
            // The return of the cursor may be queued until the focus change is over, so the events
            // are run before looking.
            QCoreApplication::processEvents();
            EXPECT_EQ(responder->texts(), QStringList{TfrmcadauxiliaresRules::invalidInOutText()}) << key;
            EXPECT_EQ(QApplication::focusWidget(), f.edtTipo) << key;
        }
        responder->clear();
        // The small letter is accepted and turned into E, so a user need not hold Shift.
        QTest::keyClicks(f.edtTipo, QStringLiteral("e"));
        EXPECT_EQ(f.edtTipo->text(), QStringLiteral("E"));
        QTest::keyClick(f.edtTipo, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
        EXPECT_NE(QApplication::focusWidget(), f.edtTipo);
        f.pgCfop->btnConfirmar->click();
        EXPECT_TRUE(f.pgCfop->btnNovo->isEnabled());
    }));
    EXPECT_EQ(value(QStringLiteral("select TIPO from Natureza where CFOP = '1999'")).toString(), QStringLiteral("E"));
}

// The record navigator by its keys (Alt+Home, Alt+PgUp, Alt+PgDown,
// Alt+End; its hints are the window's own): two departments keyed on their page, then
// moved between from the keyboard.
TEST_F(RegisterScreens, TheRecordNavigatorMovesByItsKeys)
{
    formkeys::installConventions();   // as the programs start
    allow(QStringLiteral("WjxAuxiliarAcessar"));
    EXPECT_TRUE(fromMenu<Tfrmcadauxiliares>(1010, [&](Tfrmcadauxiliares& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        AuxPageWidget* page = f.pgDepartamentos;
        f.pages->setCurrentWidget(page);
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("edtNomseg"));
        // Two records are the least with which first, next, previous and last can be told from
        // standing still.
        for (const QString& department : {QStringLiteral("bebidas"), QStringLiteral("limpeza")}) {
            page->btnNovo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(page->btnNovo, Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), name);
            QTest::keyClicks(name, department);
            // The page has few boxes, so five presses are enough to reach Confirmar, and the limit
            // keeps a stuck walk from hanging the test.
            for (int i = 0; i < 5 && QApplication::focusWidget() != page->btnConfirmar; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), page->btnConfirmar);
            QTest::keyClick(page->btnConfirmar, Qt::Key_Return);
            ASSERT_TRUE(page->btnNovo->isEnabled()) << responder->texts().join(u'|').toStdString();
        }
        const struct {
            Qt::Key key;
            QPushButton* button;
            const char* code;
            // The second save leaves the page on 0002. The moves then go 0001, 0002, 0001, 0002,
            // so each key changes the record and a dead one is noticed.
            const char* name;
        } moves[] = {{Qt::Key_Home, page->btnPrimeiro, "0001", "BEBIDAS"},
                     {Qt::Key_PageDown, page->btnProximo, "0002", "LIMPEZA"},
                     {Qt::Key_PageUp, page->btnAnterior, "0001", "BEBIDAS"},
                     {Qt::Key_End, page->btnUltimo, "0002", "LIMPEZA"}};
        for (const auto& m : moves) {
            SCOPED_TRACE(m.code);
            QTest::keyClick(QApplication::focusWidget(), m.key, Qt::AltModifier);
            // (a button's key presses it as a click is seen: down, then up)
            QTest::qWait(300);
            EXPECT_EQ(page->lblCodigo->text(), QString::fromLatin1(m.code));
            EXPECT_EQ(name->text(), QString::fromLatin1(m.name));
        }
    }));
}

TEST_F(RegisterScreens, AuxiliaryRegistersWithPaymentKindsAndTerms)
{
    // With the terms and kinds removed and one kind put in, the new term is numbered 001 and the
    // new kind 04.
    sql(QStringLiteral("delete from Operac"));
    sql(QStringLiteral("delete from Tipcrd"));
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("03")}, {QStringLiteral("NOMTIP"), QStringLiteral("CARTAO")}});
    allow(QStringLiteral("WjxAuxiliarAcessar"));
    // Turns on the typing search in lists and grids, which the search for a city below depends on.
    listsearch::install();
    EXPECT_TRUE(fromMenu<Tfrmcadauxiliares>(1010, [&](Tfrmcadauxiliares& f) {
        EXPECT_EQ(f.pages->currentWidget(), f.pgSecoes);
        // the cities: "SAO PAULO" typed in the municipality column finds it
        {
            f.pages->setCurrentWidget(f.pgCidades);
            auto* cities = f.findChild<QTableWidget*>(QStringLiteral("gridCidades"));
            ASSERT_TRUE(cities);
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            cities->setFocus();
            // The search works in the current column, so the cell is put in the municipality
            // column before typing.
            cities->setCurrentCell(0, 3);
            // Typed without the tilde, it must still find names written SÃO PAULO.
            QTest::keyClicks(cities, QStringLiteral("SAO PAULO"));
            ASSERT_GE(cities->currentRow(), 0);
            // the first in the list's order (by state: SÃO PAULO DE OLIVENÇA, AM)
            EXPECT_TRUE(cities->item(cities->currentRow(), 3)->text().startsWith(QStringLiteral("SÃO PAULO")))
                << cities->item(cities->currentRow(), 3)->text().toStdString();
        }
        // a department and a section: the cursor in the name after Novo, no
        // save without the name, typed data not thrown away unasked
        const int departments = value(QStringLiteral("select count(*) from Segmento")).toInt();
        const int sections = value(QStringLiteral("select count(*) from Grupos")).toInt();
        for (AuxPageWidget* page : {f.pgDepartamentos, f.pgSecoes}) {
            const bool department = page == f.pgDepartamentos;
            SCOPED_TRACE(department ? "department" : "section");
            auto* name = page->findChild<QLineEdit*>(department ? QStringLiteral("edtNomseg") : QStringLiteral("edtDesgrp"));
            f.pages->setCurrentWidget(page);
            responder->clear();
            page->btnNovo->click();
            EXPECT_EQ(QApplication::focusWidget(), name);
            page->btnConfirmar->click();
            EXPECT_EQ(responder->texts(),
                      QStringList{AuxPage::requiredText(department ? QStringLiteral("DEPARTAMENTO") : QStringLiteral("SEÇÃO"))});
            // The refusal keeps the record in edit, so a name can still be typed.
            EXPECT_TRUE(page->btnConfirmar->isEnabled());
            type(name, QStringLiteral("rascunho"));
            responder->clear();
            // No is set as the answer so that a question, should one come, would keep the draft
            // and make the following checks fail.
            responder->no();
            // Cancelar discards what was typed at once
            page->btnCancelar->click();
            EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | ").toStdString();
            EXPECT_NE(name->text(), QStringLiteral("RASCUNHO"));
            EXPECT_FALSE(page->btnConfirmar->isEnabled());
            EXPECT_TRUE(page->btnNovo->isEnabled());
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from Segmento")).toInt(), departments);
        EXPECT_EQ(value(QStringLiteral("select count(*) from Grupos")).toInt(), sections);
        responder->clear();
        f.pages->setCurrentWidget(f.pgDepartamentos);
        f.pgDepartamentos->btnNovo->click();
        EXPECT_EQ(f.pgDepartamentos->lblCodigo->text(), QStringLiteral("0001"));
        type(f.pgDepartamentos->findChild<QLineEdit*>(QStringLiteral("edtNomseg")), QStringLiteral("bebidas"));
        // an amount that is none is refused as its box is left; one that is
        // shows as money
        auto* commission = f.pgDepartamentos->findChild<QLineEdit*>(QStringLiteral("edtVlrComissao"));
        formkeys::focusField(commission);
        // The second character is a capital letter O and not a zero, so the text looks like an
        // amount without being one.
        commission->setText(QStringLiteral("1O00,00"));
        responder->clear();
        QTest::keyClick(commission, Qt::Key_Return);
        ASSERT_EQ(responder->texts().size(), 1);
        // The message quotes the text as typed, and the cursor stays in the box so that it can be
        // corrected.
        EXPECT_TRUE(responder->texts().first().contains(QStringLiteral("1O00,00"))) << responder->texts().first().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), commission);
        commission->setText(QStringLiteral("1000"));
        f.pgDepartamentos->btnConfirmar->click();
        EXPECT_TRUE(f.pgDepartamentos->btnNovo->isEnabled());
        // The plain 1000 is shown again after the save with its thousands point and two decimals.
        EXPECT_EQ(commission->text(), QStringLiteral("1.000,00"));

        // a term of kind 03, then TEF ticked on the kind
        f.pages->setCurrentWidget(f.pgPagamentos);
        f.pgPagamentos->btnNovo->click();
        EXPECT_EQ(f.pgPagamentos->lblCodigo->text(), QStringLiteral("001"));
        type(f.pgPagamentos->findChild<QLineEdit*>(QStringLiteral("edtDescri")), QStringLiteral("cartao 3x"));
        pick(f.cmbTipoPagamento, QStringLiteral("03"));
        // Description and kind alone are not enough: the number of instalments is asked for before
        // the term is saved.
        f.pgPagamentos->btnConfirmar->click();
        EXPECT_EQ(responder->lastText(), TfrmcadauxiliaresRules::instalmentsText());
        type(f.pgPagamentos->findChild<QLineEdit*>(QStringLiteral("edtParcelas")), QStringLiteral("3"));
        type(f.pgPagamentos->findChild<QLineEdit*>(QStringLiteral("edtIntervalo")), QStringLiteral("30"));
        f.pgPagamentos->btnConfirmar->click();
        EXPECT_TRUE(f.pgPagamentos->btnNovo->isEnabled());

        f.pages->setCurrentWidget(f.pgTipos);
        f.pgTipos->btnEditar->click();
        // The tick is made on the kind, yet the check below reads TEF from the term. It is already
        // set there although the edit of the kind is then cancelled.
        f.kindFlags.value(QStringLiteral("Tef"))->click();
        responder->yes();
        f.pgTipos->btnCancelar->click();
        EXPECT_EQ(value(QStringLiteral("select TEF from Operac where Codope = '001'")).toInt(), 1);

        f.pgTipos->btnNovo->click();
        // The kinds have two-digit codes of their own: 03 is there, so the next is 04.
        EXPECT_EQ(f.pgTipos->lblCodigo->text(), QStringLiteral("04"));
        type(f.pgTipos->findChild<QLineEdit*>(QStringLiteral("edtNomtip")), QStringLiteral("pix"));
        f.kindFlags.value(QStringLiteral("TipDin"))->click();
        f.pgTipos->btnConfirmar->click();
        responder->yes();
        // The form still shows the new kind after its save, so PIX is deleted and CARTAO stays.
        f.pgTipos->btnExcluir->click();

        f.pages->setCurrentWidget(f.pgPagamentos);
        // Deletes the term saved earlier, which the page still shows. That is why Operac is
        // expected to be empty at the end.
        responder->yes();
        f.pgPagamentos->btnExcluir->click();

        // a price table keyed in its grid
        f.btnInserirTabela->click();
        // Setting the item's text stands for the end of an edit in the cell, and there is no
        // Confirmar here. The events are run so that the row is saved before it is read.
        f.gridTabelaPreco->item(0, 1)->setText(QStringLiteral("varejo"));
        QCoreApplication::processEvents();
        // The grid shows the number filled to four digits, while the table is asked for idTabela
        // 1.
        EXPECT_EQ(f.gridTabelaPreco->item(0, 0)->text(), QStringLiteral("0001"));
        EXPECT_EQ(f.gridTabelaPreco->item(0, 1)->text(), QStringLiteral("VAREJO"));
    }));
    EXPECT_EQ(value(QStringLiteral("select nomeTabela from tbTabelaPreco where idTabela = 1")).toString(), QStringLiteral("VAREJO"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Segmento")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Operac")).toInt(), 0);
    // The audit rows of the term and of the kind remain after both were deleted.
    EXPECT_EQ(auditRows(QStringLiteral("Ins./Edit. Pagamento: CARTAO 3X")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Ins./Edit. Tipo de Pagamento: PIX")), 1);
    EXPECT_EQ(auditRows(QStringLiteral("Ins./Edit. Departamento: BEBIDAS")), 1);
    refusedWithout(1010, QStringLiteral("WjxAuxiliarAcessar"));
}
