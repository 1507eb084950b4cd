#include "nfe/entry/forms/DialogosBasesNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/entry/forms/TelasEntradaNF.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "testsupport/AmbienteTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>

namespace pellurix {
namespace {

class TelaEntradaNF : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ConfigGrava(QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"));
    }
    void TearDown() override
    {
        if (m_tela) {
            m_tela->nota().itens.clear();
            m_tela->close();
        }
        QApplication::processEvents();
        BancoTeste::TearDown();
    }
    TF_NF010_Dados_Entra* abrir()
    {
        m_tela = new TF_NF010_Dados_Entra();
        m_tela->show();
        QApplication::processEvents();
        return m_tela;
    }
    // The screen on its items page of an in-state NF of the normal regime, with product P9 (CST 000, CFOP
    // 5.102, NCM 96081000) typed in the item's code.
    TF_NF010_Dados_Entra* abrirComCanetaNoItem()
    {
        ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"), QStringLiteral("N"));
        executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_MERCOSUL, CST_PARA_DENTRO, "
                      "CFOP_PADRAO_PARA_DENTRO) VALUES ('P9', 'CANETA', 'UN', 2, '96081000', '000', 5.102)" });
        TF_NF010_Dados_Entra* tela = abrir();
        nfe::NotaEntrada& nota = tela->nota();
        nota.cab.estado = QStringLiteral("DF");
        nota.cab.crt = QStringLiteral("3");
        nfe::Muda_Pagina(nota, nfe::PaginaItens);
        tela->atualizarTela();
        auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("C_Codigo_Item"));
        codigo->setText(QStringLiteral("P9"));
        emit codigo->editingFinished();
        return tela;
    }
    QPointer<TF_NF010_Dados_Entra> m_tela;
};

// A new installation, as the installer leaves it: the form opens whole, with the NF's number, and the
// header offers the sale nature.
class PrimeiraNFe : public BancoTeste { };

TEST_F(PrimeiraNFe, AbreComSerieENaturezaDaInstalacao)
{
    QPointer<TF_NF010_Dados_Entra> tela = new TF_NF010_Dados_Entra();
    tela->show();
    QApplication::processEvents();
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
    EXPECT_EQ(tela->nota().cab.numeroNF, QStringLiteral("1"));
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->atualizarTela();
    bool venda = false;
    for (const QString& natureza : tela->nota().cab.naturezas)
        venda = venda || natureza.startsWith(QStringLiteral("003"));
    EXPECT_TRUE(venda) << tela->nota().cab.naturezas.join(QLatin1Char('|')).toStdString();
    tela->close();
    QApplication::processEvents();
}

TEST_F(TelaEntradaNF, SemUFDoEmitenteNenhumaTelaFica)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QString(), QStringLiteral("N"));
    mensagens().responder(RespOK);
    abrir();
    QTest::qWait(50);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("UF EMITENTE")));
    EXPECT_TRUE(m_tela.isNull() || !m_tela->isVisible());
}

TEST_F(TelaEntradaNF, AbreNoPassoUmEOsCliquesNasAbasNaoMudamAPagina)
{
    TF_NF010_Dados_Entra* tela = abrir();
    EXPECT_EQ(tela->paginas()->currentIndex(), 0);
    EXPECT_EQ(tela->nota().cab.modoEdicao, QStringLiteral("INCLUINDO"));
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->atualizarTela();
    QTabBar* abas = tela->paginas()->tabBar();
    for (int pagina : { 6, 7 }) {
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(pagina).center());
        EXPECT_EQ(tela->paginas()->currentIndex(), 5) << pagina;
    }
    EXPECT_FALSE(tela->paginas()->isTabVisible(0));
    EXPECT_TRUE(tela->paginas()->isTabVisible(6));
}

TEST_F(TelaEntradaNF, FecharComItensENaoMantemATela)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::ItemNF item;
    item.CODIGO = QStringLiteral("000000002.75");
    tela->nota().itens << item;
    mensagens().responder(RespNao);
    tela->close();
    QApplication::processEvents();
    ASSERT_FALSE(m_tela.isNull());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->nota().itens.size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("FECHAR TELA DE NF")));
}

TEST_F(TelaEntradaNF, AoFecharVoltaParaQuemAbriu)
{
    QStringList retornos;
    TF_NF010_Dados_Entra::definirRetornoAoFechar([&](const QString& origem) { retornos << origem; });
    TF_NF010_Dados_Entra* tela = abrir();
    tela->definirOrigemChamada(QStringLiteral("TelaConsultaVendaFromCaixa"));
    tela->close();
    QApplication::processEvents();
    TF_NF010_Dados_Entra::definirRetornoAoFechar({});
    EXPECT_EQ(retornos, QStringList { QStringLiteral("TelaConsultaVendaFromCaixa") });
}

