/*
 * Drives the transfer, adjustment and report screens against the fixture's database. An action is
 * checked by what the screen then shows, by the messages it gave and by the stock, rows or files
 * it left. Previews and prints go to a recording output, and exported PDFs are read back as text.
 * Answers to messages are queued before the action and used in order, so a question added to or
 * dropped from a screen shifts the answers after it.
 */
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "stock/AjusteEstoque.h"
#include "stock/forms/TF_AjusEst.h"
#include "stock/forms/TF_AjusEstQuick.h"
#include "stock/forms/TF_DI_PosicaoDeAjustes.h"
#include "stock/forms/TF_DI_PosicaoDeEstoque.h"
#include "stock/forms/TF_DI_Transf_Estoq.h"
#include "stock/forms/TF_TransferenciaDeProdutos.h"
#include "stock/tests/ApoioEstoque.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace pellurix::estoque::teste {
namespace {

// What the screens sent to the screen or the printer.
class SaidaGraficaGravada : public SaidaRelatorioGrafico {
public:
    // Keeps a reference to the caller's list, not a copy, so the list must outlive this object.
    explicit SaidaGraficaGravada(QStringList& titulos)
        : m_titulos(titulos)
    {
    }
    void visualizar(const RelatorioBandas& relatorio) override { m_titulos << relatorio.titulo; }
    // Records the title just as the preview does, so the list does not tell the two apart; true
    // reports the printing as done.
    bool imprimir(const RelatorioBandas& relatorio) override
    {
        m_titulos << relatorio.titulo;
        return true;
    }

private:
    QStringList& m_titulos;
};

// Gives an empty string when pdftotext does not start, takes over 30 seconds or ends with an
// error, so the checks on the text fail instead of passing by chance.
QString textoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Replaces the graphic output for the length of each test; saidas belongs to the fixture and
// collects the titles that were output.
class TelasEstoque : public BaseEstoque {
protected:
    void SetUp() override
    {
        BaseEstoque::SetUp();
        // The base SetUp may have stopped on a fatal assertion, which does not by itself end this
        // function.
        if (HasFatalFailure())
            return;
        // The trailing slash is needed because folder names are appended to this path as they are.
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        definirSaidaRelatorioGrafico(std::make_unique<SaidaGraficaGravada>(saidas));
    }
    void TearDown() override
    {
        // Takes the recorder out while the list it refers to still exists; left in place, it would
        // point to a destroyed fixture.
        definirSaidaRelatorioGrafico(nullptr);
        BaseEstoque::TearDown();
    }
    QStringList saidas;
};

// A transfer entered, saved, printed, loaded and cancelled through the screen.
TEST_F(TelasEstoque, TransferenciaPelaTela)
{
    TF_TransferenciaDeProdutos tela;
    EXPECT_FALSE(tela.BtnGravar->isEnabled());
    tela.BtnNovoClick();
    EXPECT_EQ(tela.operacao(), QStringLiteral("INCLUINDO"));
    // Typed with a leading zero on purpose: after the save the field is expected to read "1".
    tela.C_Origem->setText(QStringLiteral("01"));
    tela.C_Destino->setText(QStringLiteral("2"));
    tela.C_SolicitadoPor->setText(QStringLiteral("7"));
    tela.C_Numero->setText(QStringLiteral("123"));
    tela.C_CodigoProd->setText(QStringLiteral("P1"));
    tela.C_Qtde->setText(QStringLiteral("10"));
    tela.BtnGravaItemClick();
    ASSERT_EQ(tela.itens().size(), 1);
    // The stock of 100 at the origin less the 10 being transferred; nothing is saved yet, so this
    // is a forecast.
    EXPECT_EQ(tela.C_Itens->item(0, 5)->text(), QStringLiteral("90")); // origin after
    // The entry field is emptied once the item is in the list, ready for the next product.
    EXPECT_TRUE(tela.C_CodigoProd->text().isEmpty());

    // Closing with unsaved data is refused.
    mensagens().responder(RespOK);
    EXPECT_FALSE(tela.close());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Existem dados não gravados")));

    mensagens().responder({ RespSim, RespSim }); // save, then print the receipt
    tela.BtnGravarClick();
    EXPECT_EQ(tela.C_Ordem->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.C_Origem->text(), QStringLiteral("1"));
    // The save moves the 10 units: the origin falls from 100 to 90 and the destination rises to
    // 10.
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("90"));
    EXPECT_EQ(estoque("P1", 2), QStringLiteral("10"));
    // Comparing the whole list also proves that the receipt came out exactly once.
    EXPECT_EQ(saidas, QStringList { QStringLiteral("Transferência 1") });
    // The save also leaves a text copy of the transfer, with the number 1 padded to seven digits
    // in the file name.
    EXPECT_TRUE(QFile::exists(plataforma::caminhoLocal(
        sessao().sPastaSistema + QStringLiteral("LogPellu\\EspelhoLog_Transf\\TRF_0000001A.txt"))));
    EXPECT_TRUE(tela.BtnExcluir->isEnabled());
    EXPECT_TRUE(tela.BtnNovo->isEnabled());

