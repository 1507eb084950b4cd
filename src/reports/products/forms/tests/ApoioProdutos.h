#pragma once

#include "platform/Relogio.h"
#include "reports/products/forms/LayoutsProdutos.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QDateTime>

// The movements the product report tests start from, March 2026 (today 10/03/2026), branches 1 to 3 and 21:
// "Caneta Azul" (P1, a mixed-case name) bought twice on 05/03 (2 at 5,00 and 3 at 6,00) and sold the same day,
// adjusted in and out, transferred between the branches (some cancelled); "MARTELO" twice (P2 and P6, one name);
// a product without supplier (P3), a service (P4), a product without group (P5); purchases with cents that do not
// add up once rounded; NF sales settled, open, cancelled, of another status, without their NF row.
namespace pellurix::relatorios::teste {

using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::valorSql;

// Tests derive their fixture from this class and add rows of their own where the seed is not
// enough. Seeded keys run from 901 to 907 for purchases, 801 to 816 for sales and 701 to 705 for
// transfers, so extra rows need keys outside them, such as 908 or 831. Expected lists and totals
// count the seeded rows: one more NF of status Q at branch 1 in March, with its VEN_NF row, would
// change both the list 10, 11, 12 and the total 350,02.
class BaseProdutos : public BancoTeste {
protected:
    // Runs before each test. The order is the database, then the process-wide state, then the
    // rows, since the inserts need the database that the base class prepares.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion inside the base SetUp() only returns from that function, so it has to
        // be checked for here. Without this the inserts would run against a database that failed
        // to open and bury the first error under others.
        if (HasFatalFailure())
            return;
        // Fixes today, on which the default period depends: 30 days back from 10/03/2026 is
        // 08/02/2026. With that default the transfers of 09/03 fall inside the period and those of
        // 12/03 and 13/03 outside it. Moving this date moves every default the screens compute.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        // The branch ranges open on this code through filialLogada(), so a screen test starts with
        // 1 to 1 and sees nothing of branch 2 until it widens the range. The seed uses branch 1,
        // FUNCIONA 1 and price group 1 without inserting them; they must already be there.
        sessao().iCodigoFilial = 1;
        // Done here because the tests construct the screens directly, without going through
        // registrarTelasProdutos().
        registrarLayoutsProdutos();
        definirFonteImpressoras(std::make_unique<::pellurix::teste::ImpressoraHpLaser>());
        // The printers in use are shared by the whole process, so a choice made by an earlier test
        // is dropped.
        impressorasEmUso() = {};
        // The recorder writes into this fixture's saidas instead of printing, which ties it to the
        // life of the fixture; TearDown() has to remove it.
        definirSaidaRelatorioGrafico(std::make_unique<::pellurix::teste::SaidaRelatorioGravadaComVia>(saidas));
        // Registries come before the movements that name them and headers before their items; keep
        // that order when adding rows. For NF sales at branch 1 in March, 811, 812 and 813 are
        // listed; 804 lacks its VEN_NF row, 814 has status A and 816 belongs to branch 2. Half
        // cents tell the rounding rules apart: 100,005, 200,005 and 50 print as 100,01, 200,01 and
        // 50,00, which add up to 350,02, while the stored values add up to 350,01. The two
        // discounts of 0,005 likewise give 0,02 instead of 0,01.
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL DOIS', 'DOIS', 'S')",
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (3, 'FILIAL TRES', 'TRES', 'S')",
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (21, 'FILIAL VINTE E UM', 'VINTE', 'S')",
            "insert into GR_PROD (CODIGO, NOME) values (10, 'FERRAMENTAS')",
            "insert into GR_PROD (CODIGO, NOME) values (20, 'PAPELARIA')",
            "insert into SUBG_PR (CODIGO, NOME) values (10, 'GERAL')",
            "insert into FORNECE (CODIGO, NOME) values (10, 'ALFA')",
            "insert into FORNECE (CODIGO, NOME) values (11, 'BETA')",
            "insert into GR_PRECO (CODIGO, NOME) values (2, 'ATACADO')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) values (30, 'VENDEDOR TRINTA', 1, 'S')",
            "insert into CLIENTES (CODIGO_CLIENTE, NOME) values (101, 'ALFA CLIENTE')",
            "insert into CLIENTES (CODIGO_CLIENTE, NOME) values (102, 'BETA CLIENTE')",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
            "CODIGO_FORNECEDOR, DESATIVADO, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2, CODIGO_BARRA) values ('P1', "
            "'P1', 'Caneta Azul', 'P', 20, 10, 10, 'N', 12.5, 3, '7890000000011')",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
            "CODIGO_FORNECEDOR, DESATIVADO, ESTOQUE_ATUAL_FILIAL1) values ('P2', 'P2', 'MARTELO', 'P', 10, 10, 11, "
            "'N', 7)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, DESATIVADO, "
            "ESTOQUE_ATUAL_FILIAL1) values ('P3', 'P3', 'SEM FORNECEDOR', 'P', 10, 10, 'N', 1)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
            "CODIGO_FORNECEDOR, DESATIVADO) values ('P4', 'P4', 'SERVIÇO DE MONTAGEM', 'S', 10, 10, 10, 'N')",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_SUB_GRUPO, CODIGO_FORNECEDOR, "
            "DESATIVADO) values ('P5', 'P5', 'SEM GRUPO', 'P', 10, 10, 'N')",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_GRUPO, CODIGO_SUB_GRUPO, "
            "CODIGO_FORNECEDOR, DESATIVADO, ESTOQUE_ATUAL_FILIAL1) values ('P6', 'P6', 'MARTELO', 'P', 10, 10, 10, "
            "'N', 99)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (101, 'P1', 1, 2.5)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (102, 'P1', 2, 2.5)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (103, 'P2', 1, 30)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (104, 'P2', 2, 27.9)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (105, 'P3', 1, 5)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (106, 'P4', 1, 80)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (107, 'P5', 1, 9.99)",
            // Purchases: two of P1 on 05/03, two identical ones of P2, one without items, one at branch 2.
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "TIPO_PGTO, VR_TOTAL_PRODUTOS, DESPESAS_ACESSORIAS, VALOR_TOTAL_NF) values (901, '2026-03-05', 10, 1, "
            "'NF', '100', '1', 'V', 10.005, 0, 10.005)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "TIPO_PGTO, VR_TOTAL_PRODUTOS, DESPESAS_ACESSORIAS, VALOR_TOTAL_NF) values (902, '2026-03-05', 10, 1, "
            "'NF', '101', '1', 'P', 18.005, 0, 18.005)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "TIPO_PGTO, VR_TOTAL_PRODUTOS, DESPESAS_ACESSORIAS, VALOR_TOTAL_NF) values (903, '2026-03-10', 11, 1, "
            "'PED', '200', '1', 'V', 27.33, 1.5, 28.83)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "TIPO_PGTO, VR_TOTAL_PRODUTOS, DESPESAS_ACESSORIAS, VALOR_TOTAL_NF) values (905, '2026-03-10', 11, 1, "
            "'PED', '200', '1', 'V', 27.33, 1.5, 28.83)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) values (906, '2026-03-06', 10, 1, 'NF', '300', '1', 500, 500)",
            "insert into COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, TIPO_DOC, NUMERO_DOC, SERIE_DOC, "
            "VR_TOTAL_PRODUTOS, VALOR_TOTAL_NF) values (907, '2026-03-05', 10, 2, 'NF', '400', '1', 20, 20)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (901, 1, 'P1', "
            "2, 5)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (902, 1, 'P1', "
            "3, 6)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (903, 1, 'P2', "
            "1, "
            "27.333333)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (905, 1, 'P2', "
            "1, "
            "27.333333)",
            "insert into COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF) values (907, 1, 'P1', "
            "4, 5)",
            // Order sales of P1 (one with its NF, one without, one without number) and an NF sale of it.
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, VINCULO_DOC) values (801, 'PED', 'PED01-000123', 1, 1, '2026-03-05', 'Q', "
            "'S', 'N', 'NF01-555')",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO) values (802, 'PED', 'PED01-000124', 1, 30, '2026-03-06', 'Q', 'S', 'N')",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, DATA_EMISSAO, STATUS, VENDA, "
            "CANCELADO) values (803, 'PED', 1, 1, '2026-03-07', 'Q', 'S', 'N')",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO) values (804, 'NF', 1, 1, 101, '2026-03-08', 'Q', 'S', "
            "'N', 15, 50)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (801, "
            "1, 'P1', 1, 9)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (802, "
            "1, 'P1', 2, 19.999)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (803, "
            "1, 'P1', 1, 10)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL_COM_DESCONTO) values (804, "
            "1, 'P1', 5, 50)",
            // NF documents: settled, open, cancelled, another status, one without its NF row, one at branch 2.
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO, DESCONTO_VALOR) values (811, 'NF', 1, 1, 101, "
            "'2026-03-02', 'Q', 'S', 'N', 10, 100.005, 0.005)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO, DESCONTO_VALOR) values (812, 'NF', 1, 30, 102, "
            "'2026-03-03', 'F', 'S', 'N', 11, 200.005, 0.005)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO) values (813, 'NF', 1, 1, 101, '2026-03-04', 'Q', 'S', "
            "'S', 12, 50)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO) values (814, 'NF', 1, 1, 101, '2026-03-04', 'A', 'S', "
            "'N', 13, 60)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, CODIGO_VENDEDOR, CODIGO_CLIENTE, DATA_EMISSAO, "
            "STATUS, VENDA, CANCELADO, NR_NF, VR_TOTAL_LIQUIDO) values (816, 'NF', 2, 1, 101, '2026-03-04', 'Q', 'S', "
            "'N', 20, 70)",
            "insert into VEN_NF (CHAVE_TABELA, OPERACAO, VR_ICMS) values (811, 'S', 18)",
            "insert into VEN_NF (CHAVE_TABELA, OPERACAO, VR_ICMS) values (812, 'S', 36)",
            "insert into VEN_NF (CHAVE_TABELA, OPERACAO, VR_ICMS) values (813, 'S', 9)",
            "insert into VEN_NF (CHAVE_TABELA, OPERACAO, VR_ICMS) values (814, 'S', 1)",
            "insert into VEN_NF (CHAVE_TABELA, OPERACAO, VR_ICMS) values (816, 'S', 2)",
            // Adjustments of P1: in, out and of another type; one of P6.
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) "
            "values (1, 1, '2026-03-05', 'P1', 'E', 5, 1)",
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) "
            "values (2, 1, '2026-03-05', 'P1', 'S', 2, 1)",
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) "
            "values (3, 2, '2026-03-06', 'P1', 'X', 1, 1)",
            "insert into AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, CODIGO_PRODUTO, TIPO_AJUSTE, QTDE, FILIAL) "
            "values (4, 3, '2026-03-10', 'P6', 'E', 1, 1)",
            // Transfers of P1: out of 1, the same cancelled, into 1, between 2 and 3, into 1 cancelled.
            "insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR) values (701, '2026-03-09', 1, "
            "2, 1)",
            "insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR, STATUS) values (702, "
            "'2026-03-09', 1, 2, 1, 'C')",
            "insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR) values (703, '2026-03-12', 2, "
            "1, 30)",
            "insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR) values (704, '2026-03-12', 2, "
            "3, 30)",
            "insert into TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO, EXECUTADO_POR, STATUS) values (705, "
            "'2026-03-13', 3, 1, 30, 'C')",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (701, 1, 'P1', 4)",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (702, 1, 'P1', 1)",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (703, 1, 'P1', 3)",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (704, 1, 'P1', 6)",
            "insert into TRF_ITENS (CHAVE_TRANSF, ORDEM, CODIGO_PRODUTO, QTDE) values (705, 1, 'P1', 2)",
        });
    }
    // Also runs when SetUp() gave up early, so each step must cope with nothing having been
    // installed. The base class goes last, mirroring SetUp().
    void TearDown() override
    {
        // The fixture and its saidas are destroyed after this, so a recorder left installed would
        // write into a dead list.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }
    // Counts the audit entries of action C whose text begins with the given one, so a test can
    // give just the fixed start of an entry. The start must be long enough to single out one
    // report: "EMITIU RELATÓRIO DE" would count purchases and NF sales together. One output is
    // expected to add exactly one entry.
    static int auditorias(const char* historico)
    {
        // The text is bound as a parameter, so quotes in it need no escaping. It is decoded as
        // UTF-8 because the callers pass accented literals; read as Latin-1, the Ó of RELATÓRIO
        // would become two characters and match nothing.
        return valorSql(QStringLiteral("select count(*) from AUDITOR where ACAO = 'C' and HISTORICO starting with ?"),
            { QString::fromUtf8(historico) })
            .toInt();
    }
    // One text per report output, in order, with the printed values separated by bars. The test
    // framework builds a new fixture for each test, so it starts empty; an output stopped for lack
    // of rows adds nothing, which is how tests tell a refusal from a blank report.
    QStringList saidas;
};

} // namespace pellurix::relatorios::teste
