/*
 * Puts the report tests in a known state: a fixed clock, a session, registered layouts, a test
 * printer and an output that records into saidas. A test runs a screen, then reads saidas for what
 * came out and auditorias for the audit rows it left. TearDown undoes what SetUp installed through
 * free functions, since that state is outside the fixture.
 */
#pragma once

#include "platform/Relogio.h"
#include "reports/bank/forms/LayoutsBancarios.h"
#include "reports/frame/LinhasRelatorio.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QDateTime>

// The database, printer and recorded outputs every cheque and bank report test starts from: two own accounts,
// clients 10 and 20, suppliers 10 and 11.
namespace pellurix::relatorios::teste {

using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

using ImpressoraBancaria = ::pellurix::teste::ImpressoraHpLaser;

using SaidaBancariaGravada = ::pellurix::teste::SaidaRelatorioGravada;

class BaseBancarios : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // again here before the inserts run.
        if (HasFatalFailure())
            return;
        // Default dates in the screens count from this day: the ledger ends on 15/03/2025 and the
        // bank movement starts thirty days earlier, on 13/02/25.
        plataforma::fixarRelogio(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        registrarLayoutsBancarios();
        definirFonteImpressoras(std::make_unique<ImpressoraBancaria>());
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<SaidaBancariaGravada>(saidas));
        executarSql({
            "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('001', 2, 'BANCO DO BRASIL') matching (CODIGO)",
            "insert into CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO) values ('12345', 2, '001')",
            "insert into CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO) values ('2222', 3, '001')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF) values (10, 1, 'ANA', '111.111.111-11')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF) values (20, 1, 'BRUNO', '222.222.222-22')",
            "insert into FORNECE (CODIGO, NOME) values (10, 'ALFA PECAS')",
            "insert into FORNECE (CODIGO, NOME) values (11, 'BETA LTDA')",
        });
    }
    void TearDown() override
    {
        // The recorder was built on saidas, a member of this fixture, so it is taken out before
        // the fixture goes away.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    static int auditorias(const char* historico)
    {
        // Matches by prefix, so a test gives only the fixed start of the audit text. The text is
        // pasted between quotes and must not hold an apostrophe.
        return valorSql(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with '%1'")
                            .arg(t(historico)))
            .toInt();
    }
    // One column of a statement's rows, in order.
    static QStringList coluna(const ConsultaRelatorio& consulta, const char* nome)
    {
        const LinhasRelatorio l = Le_Linhas(consulta);
        QStringList valores;
        for (int i = 0; i < l.quantidade(); ++i)
            valores << l.texto(i, QString::fromLatin1(nome));
        return valores;
    }
    QStringList saidas;
};

} // namespace pellurix::relatorios::teste