    // Loaded again and cancelled: the screen is cleared, the stock given back.
    tela.escolherTransferencia = [] { return std::optional<qint64>(1); };
    // The chooser is replaced by one that gives transfer 1, and it serves again after the
    // cancellation below.
    tela.BtnConsultarClick();
    EXPECT_EQ(tela.LStatus->text(), QStringLiteral("ATIVO"));
    EXPECT_EQ(tela.itens().size(), 1);
    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    // The 10 units return to the origin: 90 + 10 = 100.
    EXPECT_EQ(estoque("P1", 1), QStringLiteral("100"));
    EXPECT_TRUE(tela.C_Ordem->text().isEmpty());
    // A cancelled transfer can still be loaded, so the record is kept. Only the start of the
    // status is compared, as the rest varies with the moment of cancelling.
    tela.BtnConsultarClick();
    EXPECT_TRUE(tela.LStatus->text().startsWith(QStringLiteral("CANCELADA EM: ")));
    EXPECT_FALSE(tela.BtnEditar->isEnabled());
    EXPECT_FALSE(tela.BtnExcluir->isEnabled());
}

// Goes through the refusals in the order the screen finds them: equal branches, then no items,
// then the operator's own "Não". The same entry stays open throughout, and each step corrects what
// the previous one lacked.
TEST_F(TelasEstoque, TransferenciaRecusasDaTela)
{
    TF_TransferenciaDeProdutos tela;
    tela.BtnNovoClick();
    tela.C_Origem->setText(QStringLiteral("1"));
    tela.C_Destino->setText(QStringLiteral("1"));
    mensagens().responder(RespOK);
    tela.BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Filial origem não pode ser igual filial destino.")));
    tela.C_Destino->setText(QStringLiteral("2"));
    // Unlike the equal branches, which needed one answer, the missing items are reported only
    // after a question answered "Sim".
    mensagens().responder({ RespSim, RespOK });
    tela.BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Os ítens da transferência ainda não foram lançados.")));
    // Answered "Não": nothing written, the entry kept.
    tela.C_SolicitadoPor->setText(QStringLiteral("7"));
    tela.C_CodigoProd->setText(QStringLiteral("P2"));
    tela.C_Qtde->setText(QStringLiteral("2"));
    tela.BtnGravaItemClick();
    mensagens().responder(RespNao);
    tela.BtnGravarClick();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TRF_BASIC")), QStringLiteral("0"));
    EXPECT_EQ(tela.itens().size(), 1);
    EXPECT_EQ(tela.operacao(), QStringLiteral("INCLUINDO"));
}

