/*
 * Runs the NFS-e screen against a test database and two written notes: 201, authorised, and 202,
 * cancelled. The fixture fixes the clock, the session, the printer source and the report output,
 * and the tests then follow the three paths of the screen: listing, printing and exporting to PDF.
 * The expected totals all come from those two notes.
 */
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"
#include "reports/fiscal/tests/NfseXmlTeste.h"
#include "shared/core/Sessao.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/Literais.h"
#include "testsupport/TextoPdf.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace pellurix::teste {
namespace {

using relatorios::TF_DI_VendasPorNFemitidasNFSe;

class TelaNotasServico : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2023, 6, 30), QTime(9, 0)));
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        sessao().iCodigoUsuario = 1;
        sessao().iCodigoFilial = 1;
        // The screen lists its layout by name when it is built, so the layout is registered before
        // a test creates one.
        relatorios::registrarLayoutNotasServicoEmitidas();
        definirFonteImpressoras(std::make_unique<ImpressoraHpLaser>());
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<SaidaRelatorioGravadaComVia>(saidasNfse));
        // Employee 7 is tied to note 201 through VEN_NFS_T1, which gives the seller shown for that
        // note. Client 502 exists but has no note, for the client filter that finds nothing.
        executarSql({ "INSERT INTO FUNCIONA (CODIGO, NOME) VALUES (7, 'TECNICO SETE')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF) VALUES (502, 1, 'F', 'SEM NOTA', "
            "'111.444.777-35')",
            "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, NR_NF_T1C5, SERIE_T1C6, PREST_CPF_CNPJ_T1C7, "
            "SERV_TEC_T1C54) VALUES (1, 201, 1, '11.222.333/0001-81', 7)" });
        // Together the notes give 100.10 + 50.05 = 150.15 in total and 5.00 + 2.50 = 7.50 of
        // ISSQN. The cancelled one, 202, accounts for 50.05.
        gravarNfse({ "201", "2023-06-10", kCnpjFilial1, "100.10", "5.00" });
        gravarNfse({ "202", "2023-06-11", kCnpjFilial1, "50.05", "2.50", "2", "0", "2023-06-12T08:00:00" });
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp failed fatally, so these resets also run after
        // the early return there. The report output is replaced while saidasNfse, which was handed
        // to it, still exists.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }
    // Sets a period that covers both notes, dated 10 and 11 June.
    static void junhoNfse(TF_DI_VendasPorNFemitidasNFSe& tela)
    {
        tela.C_DataIni->setText(t("01/06/2023"));
        tela.C_DataFim->setText(t("30/06/2023"));
    }
    QStringList saidasNfse;
};