TEST_F(TelaEntradaNF, LeitorDeCodigoDeBarrasPoeOCodigoDoProdutoNaGrade)
{
    executarSql(
        { "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_BARRA) VALUES ('P1', 'ARROZ', 'UN', 5, "
          "'7891000100103')" });
    QStringList leituras { QStringLiteral("7891000100103") };
    definirDialogoLeitor([&](bool, int, int) -> std::optional<LeituraDoLeitor> {
        if (leituras.isEmpty())
            return std::nullopt;
        return LeituraDoLeitor { QStringLiteral("3"), leituras.takeFirst() };
    });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaItens);
    tela->atualizarTela();
    tela->findChild<QPushButton*>(QStringLiteral("BtnCodigoBarras"))->click();
    definirDialogoLeitor({});
    auto* grade = tela->findChild<QTableWidget*>(QStringLiteral("C_Itens"));
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(grade->item(0, 6)->text(), QStringLiteral("15,00"));
}

TEST_F(TelaEntradaNF, ProsseguirValidaODestinatarioEAbreOsItens)
{
    executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF) VALUES (40, 'COMERCIAL ALFA', "
                  "'11.222.333/0001-81')" });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->atualizarTela();
    auto* prosseguir = tela->findChild<QPushButton*>(QStringLiteral("ProsseguirParaItens"));
    // The recipient check refuses the anonymous consumer without a document.
    mensagens().responder(RespOK);
    prosseguir->click();
    EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8("CPF/CNPJ Não Informado")));
    EXPECT_EQ(tela->paginas()->currentIndex(), 5);
    // A complete recipient reaches the items page.
    nfe::CabecalhoNF& c = tela->nota().cab;
    c.codigoCliente = QStringLiteral("40");
    c.nomeCliente = QStringLiteral("COMERCIAL ALFA");
    c.cnpjCpf = QStringLiteral("11222333000181");
    c.endereco = QStringLiteral("RUA A");
    c.bairro = QStringLiteral("CENTRO");
    c.cidade = QStringLiteral("BRASILIA");
    c.codigoCidade = QStringLiteral("5300108");
    c.estado = QStringLiteral("DF");
    c.cep = QStringLiteral("70000-000");
    c.indicePresenca = 1;
    c.crt = QStringLiteral("3");
    tela->atualizarTela();
    mensagens().limpar();
    prosseguir->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tela->paginas()->currentIndex(), 6);
}

QPushButton* botaoComTexto(QWidget* tela, const QString& texto)
{
    for (QPushButton* b : tela->findChildren<QPushButton*>())
        if (b->text() == texto && b->isVisible())
            return b;
    return nullptr;
}

// A key as the user presses it: to the control that has the focus.
void tecla(QWidget* tela, Qt::Key k)
{
    QTest::keyClick(tela->focusWidget() ? tela->focusWidget() : tela, k);
}

TEST_F(TelaEntradaNF, InicioPorCFOPPeloTeclado)
{
    TF_NF010_Dados_Entra* tela = abrir();
    ASSERT_EQ(tela->paginas()->currentIndex(), 0);
    QPushButton* cfop = botaoComTexto(tela, QStringLiteral("CFOP"));
    ASSERT_NE(cfop, nullptr);
    cfop->click();
    auto* edCFOP = tela->findChild<QLineEdit*>(QStringLiteral("edCFOP"));
    ASSERT_TRUE(edCFOP->isVisible());
    EXPECT_FALSE(tela->paginas()->isEnabled());
    QTest::keyClicks(edCFOP, QStringLiteral("5x102"));
    EXPECT_EQ(edCFOP->text(), QStringLiteral("5,102"));
    EXPECT_FALSE(tela->findChild<QLabel*>(QStringLiteral("lbDescCFOP"))->text().isEmpty());
    // Enter opens the CST/CSOSN choice; Enter there takes the marked code and the wizard goes to step 2.
    tecla(tela, Qt::Key_Return);
    auto* grade = tela->findChild<QTableWidget*>(QStringLiteral("gridOperacao"));
    ASSERT_TRUE(grade->isVisible());
    grade->selectRow(0);
    tecla(tela, Qt::Key_Return);
    EXPECT_FALSE(grade->isVisible());
    EXPECT_FALSE(edCFOP->isVisible());
    EXPECT_TRUE(tela->paginas()->isEnabled());
    EXPECT_EQ(tela->paginas()->currentIndex(), 1);
    EXPECT_EQ(tela->nota().botoes.finalidade, nfe::FinalidadeAssistente::Normal);
    EXPECT_FALSE(tela->nota().paineis.csosnEscolhido.isEmpty());
    EXPECT_TRUE(tela->nota().paineis.inicioPorCFOP);
}

