/*
 * Drives the sales turnover screen from its fields to its output and compares the result with
 * figures taken from the same small database. The fixture sets process-wide state such as the
 * clock, the printer source and the graphic report output, and resets these three afterwards.
 * Exported files are read back from disk, while printed and previewed reports arrive as texts in
 * saidas. Message boxes take queued answers, so a test queues them in the order the boxes appear,
 * before the call that raises them. Checks on file contents are skipped where the PDF or
 * spreadsheet reader is absent.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "reports/turnover/SaidaGiro.h"
#include "reports/turnover/forms/LayoutsGiro.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "reports/turnover/tests/GiroTeste.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/numeros/FormatoNumero.h"
#include "testsupport/CelulasXls.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace pellurix::teste {
namespace {

using relatorios::TF_DI_GiroDeVendas_Tela;
using Tela = TF_DI_GiroDeVendas_Tela;

// Two orders in two branches (one sells the screw below its cost, two units), an NFS-e; the paint sold
// once below its cost.
const std::vector<GiroDoc> kTelaDocs {
    { 1, "PED", 1, 101, 5, "2023-03-10", "Q", "2023-03-10", "N", "S", "01", "100", "10", "0" },
    { 2, "PED", 2, 102, 12, "2023-05-05", "F", nullptr, "N", "S", "02", "16", "5", "0" },
    { 3, "NFS", 1, 103, 5, "2023-10-01", "Q", "2023-10-01", "N", "N", "01", "300", "0", "0" },
};
// Document 3 has no items, so the product totals stop at 60 + 40 + 16 = 116. P1 adds up to 4 units
// and 76,00 over two orders.
const std::vector<GiroItem> kTelaItens {
    { 1, "P1", "2", "60", "60", "10" },
    { 1, "P2", "1", "40", "40", "50" },
    { 2, "P1", "2", "16", "16", "10" },
};
// The amounts repeat the document totals (100, 16, 300), so reports by plan and by document can be
// checked against the same figures.
const std::vector<GiroPlano> kTelaPlanos { { 1, 1, "100" }, { 2, 4, "16" }, { 3, 1, "300" } };

// Turns each run of blanks and line breaks into one space. Text taken from a PDF is padded by its
// layout, so the expected phrase goes through here too wherever it may hold such runs.
QString semEspacosRepetidos(QString texto)
{
    static const QRegularExpression espacos(QStringLiteral("\\s+"));
    return texto.replace(espacos, QStringLiteral(" "));
}

class TelaGiro : public GiroBase {
protected:
    void SetUp() override
    {
        GiroBase::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // inserts below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // The screen is expected to open with the initial date 11/12/2023, thirty days before this
        // one, so the clock cannot be left running.
        plataforma::fixarRelogio(QDateTime(QDate(2024, 1, 10), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        relatorios::registrarLayoutsGiro();
        definirFonteImpressoras(std::make_unique<ImpressoraHpLaser>());
        impressorasEmUso() = {};
        // The recorder writes into saidas, a member of the fixture, which is why TearDown removes
        // it before the fixture dies.
        definirSaidaRelatorioGrafico(std::make_unique<SaidaRelatorioGravadaComVia>(saidas));
        identificacaoRelatorios().sRodapeDesenvolvedor = t("RODAPE DE TESTE");
        gravarDocumentos(kTelaDocs, kTelaItens, kTelaPlanos);
        // Key 3 ties this row to the third document. Its value of 300 less the 15 in
        // RET_VL_TOT_TRIB_T1C28 gives the net 285.
        executarSql({ "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, NR_RPS_T1C3, DATA_HORA_NF_T1C4, "
                      "NR_NF_T1C5, SERV_VALOR_T1C9, SERV_DESCRICAO_T1C10, SERV_DESC_COND_T1C18, SERV_DESC_INCOND_T1C19, "
                      "RET_VL_TOT_TRIB_T1C28, SERV_VALOR_LIQ_T1C29, TOMAD_RAZAO_T1C32, STATUS_T1C44, FILIAL_T1C45) "
                      "VALUES (3, '2023-10-01', 1, '2023-10-02 10:00:00', 501, 300, 'LIMPEZA DE PISO', 0, 0, 15, 285, "
                      "'EVA', 'A', 1)" });
    }
    void TearDown() override
    {
        // These settings outlive a single test, so whatever SetUp installed is taken out before
        // the base fixture closes.
        identificacaoRelatorios().sRodapeDesenvolvedor.clear();
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        plataforma::fixarRelogio({});
        GiroBase::TearDown();
    }
    // The year 2023 in both branches.
    static void doAno(Tela& tela)
    {
        // The NFS-e has its own pair of dates, so both pairs are filled. The final branch has to
        // reach 2, or order 2 would drop out of the expected totals.
        tela.C_DataIni->setText(t("01/01/2023"));
        tela.C_DataFim->setText(t("31/12/2023"));
        tela.edNFSeDtIni->setText(t("01/01/2023"));
        tela.edNFSeDtFim->setText(t("31/12/2023"));
        tela.faixas[Tela::Filial].final->setText(t("2"));
    }
    QString matriz(const QString& nome) const
    {
        // The folder is written with a backslash and caminhoLocal turns the whole into a path that
        // QFile can open here.
        return plataforma::caminhoLocal(sessao().sPastaSistema + t("Matriz\\") + nome);
    }
    // One text per report printed or previewed, in order of output; its first word tells the
    // destination. Exports to a file add nothing here.
    QStringList saidas;
};

// Pairs a report kind, in the text form the screen receives, with the data column to be summed for
// it.
struct CasoGiro {
    const char* tipo;
    const char* coluna; // the column whose total the report prints
};

// For each kind, a second DadosGiroDeVendas is loaded with the filter the screen itself builds.
// Its column sum must then appear, formatted, in the text of the exported PDF, so a total lost
// between data and layout shows up here.
TEST_F(TelaGiro, CadaTipoExportaTituloPeriodoFiltrosRodapeETotalIguaisAosDados)
{
    const CasoGiro casos[] = { { "PRODUTO", "TOTAL_VENDA" }, { "DOCUMENTO", "VR_TOTAL_LIQUIDO" },
        { "VENDEDOR", "VALORLIQUIDO" }, { "DETALHADA", "VALORTOTAL" }, { "PLANO", "VALOR_VENDA" },
        { "FORNECEDOR", "VALOR" }, { "GRUPO", "VALOR" }, { "GRUPOCLI", "VALOR" }, { "SUB-GRUPO", "VALOR" },
        { "ESPELHO", "VALOR_TOTAL" }, { "VEN_BX_CUSTO", "VALOR_DIFERENCA" }, { "NFSE", "VALOR_NF" },
        { "CLI_RANK", "VR_TOTAL_LIQUIDO" } };
    for (const CasoGiro& c : casos) {
        SCOPED_TRACE(c.tipo);
        Tela tela(t(c.tipo), t("Giro"));
        QList<email::PedidoEmailRelatorio> emails;
        // Replaces the sending of mail and keeps the request, so that the file, title and period
        // it carries can be compared with the export.
        tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
        doAno(tela);
        const TipoGiro tipo = tipoGiroDoTexto(t(c.tipo));
        const bool abaixoDoCusto = tipo == TipoGiro::VenBxCusto;

        // What the data says, summed here; the screw sold two at a time leaves the below-cost report.
        DadosGiroDeVendas dados(tela.filtro(t("VISUALIZAR")), tipo);
        ASSERT_TRUE(dados.AtualizaGiroVenda());
        Decimal esperado;
        for (int i = 0; i < dados.tabela().linhas(); ++i)
            if (!abaixoDoCusto || dados.tabela().decimal(i, t("QUANTIDADE")) <= Decimal(1))
                esperado += dados.tabela().decimal(i, t(c.coluna));

        // Boxes and answers of the previous kind must not leak into this one. The below-cost
        // report first warns about the item it leaves out, so its OK is queued ahead of the No to
        // opening the file.
        mensagens().limpar();
        if (abaixoDoCusto)
            mensagens().responder(RespOK);
        mensagens().responder(RespNao); // the file is not opened
        tela.ExportarGiro(t("PDFFile"));
        const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(tipo);
        const QString pdf = matriz(QLatin1String(s->arquivo) + t(".PDF"));
        ASSERT_TRUE(QFile::exists(pdf));
        ASSERT_EQ(emails.size(), 1);
        EXPECT_EQ(emails[0].tela->arquivo, pdf);
        EXPECT_EQ(emails[0].tela->titulo, QString::fromUtf8(s->titulo));
        EXPECT_EQ(emails[0].tela->dataIni, t("01/01/2023"));
        if (abaixoDoCusto) {
            EXPECT_TRUE(mensagens().exibiu(t("não sera listado pois foi vendido mais de uma quantidade")));
        }

        const QString texto = semEspacosRepetidos(textoDoPdf(pdf));
        // Only the text checks are skipped; the file and the mail request have been verified by
        // now.
        if (texto.isEmpty())
            continue; // no pdftotext here
        EXPECT_TRUE(texto.contains(semEspacosRepetidos(QString::fromUtf8(s->titulo)))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(formatarComMascara(esperado, t(",##0.00")))) << texto.toStdString();
        // A null label means that this layout has no such line, so nothing is looked for; the
        // period below follows the same rule.
        if (s->rotuloRodape) {
            EXPECT_TRUE(texto.contains(t("RODAPE DE TESTE")));
        }
        // The client ranking starts in descending order, and its period line ends with that
        // choice.
        if (s->rotuloPeriodo) {
            EXPECT_TRUE(texto.contains(t("Período de emissão : 01/01/2023 á 31/12/2023 - Andamento: Todas vendas")
                + (tipo == TipoGiro::CliRank ? t("Valor Decrescente") : QString())));
        }
        for (const auto& [letra, rotulo] : Rotulos_Filtro_Giro(tipo)) {
            // Comparing the first 30 characters keeps the check independent of how the end of a
            // long filter text comes out on the page.
            const QString linha = semEspacosRepetidos(dados.Texto_Filtro(letra, s->largura)).trimmed();
            EXPECT_TRUE(texto.contains(linha.left(30))) << rotulo.toStdString() << ": " << linha.toStdString();
        }
        if (abaixoDoCusto) {
            EXPECT_FALSE(texto.contains(t("PARAFUSO")));
        }
    }
}

TEST_F(TelaGiro, ProdutoMostraCustoEMargemSoComODireitoENaoVendidosEPlanilhaComOsMesmosValores)
{
    {
        Tela tela(t("PRODUTO"));
        tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
        doAno(tela);
        tela.CB_SubRelatProdNaoVend->setChecked(true);
        tela.C_MostrarCusto->setCurrentIndex(1);
        // One answer for each of the two exports below, PDF first and spreadsheet second.
        mensagens().responder({ RespNao, RespNao });
        tela.ExportarGiro(t("PDFFile"));
        const QString texto = semEspacosRepetidos(textoDoPdf(matriz(t("GiroDeVendas_ResumidaPorProduto.PDF"))));
        if (!texto.isEmpty()) {
            // Sale 116,00 against a cost of 4 x 10,00 + 1 x 50,00: (116 - 90) x 100 / 90.
            EXPECT_TRUE(texto.contains(t("116,00"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(t("Custo médio")));
            // The profit is 26,00, and 26 x 100 / 90 = 28.888..., which is printed with two
            // decimals.
            EXPECT_TRUE(texto.contains(t("Margem: 28,89%")));
            EXPECT_TRUE(texto.contains(t("Produtos não vendidos no período")));
            EXPECT_TRUE(texto.contains(t("PREGO")));
        }
        tela.ExportarGiro(t("ExcelFile"));
        const QString xls = matriz(t("GiroDeVendas_ResumidaPorProduto.xls"));
        ASSERT_TRUE(QFile::exists(xls));
        if (xlrdDisponivel()) {
            const QString celulas = celulasXls(xls);
            // Both screw sales form one row: 2 + 2 units and 60,00 + 16,00.
            EXPECT_TRUE(celulas.contains(t("PARAFUSO|4|76,00"))) << celulas.toStdString();
            EXPECT_TRUE(celulas.contains(t("116,00")));
        }
    }
    // A user without the right: the box, and the report without the guarded columns.
    executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, STATUS_USUARIO) VALUES (30, 'SEM CUSTO', 1, 'N')" });
    // The first screen went out of scope with its block, so the next one is built entirely under
    // the restricted user.
    sessao().iCodigoUsuario = 30;
    Tela tela(t("PRODUTO"));
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    doAno(tela);
    // The restriction box comes before the question about opening the file, hence OK and then No.
    mensagens().responder({ RespOK, RespNao });
    tela.ExportarGiro(t("PDFFile"));
    EXPECT_TRUE(mensagens().exibiu(t("Acesso a visualização de colunas restrito !")));
    // This export reuses the file name of the first one, whose text had the cost and the margin;
    // finding neither shows that the file was written anew.
    const QString texto = textoDoPdf(matriz(t("GiroDeVendas_ResumidaPorProduto.PDF")));
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(t("116,00")));
        EXPECT_FALSE(texto.contains(t("Custo")));
        EXPECT_FALSE(texto.contains(t("Margem")));
        EXPECT_FALSE(texto.contains(t("Estoque")));
    }
    // A cost of zero yields 0,00 instead of a division by zero.
    EXPECT_EQ(Margem_Sobre_Custo(d("10"), Decimal()), t("0,00"));
}

TEST_F(TelaGiro, TelaSePreparaPeloTipoEConfereAsEscolhas)
{
    // A blank kind (the stock transfer's button) is the product report.
    Tela produto(t("  "));
    EXPECT_EQ(produto.TipoRelatorio(), t("PRODUTO"));
    QStringList modelos;
    for (int i = 0; i < produto.CB_NomeRelatorio->count(); ++i)
        modelos << produto.CB_NomeRelatorio->itemText(i);
    EXPECT_EQ(modelos, (QStringList { t("Giro_de_venda_produtos"), t("Giro_de_venda_produtos_grupo") }));
    // isHidden reports a widget hidden on purpose even while its window has not been shown;
    // isVisible would be false for the whole screen at this point.
    EXPECT_FALSE(produto.GB_VisualizarColunas->isHidden());
    EXPECT_FALSE(produto.cbNFSe->isChecked());
    EXPECT_FALSE(produto.cbNFSe->isEnabled());
    EXPECT_EQ(produto.C_DataIni->text(), t("11/12/2023"));
    EXPECT_EQ(produto.faixas[Tela::Produto].nomeInicial->text(), t("Todos"));
    // Grouping and template follow each other.
    produto.RgGroup->escolhe(1);
    EXPECT_EQ(produto.CB_NomeRelatorio->currentText(), t("Giro_de_venda_produtos_grupo"));
    produto.RgGroup->escolhe(0);
    EXPECT_EQ(produto.CB_NomeRelatorio->currentText(), produto.ModeloPadrao());

    Tela grupo(t("GRUPO"));
    EXPECT_TRUE(grupo.CB_NomeRelatorio->findText(t("Giro_de_venda_grupo_cli")) >= 0);
    EXPECT_FALSE(grupo.RgOrder->isEnabled());

    Tela vendedor(t("VENDEDOR"));
    EXPECT_TRUE(vendedor.cbNFSe->isChecked());
    // Field and label are switched separately: here the product field is off while its label stays
    // on, whereas PLANO below turns off the supplier's label itself.
    EXPECT_FALSE(vendedor.faixas[Tela::Produto].inicial->isEnabled());
    EXPECT_TRUE(vendedor.faixas[Tela::Produto].rotuloInicial->isEnabled());

    Tela plano(t("PLANO"));
    EXPECT_FALSE(plano.CB_Status->isHidden());
    EXPECT_FALSE(plano.faixas[Tela::Fornecedor].rotuloInicial->isEnabled());
    EXPECT_FALSE(plano.faixas[Tela::PlanoPgto].inicial->isEnabled());

    Tela ranking(t("CLI_RANK"));
    // The ranking opens with index 1, descending. Choosing another order moves it to 0, and the
    // filter has to carry the new value.
    EXPECT_EQ(ranking.rgTipoOrdem->indice(), 1);
    ranking.RgOrder->escolhe(1);
    EXPECT_EQ(ranking.rgTipoOrdem->indice(), 0);
    EXPECT_EQ(ranking.filtro(t("VISUALIZAR")).TipoOrdem, 0);

    Tela nfse(t("NFSE"));
    EXPECT_TRUE(nfse.gbTipoDoc->isHidden());
    EXPECT_FALSE(nfse.gbNFSe->isHidden());
    EXPECT_EQ(nfse.edNFSeDtIni->text(), nfse.C_DataIni->text());
    EXPECT_TRUE(nfse.cbValidadas->isChecked() && nfse.cbPendentes->isChecked());

    // "1,2" in the initial branch: the final branch off, no name, the list in the record.
    Tela lista(t("DOCUMENTO"));
    lista.faixas[Tela::Filial].inicial->setText(t("1,2"));
    // setText does not emit editingFinished, so the signal is raised by hand to run what leaving
    // the field would run.
    emit lista.faixas[Tela::Filial].inicial->editingFinished();
    EXPECT_FALSE(lista.faixas[Tela::Filial].final->isEnabled());
    EXPECT_TRUE(lista.faixas[Tela::Filial].nomeInicial->text().isEmpty());
    EXPECT_EQ(lista.filtro(t("VISUALIZAR")).FilialIni, t("1,2"));
    // Going back to a single code frees the final field on the text change alone, with no
    // editingFinished.
    lista.faixas[Tela::Filial].inicial->setText(t("1"));
    EXPECT_TRUE(lista.faixas[Tela::Filial].final->isEnabled());

    // Each check: its box, and no report.
    struct Conferencia {
        // Points to a screen declared outside the table, which the lambda also captures by
        // reference, so the screens must outlive the loop.
        Tela* tela;
        std::function<void()> desmarca;
        const char* mensagem;
    };
    // Two screens of the same kind, because the document types cleared in one would raise their
    // own box before the status check in the other.
    Tela ordem(t("DOCUMENTO"));
    Tela status(t("DOCUMENTO"));
    const Conferencia conferencias[] = {
        { &ordem,
            [&] {
                for (QCheckBox* c : ordem.gbTipoDoc->findChildren<QCheckBox*>())
                    c->setChecked(false);
            },
            "Informe ao menos um Tipo de Documento para emissão do relatório." },
        { &status,
            [&] {
                status.cbQuitadas->setChecked(false);
                status.cbFechadas->setChecked(false);
            },
            "Informe ao menos um Status de Quitação para emissão do relatório." },
        { &nfse,
            [&] {
                nfse.cbValidadas->setChecked(false);
                nfse.cbPendentes->setChecked(false);
            },
            "Informe ao menos um Status NFS-e para emissão do relatório." },
    };
    // Taken before the refused reports: an unchanged count afterwards shows that a refusal leaves
    // no audit row.
    const int auditoria = valorSql(t("SELECT COUNT(*) FROM AUDITOR")).toInt();
    for (const Conferencia& c : conferencias) {
        c.desmarca();
        mensagens().limpar();
        mensagens().responder(RespOK);
        c.tela->Visualizar();
        EXPECT_TRUE(mensagens().exibiu(t(c.mensagem))) << c.mensagem;
    }
    EXPECT_TRUE(saidas.isEmpty());
    EXPECT_EQ(valorSql(t("SELECT COUNT(*) FROM AUDITOR")).toInt(), auditoria);
}

// Exporting and printing share one screen, so this guards against the export's file settings
// staying behind and diverting the next report.
TEST_F(TelaGiro, ImprimirDepoisDeExportarVaiParaAImpressora)
{
    Tela tela(t("PLANO"));
    tela.enviarEmail = [](const email::PedidoEmailRelatorio&) {};
    doAno(tela);
    mensagens().responder(RespNao);
    tela.ExportarGiro(t("PDFFile"));
    EXPECT_FALSE(tela.filtro(t("VISUALIZAR")).GerarExcel);
    EXPECT_TRUE(tela.filtro(t("VISUALIZAR")).Dispositivo.isEmpty());
    tela.Imprimir();
    ASSERT_EQ(saidas.size(), 1);
    EXPECT_TRUE(saidas[0].startsWith(t("IMPRESSORA "))) << saidas[0].toStdString();
    // Cash 100,00 and the card 16,00.
    EXPECT_TRUE(saidas[0].contains(t("116,00")));
    // The preview must add a second entry marked as screen output, showing that the printer choice
    // does not stick either.
    tela.Visualizar();
    ASSERT_EQ(saidas.size(), 2);
    EXPECT_TRUE(saidas[1].startsWith(t("TELA ")));
}

} // namespace
} // namespace pellurix::teste
