/*
 * Gives each test a fixed clock, known rows and replacements for printers and report outputs.
 * SetUp() installs recorders that write into the fixture's own lists, so a test runs a screen and
 * then inspects saidas or textos. The recorders are removed in TearDown(), while those lists still
 * exist. The helpers turn recorded pages, audit rows and query results into values that are easy
 * to compare, and send keys to a screen.
 */
#pragma once

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/finance/forms/LayoutsFinanceiros.h"
#include "reports/frame/forms/ModeloListagem.h"
#include "reports/frame/forms/TelaRelatorio.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardPaths>

// The database, printers and recorded outputs the financial report tests start from: receivables of four
// clients (one coded 123456, one without a group, one document without a client), an order per salesperson,
// payables over two banks, vouchers and card batches. Today is 10/03/2026.
namespace pellurix::relatorios::teste {

using ::pellurix::teste::d;
using ::pellurix::teste::t;
using ::pellurix::teste::textoDoPdf;
using ::pellurix::teste::valorSql;

using ImpressorasFinanceiras = ::pellurix::teste::ImpressoraHpLaser;

using SaidaFinanceiraGravada = ::pellurix::teste::SaidaRelatorioGravadaComVia;

// The text reports the screens send to their preview (or printer), kept whole.
class SaidaTextoFinanceiraGravada : public SaidaRelatorioTexto {
public:
    // Keeps a reference, not a copy, so the list must outlive this object.
    explicit SaidaTextoFinanceiraGravada(QList<RelatorioTexto>& textos)
        : m_textos(textos)
    {
    }
    // Stores a copy of the report and returns true, so the calling code carries on as after a
    // successful preview.
    bool visualizar(RelatorioTexto& relatorio) override
    {
        m_textos << relatorio;
        return true;
    }
    // Printing is recorded exactly like a preview; the list alone does not tell the two apart.
    bool imprimir(RelatorioTexto& relatorio) override { return visualizar(relatorio); }

private:
    QList<RelatorioTexto>& m_textos;
};

// A text page as the printer lays it out: each piece over the line at its column, lines without print empty.
inline QStringList linhasTextoFinanceiro(const RelatorioTexto& r, int pagina)
{
    // Starts with one empty text per line of the page, so the result has the full page height even
    // when little is printed.
    QStringList linhas(r.configuracao().linhasPorPagina);
    // Pages, lines and columns count from 1 while the lists count from 0, hence the subtractions.
    // A page or line outside the report is not handled.
    for (const PecaTexto& p : r.paginas().at(pagina - 1)) {
        QString& l = linhas[p.linha - 1];
        // Pads the line just far enough for the piece. A text of 3 characters at column 5 needs 4
        // + 3 = 7 characters, and then replaces those from index 4 on. Where pieces overlap, the
        // later one wins.
        if (l.size() < p.coluna - 1 + p.texto.size())
            l = l.leftJustified(p.coluna - 1 + int(p.texto.size()), QLatin1Char(' '));
        l.replace(p.coluna - 1, p.texto.size(), p.texto);
    }
    // Only lines made entirely of blanks are emptied; the others keep their spaces, so columns can
    // still be checked.
    for (QString& l : linhas)
        l = l.trimmed().isEmpty() ? QString() : l;
    return linhas;
}

class BaseFinanceiros : public BancoTeste {
protected:
    // The base goes first because the inserts need its database. A fatal failure there only leaves
    // that function, so it has to be tested before going on.
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Fixed before any screen is built, because the screens compute their default dates from
        // this clock.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // The closing slash is needed: arquivoMatriz() appends the folder name directly.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        // A test that builds a screen directly does not go through registrarTelasFinanceiras, so
        // the layouts are registered here.
        registrarLayoutsFinanceiros();
        definirFonteImpressoras(std::make_unique<ImpressorasFinanceiras>());
        // Clears the printers in use, so that a choice made by an earlier test does not carry
        // over.
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<SaidaFinanceiraGravada>(saidas));
        definirSaidaRelatorioTexto(std::make_unique<SaidaTextoFinanceiraGravada>(textos));
        // D1, D3, D4 and D6 are open and add up to 100.10 + 50.00 + 1234.56 + 5.00 = 1389.66; D2
        // and D5 are settled and add up to 210.26. D5 was received 0.02 short, and is the only one
        // of branch 2. D4 is the only one due after the fixed date. D1 and D5 reach salesperson 30
        // through order 500, D2 reaches salesperson 1 through 501, and the rest have no order.
        // Client 102 has a blank NOME and only a trade name. New rows change these sums.
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL DOIS', 'LOJA DOIS', 'S')",
            "insert into GR_CLI (CODIGO, NOME) values (10, 'GRUPO DEZ')",
            "insert into GR_CLI (CODIGO, NOME) values (20, 'GRUPO VINTE')",
            "insert into CLIENTES (CODIGO_CLIENTE, CODIGO_GRUPO, NOME, NOME_FANTASIA) values (101, 10, "
            "'ALFA COMERCIO', 'ALFA')",
            "insert into CLIENTES (CODIGO_CLIENTE, CODIGO_GRUPO, NOME, NOME_FANTASIA) values (102, 20, '', 'BETA')",
            "insert into CLIENTES (CODIGO_CLIENTE, NOME, NOME_FANTASIA) values (103, 'GAMA LTDA', 'GAMA')",
            "insert into CLIENTES (CODIGO_CLIENTE, CODIGO_GRUPO, NOME, NOME_FANTASIA) values (123456, 10, "
            "'DELTA SA', 'DELTA')",
            "update FUNCIONA set VENDEDOR = 'S' where CODIGO = 1",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) values (30, 'VENDEDOR TRINTA', 1, 'S')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) values (31, 'CAIXA TRINTA E UM DE TAL', 1, 'N')",
            "insert into VEN_BASIC (CHAVE_TABELA, CODIGO_VENDEDOR, REF_ORCAM_NR) values (500, 30, 'ORC-500')",
            "insert into VEN_BASIC (CHAVE_TABELA, CODIGO_VENDEDOR, REF_ORCAM_NR) values (501, 1, 'ORC-501')",
            "update or insert into BANCOS (CODIGO, NOME) values ('001', 'BANCO UM') matching (CODIGO)",
            "insert into BANCOS (CODIGO, NOME) values ('002', 'BANCO DOIS')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, CHAVE_TABELA_VENDA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, SITUACAO, NOSSO_NUMERO) values ('D1', 1, 101, 1, 500, '2026-02-01', "
            "'2026-03-01', 100.10, 'A', '')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, CHAVE_TABELA_VENDA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, NOSSO_NUMERO) values ('D2', 2, 102, "
            "1, 501, '2026-02-01', '2026-03-01', 200.25, 'Q', '2026-03-05', 200.25, 'NN2')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
            "SITUACAO) values ('D3', 3, 103, 1, '2026-02-05', '2026-03-05', 50.00, 'A')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, "
            "SITUACAO, FATURADO, CODIGO_PORTADOR) values ('D4', 4, 123456, 1, '2026-02-20', '2026-03-20', 1234.56, "
            "'A', 'S', '001')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, CHAVE_TABELA_VENDA, DATA_EMISSAO, "
            "DATA_VENCIMENTO, VALOR, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO) values ('D5', 5, 101, 2, 500, "
            "'2026-01-10', '2026-02-10', 10.01, 'Q', '2026-03-02', 9.99)",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, FILIAL, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D6', 6, 1, '2026-02-02', '2026-03-02', 5.00, 'A')",
        });
    }
    // The recorders refer to saidas and textos, so they are taken out before the fixture and its
    // lists are destroyed.
    void TearDown() override
    {
        definirSaidaRelatorioGrafico(nullptr);
        definirSaidaRelatorioTexto(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }
    QString arquivoMatriz(const QString& nome) const
    {
        return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz\\") + nome);
    }
    // True when the pdftotext program is not on the search path, so that tests reading PDF text
    // can tell whether it is available.
    static bool semPdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
    // Counts the audit rows of action C whose text begins with historico. The match is by prefix
    // and case-sensitive, so a short prefix may count several reports. The argument is read as
    // UTF-8 because of the accents.
    static int auditorias(const char* historico)
    {
        return valorSql(QStringLiteral("select count(*) from AUDITOR where ACAO = 'C' and HISTORICO starting with ?"),
            { QString::fromUtf8(historico) })
            .toInt();
    }
    // The ORDEM (or other key column) of each row, in order.
    static QStringList chaves(const ConsultaRelatorio& consulta, const char* coluna)
    {
        // Runs the query directly, without a screen; duplicates are kept, so the list has one
        // entry per row.
        const LinhasRelatorio l = Le_Linhas(consulta);
        QStringList c;
        for (int i = 0; i < l.quantidade(); ++i)
            c << l.texto(i, QString::fromLatin1(coluna));
        return c;
    }
    // Sends the key to the focused field, as typing would, or to the screen when no field has the
    // focus. A key the field ignores is passed up to its parents by Qt, which is how it reaches
    // the screen. Delivery is immediate, so the effects can be checked right after the call.
    static void teclaFinanceira(QWidget* tela, int codigo)
    {
        QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier);
        QCoreApplication::sendEvent(tela->focusWidget() ? tela->focusWidget() : tela, &evento);
    }
    QStringList saidas;
    QList<RelatorioTexto> textos;
};

} // namespace pellurix::relatorios::teste