TEST_F(TelaEntradaNF, TransferenciaPerguntaODestinoESugereOCFOP)
{
    executarSql({ "INSERT INTO NAT_OPER (CODIGO_NATUREZA, NOME, FINALIDADE, SITUACAO, EMITE_NF) VALUES (5.152, "
                  "'TRANSFERENCIA', 'TRANSFERENCIA', 'ATIVO', 'SIM')" });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaPasso2);
    tela->nota().cab.estado.clear();
    tela->atualizarTela();
    botaoComTexto(tela, QString::fromUtf8("Transferência"))->click();
    auto* destino = tela->findChild<QFrame*>(QStringLiteral("pnDestino"));
    ASSERT_TRUE(destino->isVisible());
    tecla(tela, Qt::Key_1);
    auto* gridCFOP = tela->findChild<QTableWidget*>(QStringLiteral("gridCFOP"));
    ASSERT_TRUE(gridCFOP->isVisible());
    ASSERT_EQ(gridCFOP->rowCount(), 1);
    EXPECT_EQ(gridCFOP->item(0, 0)->text(), QStringLiteral("5,152"));
    gridCFOP->selectRow(0);
    tecla(tela, Qt::Key_F12);
    auto* grade = tela->findChild<QTableWidget*>(QStringLiteral("gridOperacao"));
    ASSERT_TRUE(grade->isVisible());
    grade->selectRow(0);
    tecla(tela, Qt::Key_Return);
    // The transfer needs no consumer or presence step: the recipient page opens.
    EXPECT_EQ(tela->paginas()->currentIndex(), 5);
    EXPECT_EQ(tela->nota().botoes.edCFOP, QStringLiteral("5,152"));
    EXPECT_EQ(tela->nota().cab.indicePresenca, 0);
}

TEST_F(TelaEntradaNF, NaturezaCriadaEConfirmadaAntesDosTotais)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA) VALUES ('P9', 'CANETA', 'UN', 2)" });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::NotaEntrada& nota = tela->nota();
    nota.cab.estado = QStringLiteral("DF");
    nota.cab.ufDestinatario = QStringLiteral("DF");
    nota.cab.crt = QStringLiteral("3");
    nota.cab.operacaoIndice = 1;
    nfe::ItemNF item;
    item.CODIGO = QStringLiteral("P9");
    item.CFOP_ITENS = QStringLiteral("5,102");
    item.SITUACAO_TRIB = QStringLiteral("000");
    item.NCM = QStringLiteral("96081000");
    item.ALIQUOTA_ICMS = Decimal(20);
    item.QTDE = Decimal(1);
    item.VALOR_UNITARIO = Decimal(2);
    item.VALOR_TOTAL = Decimal(2);
    item.ORDEM = 1;
    nota.itens << item;
    nfe::Muda_Pagina(nota, nfe::PaginaItens);
    tela->atualizarTela();
    tela->findChild<QPushButton*>(QStringLiteral("BtnProsseguirParaTotal"))->click();
    auto* painel = tela->findChild<QFrame*>(QStringLiteral("pnNaturezaOperacao"));
    ASSERT_TRUE(painel->isVisible()) << mensagens().inesperadas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela->paginas()->currentIndex(), 6);

    tela->findChild<QPushButton*>(QStringLiteral("BtnInserir_NatOper"))->click();
    EXPECT_EQ(tela->findChild<QComboBox*>(QStringLiteral("cbFinalidade"))->currentText(), QStringLiteral("VENDA"));
    tela->findChild<QLineEdit*>(QStringLiteral("edNovaNaturezaDesc"))->setText(QStringLiteral("VENDA DE CANETAS"));
    mensagens().responder(RespSim);
    tela->findChild<QPushButton*>(QStringLiteral("btOkNatureza"))->click();
    EXPECT_FALSE(tela->findChild<QFrame*>(QStringLiteral("pnNatureza"))->isVisible());
    auto* combo = tela->findChild<QComboBox*>(QStringLiteral("CB_Natureza_Operacao_Confirma"));
    EXPECT_TRUE(combo->currentText().endsWith(QStringLiteral(" - VENDA DE CANETAS")))
        << combo->currentText().toStdString();
    tela->findChild<QPushButton*>(QStringLiteral("btnConfirmaNatureza"))->click();
    EXPECT_FALSE(painel->isVisible());
    EXPECT_EQ(tela->paginas()->currentIndex(), 7) << mensagens().inesperadas().join(QLatin1Char('|')).toStdString();
}