// An outgoing adjustment ("S") from entry to reversal, with the stock of P2 checked after each of
// the two steps.
TEST_F(TelasEstoque, AjustePelaJanela)
{
    TF_AjusEst tela(QStringLiteral("S"), QStringLiteral("SAÍDA de Ajuste no Estoque de Produtos"));
    mensagens().responder(RespOK);
    tela.BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nenhum produto foi informado.")));
    tela.BtnNovoClick();
    // Closing is blocked while an entry is open.
    EXPECT_FALSE(tela.BtnFechar->isEnabled());
    // Giving a code to row 0 looks the product up and fills the line with its name.
    tela.Informa_Codigo(0, QStringLiteral("P2"));
    ASSERT_EQ(tela.linhas().size(), 1);
    EXPECT_EQ(tela.linhas()[0].nome, QStringLiteral("PORCA"));
    // Writing into the grid's cell has to reach the line behind it, which the next check reads as
    // the number 3.
    tela.Grade->item(0, 3)->setText(QStringLiteral("3"));
    EXPECT_EQ(tela.linhas()[0].qtde, D("3"));
    mensagens().responder({ RespSim, RespOK });
    tela.BtnGravarClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Ajuste de Estoque [Saída] Nr 1 foi gravado com sucesso")));
    // The stock of 5 less the 3 taken out.
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("2"));
    EXPECT_TRUE(tela.BtnNovo->isEnabled());

    // Deleted from the look-up's choice: reversed.
    tela.escolherAjuste = [] {
        // With 0 and empty dates the filter still returns the adjustment saved above; an empty
        // list gives nothing, as a cancelled choice would.
        const auto lista = Filtra_Ajustes(QStringLiteral("S"), 0, QDate(), QDate());
        return lista.isEmpty() ? std::nullopt : std::optional<qint64>(lista.first().ordem);
    };
    mensagens().responder(RespSim);
    tela.BtnExcluirClick();
    // The confirmation shows the number 1 padded to six digits.
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Número.: 000001?")));
    // Deleting gives the 3 units back: 2 + 3 = 5.
    EXPECT_EQ(estoque("P2", 1), QStringLiteral("5"));
}

// Runs the same quantity of 5 twice on a stock of 3, first as a withdrawal and then as an entry,
// so only the type decides between refusal and save.
TEST_F(TelasEstoque, AjusteRapidoRecusaEstoqueNegativo)
{
    executarSql({ "insert into NCM (COD_NCM, DESCRICAO) values ('73181500', 'PARAFUSOS')",
        "update PRODUTOS set CODIGO_MERCOSUL = '73181500', ESTOQUE_ATUAL_FILIAL1 = 3 where CODIGO = 'P2'" });
    TF_AjusEstQuick tela(QStringLiteral("P2"));
    EXPECT_EQ(tela.C_EstoqueAnterior->text(), QStringLiteral("3"));
    tela.C_Tipo->setCurrentIndex(1);
    tela.C_Quantidade->setText(QStringLiteral("5"));
    tela.RecalculaEstoque();
    // 3 - 5 = -2: the preview shows the negative stock, and the refusal comes only when the
    // operator confirms with OK.
    EXPECT_EQ(tela.C_EstoqueAtualizado->text(), QStringLiteral("-2"));
    mensagens().responder({ RespSim, RespOK });
    tela.BtnOkClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Estoque não pode ficar negativo.")));
    // An empty return tells the opener that nothing was saved.
    EXPECT_TRUE(tela.retorno().isEmpty());
    tela.C_Tipo->setCurrentIndex(0);
    mensagens().responder(RespSim);
    tela.BtnOkClick();
    EXPECT_EQ(tela.retorno(), QStringLiteral("OK"));
    ASSERT_TRUE(tela.resultado());
    // With the type back at index 0 the quantity is added: 3 + 5 = 8.
    EXPECT_EQ(tela.resultado()->estoque, D("8"));
}

// The stock position exported as PDF reads back with its products and totals; the e-mail window gets the file.
TEST_F(TelasEstoque, PosicaoDeEstoqueEmPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    executarSql({ "insert into GR_PROD (CODIGO, NOME) values (91, 'FERRAGENS')",
        "update PRODUTOS set CODIGO_GRUPO = 91 where CODIGO in ('P1', 'P2')" });
    TF_DI_PosicaoDeEstoque tela;
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    tela.rgSelecao->setCurrentIndex(1); // Grupo
    tela.C_Inicial->setText(QStringLiteral("91"));
    tela.C_Final->setText(QStringLiteral("91"));
    mensagens().responder(RespNao); // do not open the file
    tela.Exportar(FormatoExportacao::PDF);
    ASSERT_FALSE(tela.arquivoExportado().isEmpty());
    EXPECT_TRUE(tela.arquivoExportado().endsWith(QStringLiteral("Posição Estoque Atual.pdf")));
    const QString texto = textoDoPdf(tela.arquivoExportado());
    EXPECT_TRUE(texto.contains(QStringLiteral("Posição de estoque atual de produtos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Selecionado por : Código do grupo")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PARAFUSO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Grupo : FERRAGENS")));
    // 250,00 for P1 plus 5,00 for P2, the only two products in group 91.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total geral: 255,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Nr de itens listados: 2")));
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].arquivo, tela.arquivoExportado());
    EXPECT_EQ(valor(QStringLiteral(
                  "select count(*) from AUDITOR where HISTORICO starting with 'EMITIU RELATÓRIO DE POSIÇÃO'")),
        QStringLiteral("1"));

    // A range whose end is no group is refused before anything is selected.
    tela.C_Final->setText(QStringLiteral("999"));
    mensagens().responder(RespOK);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Grupo do produto deve ser informado.")));
    // Empty again although the first export had set it, since a refused export does not keep the
    // earlier path.
    EXPECT_TRUE(tela.arquivoExportado().isEmpty());
}