TEST_F(TelaNotasServico, VisualizaComCoresLinhaAtualLogEFiltroDeCliente)
{
    TF_DI_VendasPorNFemitidasNFSe tela;
    // The clock stands at 30/06/2023 and the start date opens 30 days earlier, on 31/05/2023.
    EXPECT_EQ(tela.C_DataIni->text(), t("31/05/2023"));
    EXPECT_EQ(tela.C_FilialIni->text(), t("1"));
    EXPECT_EQ(tela.CB_NomeRelatorio->currentText(), t("Giro_de_venda_nfse_emitidas"));

    junhoNfse(tela);
    tela.VisualizarNotas();
    ASSERT_EQ(tela.DBGrid1->rowCount(), 2);
    EXPECT_EQ(tela.DBGrid1->item(0, 1)->text(), t("201"));
    EXPECT_EQ(tela.DBGrid1->item(0, 11)->text(), t("100,10"));
    EXPECT_EQ(tela.DBGrid1->item(0, 0)->foreground().color(), QColor(0, 196, 0));
    EXPECT_EQ(tela.DBGrid1->item(1, 3)->foreground().color(), QColor(Qt::red));
    // No row is clicked: listing selects the first one, so these fields already describe note 201.
    EXPECT_EQ(tela.edVendedor->text(), t("7 - TECNICO SETE"));
    EXPECT_EQ(tela.edDataRPS->text(), t("10/06/2023"));
    EXPECT_EQ(tela.edDtComp->text(), t("01/06/2023"));
    const QString log = tela.Memo2->toPlainText();
    EXPECT_TRUE(log.contains(t("Total Geral de ISSQN         : 7,50"))) << log.toStdString();
    // The general total of 150,15 includes the cancelled 50,05; it is not reduced by it.
    EXPECT_TRUE(log.contains(t("Total Geral Notas Canceladas : 50,05")));
    EXPECT_TRUE(log.contains(t("Total Geral de NFS-e's       : 150,15")));

    // Both notes belong to this client, so the filter keeps the two rows.
    tela.C_ClienteFin->setText(t("12345678909"));
    tela.VisualizarNotas();
    EXPECT_EQ(tela.DBGrid1->rowCount(), 2);
    tela.C_ClienteFin->setText(t("11144477735"));
    // Answering no after the filter finds nothing leaves the list and the log empty; answering
    // yes, further down, lists both notes again although the field still holds the same client.
    mensagens().responder(RespNao);
    tela.VisualizarNotas();
    EXPECT_TRUE(mensagens().exibiu(t("Não foi encontrado registros com esse cliente!")));
    EXPECT_EQ(tela.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(tela.Memo2->toPlainText().isEmpty());
    mensagens().responder(RespSim);
    tela.VisualizarNotas();
    EXPECT_EQ(tela.DBGrid1->rowCount(), 2);
}

// The printed pages themselves, to see the headings and the colours as laid out.
class SaidaNfsePaginas : public SaidaRelatorioGrafico {
public:
    // Keeps a reference to the caller's list, because the object itself is handed over to
    // definirSaidaRelatorioGrafico and the test can then read the pages from its own variable.
    // That list must outlive any output made through this object.
    explicit SaidaNfsePaginas(QList<PaginaRelatorio>& paginas)
        : m_paginas(paginas)
    {
    }
    void visualizar(const RelatorioBandas& r) override { m_paginas = Paginas_Relatorio(r); }
    bool imprimir(const RelatorioBandas& r) override
    {
        m_paginas = Paginas_Relatorio(r);
        return true;
    }

private:
    QList<PaginaRelatorio>& m_paginas;
};

TEST_F(TelaNotasServico, ImpressoComTitulosEmDuasLinhasEStatusColorido)
{
    QList<PaginaRelatorio> paginas;
    definirSaidaRelatorioGrafico(std::make_unique<SaidaNfsePaginas>(paginas));
    TF_DI_VendasPorNFemitidasNFSe tela;
    junhoNfse(tela);
    // Printing takes the notes already read, so without this call there would be nothing to print.
    tela.VisualizarNotas();
    tela.Imprimir();
    ASSERT_EQ(paginas.size(), 1);
    QStringList titulos;
    QHash<QString, QColor> status;
    qreal alturaTitulo = 0;
    for (const ElementoBanda& e : paginas[0].elementos) {
        if (e.tipo != ElementoBanda::Tipo::Texto)
            continue;
        // Headings are recognised by their line break; "Cliente" is the one heading of a single
        // line and is matched by name.
        if (e.texto.contains(QLatin1Char('\n')) || e.texto == QLatin1String("Cliente")) {
            titulos << e.texto;
            alturaTitulo = qMax(alturaTitulo, e.area.height());
        }
        // The hash keeps one entry per distinct text, so the size of 2 checked below means one
        // authorised text and one cancelled text, however often each is printed.
        if (e.texto == t("AUTOR...") || e.texto.startsWith(t("CANCEL")))
            status.insert(e.texto, e.cor);
    }
    EXPECT_EQ(titulos,
        QStringList({ t("Num.\nRPS"), t("Num.\nNF"), t("Dt.\nEmissão"), t("Dt.\nRPS"), t("Dt.\nCompet."),
            t("Cod.\nVend."), t("Cliente"), t("Vr.\nServiços"), t("%\nAliq."), t("Vr.\nISSQN"), t("Vr.\nDescon."),
            t("Vr.\nRetenç."), t("ISSQN\nRetido") }));
    EXPECT_GE(alturaTitulo, 7.5); // room for the two lines
    ASSERT_EQ(status.size(), 2);
    EXPECT_EQ(status.value(t("AUTOR...")), QColor(0, 196, 0));
    // The cancelled text is matched only by its beginning, so its colour is checked by going
    // through the keys other than "AUTOR...".
    for (auto it = status.cbegin(); it != status.cend(); ++it) {
        if (it.key() != t("AUTOR...")) {
            EXPECT_EQ(it.value(), QColor(Qt::red)) << it.key().toStdString();
        }
    }
}

TEST_F(TelaNotasServico, ExportaPdfEmEnviadosComTotaisEEntregaAoEmail)
{
    TF_DI_VendasPorNFemitidasNFSe tela;
    QList<email::PedidoEmailRelatorio> emails;
    tela.enviarEmail = [&](const email::PedidoEmailRelatorio& p) { emails << p; };
    junhoNfse(tela);
    // Supplies a no for each of two questions.
    mensagens().responder({ RespNao, RespNao });
    // No listing comes first: an export reads the files itself.
    tela.Exportar(FormatoExportacao::PDF);
    const QString pdf = plataforma::caminhoLocal(sessao().sPastaSistema + t("Enviados\\NFeEmitidas.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(emails.size(), 1);
    ASSERT_TRUE(emails[0].tela.has_value());
    EXPECT_EQ(emails[0].tela->arquivo, pdf);
    const QString texto = textoDoPdf(pdf);
    // The file and the e-mail request are checked before this point, so a machine without
    // pdftotext skips only the checks on the text.
    if (texto.isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    EXPECT_TRUE(texto.contains(t("NFS-e Emitidas"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(t("CLIENTE 202")));
    EXPECT_TRUE(texto.contains(t("150,15")));
    EXPECT_TRUE(texto.contains(t("7,50")));
}

} // namespace
} // namespace pellurix::teste