TEST_F(TelaEntradaNF, DialogoDaBaseDoPisCofins)
{
    nfe::NotaEntrada nota;
    bool zerou = false;
    TF_NF010_Dados_Entra_PisCofins dialogo({ Decimal(80), Decimal(80) }, [&zerou] { zerou = true; });
    dialogo.show();
    auto* pis = dialogo.findChild<QLineEdit*>(QStringLiteral("C_Vr_BC_PIS_Reduzido"));
    auto* cofins = dialogo.findChild<QLineEdit*>(QStringLiteral("C_Vr_BC_COFINS_Reduzido"));
    EXPECT_EQ(pis->text(), QStringLiteral("80,00"));
    // Leaving the PIS base copies it into a zero COFINS base only.
    cofins->setText(QStringLiteral("0"));
    pis->setText(QStringLiteral("150,00"));
    emit pis->editingFinished();
    EXPECT_EQ(cofins->text(), QStringLiteral("150,00"));
    cofins->setText(QStringLiteral("90,00"));
    emit pis->editingFinished();
    EXPECT_EQ(cofins->text(), QStringLiteral("90,00"));
    dialogo.findChild<QPushButton*>(QStringLiteral("BtnZerarBase"))->click();
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(zerou);
    EXPECT_TRUE(dialogo.bases().pis.isZero() && dialogo.bases().cofins.isZero());
}

TEST_F(TelaEntradaNF, CamposDeTributosDoItemEGravacao)
{
    TF_NF010_Dados_Entra* tela = abrirComCanetaNoItem();
    nfe::NotaEntrada& nota = tela->nota();
    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("C_CST_Item"))->text(), QStringLiteral("000"));
    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("C_NCM"))->text(), QStringLiteral("96081000"));

    // The fields sit under the covering panel; the origin is locked until its button frees it.
    auto* cobertura = tela->findChild<QFrame*>(QStringLiteral("pnDetalhes"));
    EXPECT_TRUE(cobertura->isVisible());
    tela->findChild<QPushButton*>(QStringLiteral("btnExibeDetalhes"))->click();
    EXPECT_FALSE(cobertura->isVisible());
    auto* origem = tela->findChild<QComboBox*>(QStringLiteral("cbOrigem"));
    EXPECT_FALSE(origem->isEnabled());
    tela->findChild<QPushButton*>(QStringLiteral("SpeedButton7"))->click();
    EXPECT_TRUE(origem->isEnabled());
    origem->setCurrentIndex(2);
    emit origem->activated(2);
    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("C_CST_Item"))->text(), QStringLiteral("200"));

    // The CST chosen for the item's CFOP from the choice panel keeps its place in the field.
    tela->findChild<QPushButton*>(QStringLiteral("BtnAlterarCSOSN"))->click();
    auto* escolha = tela->findChild<QTableWidget*>(QStringLiteral("gridOperacao"));
    ASSERT_TRUE(escolha->isVisible());
    // The demo's 5.102 offers its suggested 00 and 20.
    int linha20 = -1;
    for (int i = 0; i < escolha->rowCount(); ++i)
        if (escolha->item(i, 0)->text() == QLatin1String("20"))
            linha20 = i;
    ASSERT_GE(linha20, 0);
    escolha->selectRow(linha20);
    tecla(tela, Qt::Key_Return);
    // The goods' origin stays with the chosen situation.
    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("C_CST_Item"))->text(), QStringLiteral("220"));
    tela->findChild<QLineEdit*>(QStringLiteral("C_CST_Item"))->setText(QStringLiteral("200"));

    // The calculator: base 1.000,00 and tax 120,00 give 12,00 into the ICMS rate.
    tela->findChild<QPushButton*>(QStringLiteral("btnCalcAliqICMS"))->click();
    tela->findChild<QLineEdit*>(QStringLiteral("edCalcAlqICMS_BC"))->setText(QStringLiteral("1.000,00"));
    tela->findChild<QLineEdit*>(QStringLiteral("edCalcAlqICMS_VALOR"))->setText(QStringLiteral("120,00"));
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("edCalcAlqICMS_ALIQ"))->text(), QStringLiteral("12,00"));
    tela->findChild<QPushButton*>(QStringLiteral("btnCalcAliqICMS_OK"))->click();
    EXPECT_EQ(tela->findChild<QLineEdit*>(QStringLiteral("C_Aliquota_ICMS_Item"))->text(), QStringLiteral("12,00"));

    // Saved through the item save, the user going on past whatever the item's rules ask.
    mensagens().responder(RespSimTodos);
    tela->findChild<QPushButton*>(QStringLiteral("BtnGravaItem"))->click();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(nota.itens.size(), 1);
    EXPECT_EQ(nota.itens.first().SITUACAO_TRIB, QStringLiteral("200"));
    EXPECT_EQ(nota.itens.first().ALIQUOTA_ICMS, Decimal(12));
    EXPECT_EQ(nota.itens.first().NCM, QStringLiteral("96081000"));
    EXPECT_EQ(tela->findChild<QTableWidget*>(QStringLiteral("C_Itens"))->rowCount(), 1);
}