// Stores one transfer and two adjustments through the core functions, then reads both reports
// back. The transfer carries a fixed date so that the March range typed below finds it.
TEST_F(TelasEstoque, TransferenciasEAjustesEmPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    Transferencia t;
    t.cab.origem = 1;
    t.cab.destino = 3;
    t.cab.data = QDate(2026, 3, 10);
    t.cab.solicitadoPor = 7;
    t.itens.append(itemDe<ItemTransferencia>("P1", "2"));
    Grava_Transferencia(t, ModoGravacao::Inclusao);
    Grava_Ajuste({ LinhaAjuste { QStringLiteral("P1"), {}, {}, D("3"), D("1.25"), {} },
                     LinhaAjuste { QStringLiteral("P2"), {}, {}, D("1"), D("1"), {} } },
        QStringLiteral("S"));
    Grava_Ajuste({ LinhaAjuste { QStringLiteral("P1"), {}, {}, D("2"), D("2.50"), {} } }, QStringLiteral("S"));

    TF_DI_Transf_Estoq transferencias;
    transferencias.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    // Already filled before anything is typed, so the screen opens with a destination branch of
    // its own.
    EXPECT_EQ(transferencias.C_NomeDestino->text(), QStringLiteral("LOJA TRES"));
    // Without a start date the report is refused with a single message and no question about
    // opening a file.
    mensagens().responder(RespOK);
    transferencias.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Preencha corretamente a data inicial")));
    transferencias.C_DataInicial->setText(QStringLiteral("01/03/2026"));
    transferencias.C_DataFinal->setText(QStringLiteral("31/03/2026"));
    mensagens().responder(RespNao);
    transferencias.Exportar(FormatoExportacao::PDF);
    const QString textoTransf = textoDoPdf(transferencias.arquivoExportado());
    EXPECT_TRUE(textoTransf.contains(QStringLiteral("Filial Origem: 1-MATRIZ"))) << textoTransf.toStdString();
    EXPECT_TRUE(textoTransf.contains(QStringLiteral("PARAFUSO")));
    EXPECT_TRUE(textoTransf.contains(QStringLiteral("Transferido em: 10/03/2026")));

    TF_DI_PosicaoDeAjustes ajustes;
    ajustes.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    mensagens().responder(RespNao);
    ajustes.Exportar(FormatoExportacao::PDF);
    const QString textoAjustes = textoDoPdf(ajustes.arquivoExportado());
    // The sum for P1 over both adjustments: 3 x 1,25 + 2 x 2,50 = 3,75 + 5,00. The 1,00 of P2 is
    // not part of it.
    EXPECT_TRUE(textoAjustes.contains(QStringLiteral("8,75"))) << textoAjustes.toStdString();
    // No dates were entered, so this is the screen's own period, the 30 days up to 10/03/2026.
    EXPECT_TRUE(textoAjustes.contains(QStringLiteral("Periodo : 08/02/2026 á 10/03/2026")));
    // The spreadsheet of the same report.
    mensagens().responder(RespNao);
    ajustes.Exportar(FormatoExportacao::XLS);
    EXPECT_TRUE(ajustes.arquivoExportado().endsWith(QStringLiteral("RelPosicaoAjustesEstoque.xls")));
    EXPECT_TRUE(QFile::exists(ajustes.arquivoExportado()));
}

} // namespace
} // namespace pellurix::estoque::teste