// The item typed as a user types it: the CFOP's priority taxation on leaving the CFOP, a rate with a decimal
// point, the FCP and NCM checks on leaving their fields, a CFOP the register lacks told as such, and Enter on
// "Grava Ítem" recording the item.
TEST_F(TelaEntradaNF, ItemDigitadoComCFOPTaxasNCMEEnterNoGravaItem)
{
    ConfigGrava(QStringLiteral("Empresa-Industria"), QStringLiteral("S"), QStringLiteral("N"));
    ConfigGrava(QStringLiteral("Empresa-IPIVenda"), QStringLiteral("S"), QStringLiteral("N"));
    executarSql({ "UPDATE NAT_OPER SET TIPO_TRIB_PRIORITARIO = 'ISENTO' WHERE CODIGO_NATUREZA = 5.102" });
    TF_NF010_Dados_Entra* tela = abrirComCanetaNoItem();
    nfe::NotaEntrada& nota = tela->nota();
    auto* aliquotaICMS = tela->findChild<QLineEdit*>(QStringLiteral("C_Aliquota_ICMS_Item"));
    // An exempt CFOP takes the item's ICMS to 0; a CFOP with a fixed rate gives its rate.
    EXPECT_EQ(aliquotaICMS->text(), QStringLiteral("0,00"));
    executarSql({ "UPDATE NAT_OPER SET TIPO_TRIB_PRIORITARIO = NULL, ALIQ_ICMS_PRIORITARIA = 7 WHERE CODIGO_NATUREZA "
                  "= 5.102" });
    auto* cfop = tela->findChild<QLineEdit*>(QStringLiteral("C_CFOP_Item"));
    cfop->setText(QStringLiteral("5102"));
    emit cfop->editingFinished();
    EXPECT_EQ(cfop->text(), QStringLiteral("5,102"));
    EXPECT_EQ(aliquotaICMS->text(), QStringLiteral("7,00"));

    // Typed rates: a point is the decimal comma; an FCP above 100 becomes 0,00 on leaving.
    tela->findChild<QPushButton*>(QStringLiteral("btnExibeDetalhes"))->click();
    tela->findChild<QPushButton*>(QStringLiteral("BtnAlterarIPI"))->click();
    auto* cstIPI = tela->findChild<QLineEdit*>(QStringLiteral("CB_CST_IPI_Item"));
    cstIPI->setText(QStringLiteral("50"));
    auto* ipi = tela->findChild<QLineEdit*>(QStringLiteral("C_Aliquota_IPI_Item"));
    ipi->clear();
    QTest::keyClicks(ipi, QStringLiteral("12.5"));
    EXPECT_EQ(ipi->text(), QStringLiteral("12,5"));
    emit ipi->editingFinished();
    EXPECT_EQ(ipi->text(), QStringLiteral("12,5"));
    tela->findChild<QPushButton*>(QStringLiteral("btnAlterarFCP"))->click();
    auto* fcp = tela->findChild<QLineEdit*>(QStringLiteral("C_Aliq_FCP"));
    fcp->setText(QStringLiteral("150"));
    emit fcp->editingFinished();
    EXPECT_EQ(fcp->text(), QStringLiteral("0,00"));
    // An NCM of 7 digits is told on leaving, and the field keeps the focus.
    auto* ncm = tela->findChild<QLineEdit*>(QStringLiteral("C_NCM"));
    ncm->setText(QStringLiteral("9608100"));
    mensagens().responder(RespOK);
    emit ncm->editingFinished();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("O campo NCM deverá conter 8 digitos")));
    EXPECT_TRUE(ncm->hasFocus());
    ncm->setText(QStringLiteral("96081000"));

    // A CFOP the register does not hold is told before anything reads its nature.
    cfop->setText(QStringLiteral("5,1x2"));
    mensagens().responder(RespOK);
    tela->findChild<QPushButton*>(QStringLiteral("BtnGravaItem"))->click();
    EXPECT_TRUE(nota.itens.isEmpty());
    ASSERT_FALSE(mensagens().registros().isEmpty());
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("CFOP inexistente! "));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO CFOP"));

    // Enter on "Grava Ítem" records the item.
    cfop->setText(QStringLiteral("5,102"));
    auto* grava = tela->findChild<QPushButton*>(QStringLiteral("BtnGravaItem"));
    grava->setFocus();
    mensagens().responder(RespSimTodos);
    QTest::keyClick(grava, Qt::Key_Return);
    ASSERT_EQ(nota.itens.size(), 1);
    EXPECT_EQ(nota.itens.first().ALIQUOTA_IPI, Decimal::fromString(u"12.5"));
    EXPECT_EQ(nota.itens.first().ALIQUOTA_ICMS, Decimal(7));
}

TEST_F(TelaEntradaNF, TabelaDoCSTDoPisCofins)
{
    executarSql({ "INSERT INTO PRODUTOS (CODIGO, NOME, MEDIDA, PCO_VENDA, CODIGO_MERCOSUL, CST_PARA_DENTRO, "
                  "CFOP_PADRAO_PARA_DENTRO) VALUES ('P9', 'CANETA', 'UN', 2, '96081000', '000', 5.102)" });
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaItens);
    tela->atualizarTela();
    auto* codigo = tela->findChild<QLineEdit*>(QStringLiteral("C_Codigo_Item"));
    codigo->setText(QStringLiteral("P9"));
    emit codigo->editingFinished();
    tela->findChild<QPushButton*>(QStringLiteral("btnExibeDetalhes"))->click();
    auto* cst = tela->findChild<QLineEdit*>(QStringLiteral("C_CST_PisCofins"));
    auto* tabela = tela->findChild<QPushButton*>(QStringLiteral("Img_ConsultaCST_PisCofins"));
    EXPECT_FALSE(tabela->isEnabled()); // locked with the field
    tela->findChild<QPushButton*>(QStringLiteral("BtnAlterarPIS_COFINS"))->click();
    ASSERT_TRUE(cst->isEnabled() && tabela->isEnabled());

    // A code of the table: Enter goes on without it.
    cst->setText(QStringLiteral("01"));
    cst->setFocus();
    tecla(tela, Qt::Key_Return);
    EXPECT_TRUE(entradas().registros().isEmpty());
    // Any other: the table opens on no line, and the line chosen replaces the code.
    cst->setText(QStringLiteral("10"));
    cst->setFocus();
    entradas().escolher(int(Codigos_CST_PisCofins().indexOf(u"50")));
    tecla(tela, Qt::Key_Return);
    ASSERT_EQ(entradas().registros().size(), 1);
    EXPECT_EQ(entradas().registros().last().pedido.indice, -1);
    EXPECT_EQ(cst->text(), QStringLiteral("50"));
    EXPECT_EQ(tela->nota().editor.cstPisCofins, QStringLiteral("50"));
    // Without a code the button opens it on "07".
    cst->clear();
    entradas().digitar(QString());
    tabela->click();
    EXPECT_EQ(entradas().registros().last().pedido.indice, int(Codigos_CST_PisCofins().indexOf(u"07")));
    EXPECT_EQ(cst->text(), QStringLiteral("07"));
}

TEST_F(TelaEntradaNF, CamposDoDestinatario)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::Muda_Pagina(tela->nota(), nfe::PaginaCabecalho);
    tela->nota().cab.nomeCliente = QStringLiteral("DIGITADO A MAO");
    tela->atualizarTela();
    // "1" reloads nothing.
    auto* cliente = tela->findChild<QLineEdit*>(QStringLiteral("C_CodigoCli"));
    cliente->setText(QStringLiteral("1"));
    emit cliente->editingFinished();
    EXPECT_EQ(tela->nota().cab.nomeCliente, QStringLiteral("DIGITADO A MAO"));
    // The registration takes digits only; "Isento de IE" empties and locks it.
    auto* ie = tela->findChild<QLineEdit*>(QStringLiteral("C_InscEstRg"));
    ie->setFocus();
    QTest::keyClicks(ie, QStringLiteral("12a.3"));
    EXPECT_EQ(ie->text(), QStringLiteral("123"));
    tela->findChild<QCheckBox*>(QStringLiteral("cbIsentoIE"))->click();
    EXPECT_TRUE(ie->text().isEmpty());
    EXPECT_FALSE(ie->isEnabled());
}

// The plan grid of the closing page: a code typed in the empty last row takes the plan for the net total;
// values typed in the rows change them (the lone cash plan follows the net total), and the difference to the
// net total is shown; the marked row is deleted.
TEST_F(TelaEntradaNF, PlanoDigitadoNaGradeDoFechamento)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::NotaEntrada& nota = tela->nota();
    nfe::ItemNF item;
    item.CODIGO = QStringLiteral("P1");
    item.QTDE = Decimal(1);
    item.VALOR_TOTAL = Decimal(100);
    nota.itens << item;
    nfe::Muda_Pagina(nota, nfe::PaginaFechamento);
    tela->atualizarTela();
    auto* grade = tela->findChild<QTableWidget*>(QStringLiteral("C_Planos"));
    ASSERT_EQ(grade->rowCount(), 2); // the automatic cash plan and the empty row
    EXPECT_EQ(grade->item(0, 3)->text(), QStringLiteral("100,00"));
    grade->item(1, 0)->setText(QStringLiteral("6"));
    QApplication::processEvents();
    ASSERT_EQ(nota.planos.size(), 2);
    EXPECT_EQ(nota.planos[1].NomePlano, QStringLiteral("PIX"));
    EXPECT_EQ(grade->item(1, 1)->text(), QStringLiteral("PIX"));
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbFalta"))->text(), QStringLiteral("Ultrapassou: 100,00"));
    grade->item(1, 3)->setText(QStringLiteral("40,00"));
    grade->item(0, 3)->setText(QStringLiteral("50,00"));
    QApplication::processEvents();
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbFalta"))->text(), QStringLiteral("Falta: 10,00"));
    EXPECT_EQ(grade->rowCount(), 3);
    grade->setCurrentCell(0, 0);
    tela->findChild<QPushButton*>(QStringLiteral("B_Excluir_plano"))->click();
    ASSERT_EQ(nota.planos.size(), 1);
    EXPECT_EQ(nota.planos[0].CodigoPlano, 6);
    EXPECT_TRUE(nota.bPlanoAlterado);
}

// The closing page's amounts, typed as a user types them: a negative freight refused with the focus kept, a
// point read as the decimal comma, discount, insurance, other expenses, ISSQN, retentions, the amount
// received with its change, the MVA group computing the substitution base, and the additional information.
TEST_F(TelaEntradaNF, FechamentoComDescontosSeguroSubstituicaoRetencoesERecebido)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::NotaEntrada& nota = tela->nota();
    nfe::ItemNF item;
    item.CODIGO = QStringLiteral("P1");
    item.CFOP_ITENS = QStringLiteral("5,405");
    item.QTDE = Decimal(1);
    item.VALOR_TOTAL = Decimal(100);
    nota.itens << item;
    nota.totais.indicePagadorFrete = 1;
    nfe::Muda_Pagina(nota, nfe::PaginaFechamento);
    tela->atualizarTela();
    const auto campo = [&](const char* nome) {
        auto* c = tela->findChild<QLineEdit*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    };
    const auto digitar = [&](const char* nome, const char* texto) {
        QLineEdit* c = campo(nome);
        c->setFocus();
        c->clear();
        QTest::keyClicks(c, QString::fromLatin1(texto));
        emit c->editingFinished();
    };
    mensagens().responder(RespOK);
    digitar("C_VrFrete", "-5");
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Frete")));
    EXPECT_TRUE(nota.st.frete.isZero()) << "refused, not made 0 behind the user's back";
    EXPECT_TRUE(campo("C_VrFrete")->hasFocus());
    digitar("C_VrFrete", "5.50");
    EXPECT_EQ(nota.st.frete, Decimal::fromString(u"5.5"));
    digitar("C_DescPerc", "10");
    digitar("C_DescVr", "2");
    digitar("C_Seguro", "1");
    digitar("C_Despesas", "3.5");
    // 100 - 10 % + 5,50 + 1,00 + 3,50 - 2,00
    EXPECT_EQ(nota.totais.totalLiq, Decimal(98));
    digitar("C_ValorBaseISS", "50");
    digitar("C_AliquotaISS", "2");
    EXPECT_EQ(campo("C_ValorISS")->text(), QStringLiteral("1,00"));
    digitar("edRetINSS", "8");
    EXPECT_EQ(campo("edValorLiqRet")->text(), QStringLiteral("90,00"));
    digitar("C_VrRecebido", "100");
    EXPECT_EQ(campo("C_Troco")->text(), QStringLiteral("2,00"));

    // The MVA group: the substitution base over the ST items and the NF's amounts, raised by the margin.
    auto* mva = tela->findChild<QPushButton*>(QStringLiteral("btnMVA"));
    ASSERT_NE(mva, nullptr);
    mva->click();
    EXPECT_TRUE(campo("edMVA")->isVisible());
    digitar("edMVA", "40");
    // (100 + 5,50 + 1,00 + 3,50) x 1,4
    EXPECT_EQ(nota.st.baseST, Decimal(154));
    EXPECT_EQ(campo("C_BaseCalcICMSsub")->text(), QStringLiteral("154,00"));
    EXPECT_TRUE(campo("C_BaseCalcICMSsub")->isReadOnly());

    auto* informacoes = tela->findChild<QPlainTextEdit*>(QStringLiteral("memoInfo"));
    ASSERT_NE(informacoes, nullptr);
    QTest::keyClicks(informacoes, QStringLiteral("PEDIDO DO CLIENTE 55"));
    EXPECT_EQ(nota.totais.infoComplementar, QStringLiteral("PEDIDO DO CLIENTE 55"));
}

int numeroEmFoco(QWidget* tela)
{
    return tela->focusWidget() ? tela->focusWidget()->property("numero").toInt() : 0;
}

TEST_F(TelaEntradaNF, SetasEntreAsOpcoesDosPassos)
{
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::NotaEntrada& nota = tela->nota();
    nfe::Muda_Pagina(nota, nfe::PaginaPasso2);
    tela->atualizarTela();
    botaoComTexto(tela, QStringLiteral("Venda"))->setFocus();
    tecla(tela, Qt::Key_Up);
    EXPECT_EQ(numeroEmFoco(tela), 201);
    tecla(tela, Qt::Key_Left);
    EXPECT_EQ(numeroEmFoco(tela), 25);
    nota.paineis.devolucaoVisivel = true; // no moves while the return panel is open
    tecla(tela, Qt::Key_Down);
    EXPECT_EQ(numeroEmFoco(tela), 25);
    nota.paineis.devolucaoVisivel = false;

    // Step 4: "Não se aplica" only for a transfer; Enter on an option chooses it and ends the wizard.
    nota.botoes.finalidade = nfe::FinalidadeAssistente::Normal;
    nfe::Muda_Pagina(nota, nfe::PaginaPasso4);
    tela->atualizarTela();
    EXPECT_FALSE(botaoComTexto(tela, QString::fromUtf8("Não se aplica(Nota complementar ou de ajuste)"))->isEnabled());
    nota.botoes.finalidade = nfe::FinalidadeAssistente::Transferencia;
    tela->atualizarTela();
    botaoComTexto(tela, QString::fromUtf8("Não presencial, Teleatendimento"))->setFocus();
    tecla(tela, Qt::Key_Right);
    EXPECT_EQ(numeroEmFoco(tela), 46);
    tecla(tela, Qt::Key_Return);
    EXPECT_EQ(tela->paginas()->currentIndex(), 5);
    EXPECT_EQ(nota.cab.indicePresenca, 0);
}

// A workstation on UTC while Brasília's evening runs (01:30 of the 11th there, 22:30 of the 10th in DF): the header
// shows the day the note will be dated by; an exit typed before the emission is told to leave at the emission; and a
// new NF starts without the exit time typed on the one before.
TEST_F(TelaEntradaNF, CabecalhoMostraAsDatasQueANotaLeva)
{
    ConfigGrava(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"), QStringLiteral("N"));
    plataforma::fixarRelogio(QDateTime(QDate(2025, 3, 11), QTime(1, 30), QTimeZone::utc()));
    TF_NF010_Dados_Entra* tela = abrir();
    nfe::NotaEntrada& nota = tela->nota();
    nfe::Muda_Pagina(nota, nfe::PaginaCabecalho);
    tela->atualizarTela();
    auto* emissao = tela->findChild<QLineEdit*>(QStringLiteral("C_DataEmissao"));
    auto* saida = tela->findChild<QLineEdit*>(QStringLiteral("C_DataSaida"));
    auto* hora = tela->findChild<QLineEdit*>(QStringLiteral("C_HoraSaida"));
    ASSERT_TRUE(emissao && saida && hora);
    EXPECT_EQ(emissao->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(saida->text(), QStringLiteral("10/03/2025"));
    const auto digitar = [](QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        emit campo->editingFinished();
    };

    // Tomorrow morning: the note carries it as typed.
    digitar(saida, QStringLiteral("11032025"));
    digitar(hora, QStringLiteral("083000"));
    EXPECT_TRUE(mensagens().registros().isEmpty()) << mensagens().registros().value(0).texto.toStdString();
    // This morning, already gone by: the note leaves at the emission, and the user is told.
    mensagens().responder(RespOK);
    digitar(saida, QStringLiteral("10032025"));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("DATA DE SAÍDA"));
    EXPECT_TRUE(mensagens().registros().last().texto.startsWith(
        QStringLiteral("A saída informada (10/03/2025 08:30:00) é anterior à emissão da NF-e, que agora seria em "
                       "10/03/2025 22:30:00 (relógio de DF).")))
        << mensagens().registros().last().texto.toStdString();
    emit saida->editingFinished(); // left again unchanged: told once
    EXPECT_EQ(mensagens().registros().size(), 1);

    // A new NF: today's dates again and no exit time.
    digitar(hora, QStringLiteral("091500"));
    mensagens().limpar();
    QTest::mouseClick(tela->findChild<QPushButton*>(QStringLiteral("BtnNovaVenda")), Qt::LeftButton);
    nfe::Muda_Pagina(nota, nfe::PaginaCabecalho);
    tela->atualizarTela();
    EXPECT_EQ(QString(hora->text()).remove(QLatin1Char(':')).trimmed(), QString()) << hora->text().toStdString();
    EXPECT_EQ(nota.cab.horaSaida, QString());
    EXPECT_EQ(saida->text(), QStringLiteral("10/03/2025"));
}

TEST_F(TelaEntradaNF, RegistradaParaOBotaoNFe)
{
    QStringList alvos;
    registrarTelasEntradaNF([&](const QString& alvo, std::function<void()>) { alvos << alvo; });
    EXPECT_EQ(alvos, QStringList { QStringLiteral("TF_NF010_Dados_Entra") });
}

} // namespace
} // namespace pellurix
