#include "app/Instalacao.h"
#include "app/Subsistemas.h"
#include "app/VerificacaoChave.h"
#include "app/primeiro_dia/tests/InstalacaoNova.h"
#include "config/ConfigNFE_DFX.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/forms/TF_NFc000_Gerenciador.h"
#include "nfse/forms/TF_NFSe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "registry/products/forms/TF_Produtos.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/orders/FracaoItem.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/tables/forms/DialogosMesa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/Componentes.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/logon/forms/TF_Senha.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/janelas/TelaModalTeste.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <functional>
#include <memory>

namespace pellurix {
namespace {

// The shop's NFC-e printer: a desktop PDF printer, so each job becomes a PDF file made as the program sets its
// printer up (the job's title, this program as creator, the page) and draws its pages.
class ImpressoraPdfDesktop : public DestinoImpressao {
public:
    explicit ImpressoraPdfDesktop(QString pasta)
        : m_pasta(std::move(pasta))
    {
    }
    bool imprimir(const QList<RelatorioBandas>& relatorios, const OpcoesImpressao& opcoes) override
    {
        const QList<PaginaRelatorio> paginas = Paginas_Relatorios(relatorios);
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        OpcoesImpressao paraArquivo = opcoes;
        paraArquivo.impressora.clear(); // the queue is this file
        if (paginas.isEmpty() || !Prepara_Impressora(impressora, paginas, paraArquivo))
            return false;
        const QString arquivo = QDir(m_pasta).filePath(QStringLiteral("impressao%1.pdf").arg(arquivos.size() + 1));
        impressora.setOutputFileName(arquivo);
        if (Desenha_Paginas(paginas, impressora) <= 0)
            return false;
        arquivos << arquivo;
        filas << opcoes.impressora;
        return true;
    }
    QStringList arquivos, filas;

private:
    QString m_pasta;
};

// A new user's first day on a new installation made by the program's own installer, with the demo data
// as shipped, through the real windows: logon, a product and a client registered, a sale of two items
// closed with cash and three bank slips, the sale found again in the consultation and printed; then the main window's
// order and NFS-e screens, after which the main window keeps its menu.
class PrimeiroDia : public InstalacaoNova { };

TEST_F(PrimeiroDia, CadastraVendeConsultaEImprime)
{
    const QDate hoje = plataforma::hoje();
    const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };

    logon();
    if (HasFatalFailure())
        return;

    // A product with the register's own defaults, 10 in stock, sold at 35,90.
    QString produto;
    {
        TF_Produtos tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        aoAbrir<TF_LeituraCodBarras>([](TF_LeituraCodBarras& leitura) { tecla(&leitura, Qt::Key_Escape); });
        tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F4); // Novo
        ASSERT_EQ(tela.sModoEdicao(), QStringLiteral("INSERCAO"));
        tela.activateWindow(); // the offscreen platform gives the activation back to no window after a dialog
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
        digitar(tela.findChild<QLineEdit*>(QStringLiteral("C_Nome")), QStringLiteral("GRAMPEADOR DE MESA"));
        digitar(tela.findChild<QLineEdit*>(QStringLiteral("C_CodigoMercosul")), QStringLiteral("84729010"));
        digitar(tela.findChild<QLineEdit*>(QStringLiteral("C_Estoque")), QStringLiteral("10"));
        ASSERT_EQ(tela.GridPrecos->rowCount(), 1);
        // The price typed into the price grid's cell.
        QTableWidgetItem* preco = tela.GridPrecos->item(0, TF_Produtos::ColVenda);
        tela.GridPrecos->scrollToItem(preco);
        tela.GridPrecos->setCurrentItem(preco);
        tela.GridPrecos->editItem(preco);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        if (editor && editor != tela.GridPrecos) {
            if (auto* linha = qobject_cast<QLineEdit*>(editor))
                linha->selectAll();
            QTest::keyClicks(editor, QStringLiteral("35,90"));
            tecla(editor, Qt::Key_Return);
        } else {
            ADD_FAILURE() << "the price cell takes no typing";
            preco->setText(QStringLiteral("35,90"));
        }
        ASSERT_EQ(tela.GridPrecos->item(0, TF_Produtos::ColVenda)->text(), QStringLiteral("35,90"));
        // The NCM is not in the demo's NCM table: registered on the spot, with its description.
        mensagens().responder(RespSim);
        entradas().digitar(QStringLiteral("GRAMPEADORES"));
        tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F12); // Gravar
        ASSERT_TRUE(tela.sModoEdicao().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        produto = tela.C_Cod->text().trimmed();
        ASSERT_FALSE(produto.isEmpty());
        tela.close();
    }
    EXPECT_EQ(linhas(QStringLiteral("select NOME, CFOP_PADRAO_PARA_DENTRO, CFOP_PADRAO_PARA_EXTERIOR, "
                                    "ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '%1'")
                         .arg(produto)),
        QStringLiteral("GRAMPEADOR DE MESA;5,102;7,102;10"));

    // A client who buys on bank slips: CPF, name, address, city and a credit limit.
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;

    // The sale: two staplers and three notebooks, 137,50; the client by her CPF; 37,50 in cash and three
    // bank slips.
    auto pedido = std::make_unique<TF_Ped010_Dados_Entra>();
    TF_Ped010_Dados_Entra& tela = *pedido;
    ASSERT_TRUE(mostrarAtiva(tela));
    const auto foco = [&tela] { return tela.focusWidget(); };
    item(tela, produto, QStringLiteral("2"));
    item(tela, QStringLiteral("000000003.52"), QStringLiteral("3"));
    ASSERT_EQ(tela.documento().TabItens.size(), 2);
    EXPECT_EQ(tela.Painel_Tot_Itens->text(), QStringLiteral("R$ 137,50"));

    fechamento(tela, QStringLiteral("52998224725"));
    if (HasFatalFailure())
        return;
    ASSERT_EQ(tela.C_CodigoClienteB->text().trimmed(), cliente);

    TF_Ped010_AbaFechamento& aba = *tela.abaFechamento();
    EXPECT_EQ(aba.C_TotalLiq->text(), QStringLiteral("137,50"));
    tecla(foco(), Qt::Key_F5);
    ASSERT_EQ(foco(), aba.C_CodigoPlano);
    tecla(foco(), Qt::Key_F11); // the automatic cash line goes: the lines are typed
    linhaPagamento(tela, 1, hoje, QStringLiteral("37,50"));
    linhaPagamento(tela, 8, hoje.addDays(30), QStringLiteral("33,34"));
    linhaPagamento(tela, 8, hoje.addDays(60), QStringLiteral("33,33"));
    linhaPagamento(tela, 8, hoje.addDays(90), QStringLiteral("33,33"));
    ASSERT_EQ(aba.GridPlanos->rowCount(), 4);
    EXPECT_EQ(aba.Panel_TotalPlanosPagto->text(), QStringLiteral("137,50"));
    // The cash field says the cash part of the payment, not the whole sale.
    EXPECT_EQ(aba.C_VrDinheiro->text(), QStringLiteral("37,50"));

    // F12 saves; the output chooser that follows is left without printing.
    aoAbrir<TF_Lista_Impressora>(
        [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
    tecla(foco(), Qt::Key_F12);
    const QString chave = linhas(QStringLiteral("select CHAVE_TABELA from VEN_BASIC"));
    ASSERT_FALSE(chave.isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();

    // Rows, stock and receivables, to the cent.
    EXPECT_EQ(linhas(QStringLiteral("select NR_PED_ORC_OS, TIPO_DOC, CODIGO_CLIENTE, CODIGO_VENDEDOR, "
                                    "VR_TOTAL_LIQUIDO from VEN_BASIC")),
        QStringLiteral("PED01-1;PED;%1;1;137,5").arg(cliente));
    EXPECT_EQ(linhas(QStringLiteral("select ORDEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, VALOR_TOTAL from VEN_ITENS "
                                    "order by ORDEM")),
        QStringLiteral("1;%1;2;35,9;71,8|2;000000003.52;3;21,9;65,7").arg(produto));
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO_PLANO, VENCIMENTO, VALOR from VEN_PLANO order by VENCIMENTO, "
                                    "CODIGO_PLANO")),
        QStringLiteral("1;%1;37,5|8;%2;33,34|8;%3;33,33|8;%4;33,33")
            .arg(data(hoje), data(hoje.addDays(30)), data(hoje.addDays(60)), data(hoje.addDays(90))));
    EXPECT_EQ(
        linhas(QStringLiteral("select NUMERO_DUPLIC, DATA_VENCIMENTO, VALOR, CODIGO_CLIENTE from DUP_REC order by "
                              "NUMERO_DUPLIC")),
        QStringLiteral("PED01-1/02;%1;33,34;%4|PED01-1/03;%2;33,33;%4|PED01-1/04;%3;33,33;%4")
            .arg(data(hoje.addDays(30)), data(hoje.addDays(60)), data(hoje.addDays(90)), cliente));
    const auto estoque = [](const QString& codigo) {
        return linhas(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = '%1'").arg(codigo));
    };
    EXPECT_EQ(estoque(produto), QStringLiteral("8"));
    EXPECT_EQ(estoque(QStringLiteral("000000003.52")), QStringLiteral("37"));

    // The consultation finds the sale and reopens it on the order screen.
    {
        TF_Cons_VenOrca consulta;
        ASSERT_TRUE(mostrarAtiva(consulta));
        ASSERT_GE(consulta.lista().quantidade(), 1);
        const LinhaConsultaVenda& linha = consulta.lista().linha(consulta.linhaAtual());
        EXPECT_EQ(linha.numero, QStringLiteral("PED01-1"));
        QTest::mouseClick(consulta.btnAlterar, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_EQ(tela.documento().Operacao, OperacaoDocumento::Alterando);
    ASSERT_EQ(tela.documento().TabItens.size(), 2);
    EXPECT_EQ(tela.documento().TabItens[0].CODIGO, produto);
    EXPECT_EQ(tela.GridItens->rowCount(), 2);

    // Printed from the consultation, on the half page, to the PDF printer.
    {
        TF_Cons_VenOrca consulta;
        ASSERT_TRUE(mostrarAtiva(consulta));
        aoAbrir<TF_Lista_Impressora>([](TF_Lista_Impressora& escolha) {
            QToolButton* meia = nullptr;
            for (QToolButton* botao : escolha.findChildren<QToolButton*>())
                if (botao->isVisible() && botao->text() == QStringLiteral("Meia Página"))
                    meia = botao;
            QStringList textos;
            for (QToolButton* botao : escolha.findChildren<QToolButton*>())
                textos << botao->text();
            ASSERT_NE(meia, nullptr) << textos.join(QLatin1Char('|')).toStdString();
            QTest::mouseClick(meia, Qt::LeftButton);
            QTest::mouseClick(escolha.PnBotaoEnviarImprimir, Qt::LeftButton);
        });
        QTest::mouseClick(consulta.btnImprimir, Qt::LeftButton);
        consulta.close();
    }
    const QString pdf = pasta(QStringLiteral("pedido.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // With PELLURIX_CAPTURAS naming a folder, the printed order is kept there to be looked at.
    if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty()) {
        QDir().mkpath(capturas);
        QFile::remove(capturas + QStringLiteral("/primeiro_dia_pedido.pdf"));
        QFile::copy(pdf, capturas + QStringLiteral("/primeiro_dia_pedido.pdf"));
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString& esperado : { QStringLiteral("LOJA MODELO"), QStringLiteral("SCS QUADRA 2 BLOCO A"),
             QStringLiteral("PED01-1"), QStringLiteral("ANA SOUZA"), produto, QStringLiteral("GRAMPEADOR DE MESA"),
             QStringLiteral("000000003.52"), QStringLiteral("CADERNO UNIVERSITÁRIO 200 FOLHAS"),
             QStringLiteral("71,80"), QStringLiteral("65,70"), QStringLiteral("137,50"), QStringLiteral("33,34") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    mensagens().responder(RespSim);
    pedido.reset();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();

    // The main window as the program shows it: "Vendas NFC" and "Fechar" without selling, then the NFS-e screen (its
    // tab filled as the README says) from the toolbar, closed with Esc: the menu bar, the toolbar and Ctrl+F5 are back.
    configurarNFSe();
    if (HasFatalFailure())
        return;
    const std::unique_ptr<TF_Menu_Pellurix> menu = abrirJanelaPrincipal();
    EXPECT_TRUE(menuLivre(*menu));
    QTest::mouseClick(botaoBarra(*menu, "Btn_VendasNFC"), Qt::LeftButton);
    TF_Ped010_Dados_Entra* vendas = janelaAberta<TF_Ped010_Dados_Entra>();
    ASSERT_NE(vendas, nullptr);
    EXPECT_FALSE(menuLivre(*menu));
    QTest::mouseClick(vendas->BtnDesfazerVenda, Qt::LeftButton);
    EXPECT_TRUE(menuLivre(*menu));
    QTest::mouseClick(botaoBarra(*menu, "Btn_NFSe"), Qt::LeftButton);
    TF_NFSe* nfse = janelaAberta<TF_NFSe>();
    ASSERT_NE(nfse, nullptr) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(menuLivre(*menu));
    capturar(*nfse, QStringLiteral("primeiro_dia_nfse"));
    ASSERT_TRUE(mostrarAtiva(*nfse));
    tecla(nfse->focusWidget() ? nfse->focusWidget() : nfse, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(janelaAberta<TF_NFSe>(), nullptr);
    EXPECT_TRUE(menuLivre(*menu));
    capturar(*menu, QStringLiteral("primeiro_dia_menu"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

// The stored NFC-e of an NFC document: status, access key, number.
struct NFCeGravada {
    QString status, chave, numero, enviada;
};
NFCeGravada nfce(int chaveDocumento)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select N.STATUS_NF, N.CHAVE_NFE, B.NR_NF, N.NFE_ENVIADA from VEN_NF N "
                                                "join VEN_BASIC B on B.CHAVE_TABELA = N.CHAVE_TABELA where "
                                                "N.CHAVE_TABELA = ?"),
        { chaveDocumento });
    NFCeGravada n;
    if (q.next())
        n = { textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
            textoDoCampo(q, 3).trimmed() };
    return n;
}

// A new user's first NFC-e. The NFC-e is set up as the README says, against the tax-authority double (its own CA
// trusted through the installation's setting); a sale is issued: authorised, its nfeProc stored, valid against the
// schemas, its QR code's hash the CSC's, its DANFC-e printed and consistent. The double goes out of reach: the next
// sale is issued in contingency, the clerk told why and the cause logged. The double back, the manager resends
// the note: its nfeProc stored, one authorised note for that sale. An order saved before, with the NFC-e off, is
// issued from the consultation.
TEST_F(PrimeiroDia, PrimeiraNFCe)
{
    if (dfe::teste::pastaEsquemas().isEmpty())
        GTEST_SKIP() << "pasta dos esquemas oficiais não encontrada";
    logon();
    if (HasFatalFailure())
        return;
    auto* impressora = new ImpressoraPdfDesktop(pasta(QString()));
    definirDestinoImpressao(std::unique_ptr<DestinoImpressao>(impressora));
    const std::unique_ptr<void, void (*)(void*)> restaura(nullptr, [](void*) { definirDestinoImpressao(nullptr); });
    const auto vender = [&](const QString& codigo, const QString& quantidade, bool nfce) {
        TF_Ped010_Dados_Entra tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        item(tela, codigo, quantidade);
        fechamento(tela);
        if (::testing::Test::HasFatalFailure())
            return;
        // With the NFC-e emitted on conclusion no output is chosen; before, the chooser is left without printing.
        if (!nfce)
            aoAbrir<TF_Lista_Impressora>(
                [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
        tecla(tela.focusWidget(), Qt::Key_F12);
    };
    const auto chaveDoPedido = [](const QString& numero) {
        return Consulta_Valor_SQL(
            QStringLiteral("select CHAVE_TABELA from VEN_BASIC where NR_PED_ORC_OS = ?"), { numero })
            .toInt();
    };
    // The NFC documents of an order, in key order.
    const auto notasDoPedido = [](const QString& numero) {
        QList<int> chaves;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select CHAVE_TABELA from VEN_BASIC where TIPO_DOC = 'NFC' and ORIGEM_DOC = ? order by 1"),
            { numero });
        while (q.next())
            chaves << q.value(0).toInt();
        return chaves;
    };

    // An order saved while the NFC-e is off, as the demo ships: a notebook, paid in cash, nothing printed.
    vender(QStringLiteral("000000003.52"), QStringLiteral("1"), false);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(linhas(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC")), QStringLiteral("PED01-1"));

    // The demo ships the NFC-e's sending mode set.
    EXPECT_EQ(Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA")),
        QStringLiteral("SINCRONO"));
    // The NFC-e set up as the README says: the certificate in Certificados/, the CSC file, the services table,
    // the schemas, the trusted authorities in ConfigIB.ini, then the configuration screen.
    const auto& certificados = dfe::teste::CertificadosTeste::instancia();
    const QString instalacao = plataforma::caminhoLocal(sessao().sPastaSistema);
    auto sefaz = prepararSefaz();
    if (HasFatalFailure())
        return;
    const int porta = sefaz->porta();
    escrever(QDir(instalacao).filePath(QStringLiteral("NFCeConfig_Filial01.ini")),
        "[DANFCE]\r\nIdTokenNFCe=000001\r\nTokenNFCe=0123456789ABCDEF0123456789ABCDEF\r\n");
    {
        TF_ConfigPrincipal tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        definirControle(tela, "C_Ambiente", QStringLiteral("Homologação"));
        definirControle(tela, "edtSenhaCertificado", QLatin1String(dfe::teste::CertificadosTeste::kSenha));
        definirControle(tela, "C_NFCe_Habilitada", QStringLiteral("S"));
        definirControle(tela, "C_NFCe_Ambiente", QStringLiteral("Homologação"));
        definirControle(tela, "E_NFCe_Serie_Utilizada", QStringLiteral("1"));
        definirControle(tela, "chkUsaControleContingencia", QStringLiteral("S"));
        definirControle(tela, "rgEmissaoDireta", QStringLiteral("S"));
        definirControle(tela, "rgImpressora", QStringLiteral("Imprimir diretamente na impressora abaixo:"));
        definirControle(tela, "C_Impressora", QStringLiteral("PDF"));
        definirControle(tela, "C_AliqAprox_TribFederais", QStringLiteral("13,45"));
        definirControle(tela, "C_AliqAprox_TribEstaduais", QStringLiteral("17,00"));
        definirControle(tela, "C_AliqAprox_TribMunicipais", QStringLiteral("0,00"));
        if (HasFatalFailure())
            return;
        // A rate of zero is the technician's to allow: he says he is one and types his password.
        mensagens().responder(RespSim);
        entradas().digitar(QLatin1String(kSenhaDoTecnico));
        QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
        EXPECT_FALSE(tela.isVisible()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    }

    // The first NFC-e: two notebooks, in cash, issued on the order's conclusion; authorised.
    vender(QStringLiteral("000000003.52"), QStringLiteral("2"), true);
    if (HasFatalFailure())
        return;
    const QList<int> primeira = notasDoPedido(QStringLiteral("PED01-2"));
    ASSERT_EQ(primeira.size(), 1) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const NFCeGravada autorizada = nfce(primeira.first());
    EXPECT_EQ(autorizada.status, QStringLiteral("100"));
    EXPECT_EQ(autorizada.numero, QStringLiteral("1"));
    const QString pastaNFCe = QDir(instalacao).filePath(QStringLiteral("NFCe/Log20/XmlDestinatario_Filial01"));
    const QString xml = lerArquivo(QDir(pastaNFCe).filePath(autorizada.chave + QStringLiteral("-nfce.xml")));
    ASSERT_TRUE(xml.startsWith(QStringLiteral("<?xml")) && xml.contains(QStringLiteral("<nfeProc")))
        << xml.left(300).toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<protNFe")));
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(xml, QString::fromLatin1(serie)), QString()) << serie;
    // The QR code's hash: SHA-1 of its parameters followed by the CSC, recomputed by openssl.
    {
        const QString qr
            = tag(xml, QStringLiteral("qrCode")).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
        const QStringList partes
            = QUrlQuery(qr.section(QLatin1Char('?'), 1)).queryItemValue(QStringLiteral("p")).split(QLatin1Char('|'));
        ASSERT_EQ(partes.size(), 5) << qr.toStdString();
        EXPECT_EQ(partes[0], autorizada.chave);
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), { QStringLiteral("dgst"), QStringLiteral("-sha1") });
        openssl.write(
            (partes.mid(0, 4).join(QLatin1Char('|')) + QStringLiteral("0123456789ABCDEF0123456789ABCDEF")).toUtf8());
        openssl.closeWriteChannel();
        ASSERT_TRUE(openssl.waitForFinished(10000));
        EXPECT_TRUE(
            QString::fromLatin1(openssl.readAllStandardOutput()).trimmed().toUpper().endsWith(partes[4].toUpper()));
    }
    // The QR code and the consultation address are the Federal District's own, as its services table publishes them.
    EXPECT_TRUE(
        tag(xml, QStringLiteral("qrCode")).contains(QStringLiteral("http://www.fazenda.df.gov.br/nfce/qrcode?p=")))
        << tag(xml, QStringLiteral("qrCode")).toStdString();
    EXPECT_EQ(tag(xml, QStringLiteral("urlChave")), QStringLiteral("www.fazenda.df.gov.br/nfce/consulta"));
    EXPECT_FALSE(lerArquivo(QDir(instalacao).filePath(QStringLiteral("DfxNFeServicos.ini")))
                     .contains(QStringLiteral("sp.gov.br")));
    // Dated by Brasília's clock, written with its offset.
    const QDateTime emissao = QDateTime::fromString(tag(xml, QStringLiteral("dhEmi")), Qt::ISODate);
    EXPECT_TRUE(tag(xml, QStringLiteral("dhEmi")).endsWith(QStringLiteral("-03:00")))
        << tag(xml, QStringLiteral("dhEmi")).toStdString();
    EXPECT_LE(std::abs(emissao.secsTo(QDateTime::currentDateTime())), 600)
        << tag(xml, QStringLiteral("dhEmi")).toStdString();
    // One statement of the approximate taxes: 43,80 at 13,45 % and 17 %: 5,89 + 7,45 = 13,34 in the item, the
    // total and the additional text.
    EXPECT_EQ(tag(xml, QStringLiteral("vTotTrib")), QStringLiteral("13.34"));
    EXPECT_TRUE(
        tag(xml, QStringLiteral("infCpl"))
            .startsWith(QStringLiteral("Valor aproximado dos Tributos Federais:R$5,89(13,45%);Estaduais:R$7,45(17,00%);"
                                       "Municipais:R$0,00(0,00%);")))
        << tag(xml, QStringLiteral("infCpl")).toStdString();
    // The DANFC-e, printed on the shop's NFC-e printer: a PDF titled and signed as this program's, saying the same.
    ASSERT_EQ(impressora->arquivos.size(), 1);
    EXPECT_EQ(impressora->filas.value(0), QStringLiteral("PDF"));
    const QString danfce = impressora->arquivos.first();
    const QString info = saidaDe(QStringLiteral("pdfinfo"), { danfce });
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+DANFC-e - NFC-e nº 000.000.001"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Pellurix")))) << info.toStdString();
    const QString texto
        = saidaDe(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), danfce, QStringLiteral("-") });
    for (const QString& esperado :
        { QStringLiteral("43,80"), QStringLiteral("R$ 13,34"), QStringLiteral("Federais:R$5,89") })
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(QString(texto).remove(QRegularExpression(QStringLiteral("\\s"))).contains(autorizada.chave))
        << texto.toStdString();
    if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty()) {
        QDir().mkpath(capturas);
        QFile::remove(capturas + QStringLiteral("/primeiro_dia_danfce.pdf"));
        QFile::copy(danfce, capturas + QStringLiteral("/primeiro_dia_danfce.pdf"));
    }

    // The double out of reach: the next sale is issued in contingency, the clerk is told so and why, and the
    // day's log keeps the technical cause.
    sefaz.reset();
    mensagens().responder(RespOK);
    vender(QStringLiteral("000000003.52"), QStringLiteral("1"), true);
    if (HasFatalFailure())
        return;
    const QList<int> segunda = notasDoPedido(QStringLiteral("PED01-3"));
    ASSERT_EQ(segunda.size(), 2) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nfce(segunda[0]).enviada, QStringLiteral("A")); // the online try, abandoned
    const NFCeGravada contingencia = nfce(segunda[1]);
    EXPECT_EQ(contingencia.status, QStringLiteral("-50"));
    const auto aviso = std::find_if(mensagens().registros().cbegin(), mensagens().registros().cend(),
        [](const auto& r) { return r.titulo == QStringLiteral("NFC-e emitida em contingência"); });
    ASSERT_NE(aviso, mensagens().registros().cend());
    EXPECT_TRUE(
        aviso->texto.contains(QStringLiteral("A NFC-e nº %1 foi emitida em CONTINGÊNCIA").arg(contingencia.numero)))
        << aviso->texto.toStdString();
    EXPECT_TRUE(
        aviso->texto.contains(QStringLiteral("Motivo: não foi possível conectar ao servidor da SEFAZ (127.0.0.1)")))
        << aviso->texto.toStdString();
    QString log; // the system's logs are Windows-1252 texts
    for (QDirIterator it(
             QDir(instalacao).filePath(QStringLiteral("LogPellu")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            log += deWin1252(f.readAll());
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Causa da falha de comunicação com a SEFAZ: não foi possível conectar ao "
                                            "servidor da SEFAZ (127.0.0.1)")));
    EXPECT_TRUE(log.contains(QStringLiteral("Conexão com o Servidor falhou")));
    EXPECT_EQ(impressora->arquivos.size(), 2); // the contingency DANFC-e

    // The double back on its port: the manager resends the contingency note; it is stored with its nfeProc, the
    // manager names it sent, and the sale has one authorised note.
    sefaz = std::make_unique<teste::SefazTeste>(certificados.arquivo(QStringLiteral("servidor.pem")),
        certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")),
        dfe::teste::pastaEsquemas(), porta);
    ASSERT_TRUE(sefaz->escutando());
    {
        TF_NFc000_Gerenciador gerenciador;
        ASSERT_TRUE(mostrarAtiva(gerenciador));
        int linha = -1;
        for (int i = 0; i < int(gerenciador.linhas().size()); ++i)
            if (gerenciador.linhas()[std::size_t(i)].chave == segunda[1])
                linha = i;
        ASSERT_GE(linha, 0);
        EXPECT_EQ(gerenciador.linhas()[std::size_t(linha)].statusNome, QStringLiteral("CONTINGÊNCIA"));
        gerenciador.selecionar(linha);
        mensagens().responder(RespOK); // what became of each note of the sale
        QTest::mouseClick(gerenciador.btnEnviar, Qt::LeftButton);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Situação das NFC-e desta venda após o envio")));
        capturar(gerenciador, QStringLiteral("primeiro_dia_gerenciador_reenviada"));
        for (const LinhaGerenciadorNFCe& l : gerenciador.linhas()) {
            if (l.chave == segunda[1]) {
                EXPECT_EQ(l.statusNome, QStringLiteral("ENVIADA")) << l.statusNF.toStdString();
            }
        }
        // The sent note's details: its stored nfeProc and the authority's reason, no longer the signed copy.
        for (int i = 0; i < int(gerenciador.linhas().size()); ++i)
            if (gerenciador.linhas()[std::size_t(i)].chave == segunda[1])
                gerenciador.selecionar(i);
        EXPECT_EQ(gerenciador.lblArquivo->text(), contingencia.chave + QStringLiteral("-nfce.xml"));
        EXPECT_EQ(gerenciador.lblMotivo->text(), QStringLiteral("Autorizado o uso da NF-e"));
        gerenciador.close();
    }
    EXPECT_EQ(nfce(segunda[1]).status, QStringLiteral("100"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const QString reenviada = lerArquivo(QDir(pastaNFCe).filePath(contingencia.chave + QStringLiteral("-nfce.xml")));
    EXPECT_TRUE(reenviada.contains(QStringLiteral("<nfeProc")) && reenviada.contains(QStringLiteral("<protNFe")))
        << reenviada.left(300).toStdString();
    for (const char* serie : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
        EXPECT_EQ(dfe::teste::validarEsquema(reenviada, QString::fromLatin1(serie)), QString()) << serie;
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from VEN_NF N join VEN_BASIC B on B.CHAVE_TABELA = N.CHAVE_TABELA "
                                    "where B.ORIGEM_DOC = 'PED01-3' and N.STATUS_NF = '100'")),
        QStringLiteral("1"));
    EXPECT_EQ(nfce(segunda[0]).status, QStringLiteral("102")); // the abandoned number, voided

    // The order saved while the NFC-e was off, issued now from the consultation: its item carries the product's
    // fiscal data.
    {
        TF_Cons_VenOrca consulta;
        ASSERT_TRUE(mostrarAtiva(consulta));
        int linha = -1;
        for (int i = 0; i < consulta.lista().quantidade(); ++i)
            if (consulta.lista().linha(i).numero == QStringLiteral("PED01-1"))
                linha = i;
        ASSERT_GE(linha, 0);
        consulta.DBGridConsultar->selectRow(linha);
        QTest::mouseClick(consulta.BtnNfce, Qt::LeftButton);
        consulta.close();
    }
    const QList<int> daPrimeira = notasDoPedido(QStringLiteral("PED01-1"));
    ASSERT_EQ(daPrimeira.size(), 1) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    const NFCeGravada posterior = nfce(daPrimeira.first());
    EXPECT_EQ(posterior.status, QStringLiteral("100"));
    const QString xmlPosterior = lerArquivo(QDir(pastaNFCe).filePath(posterior.chave + QStringLiteral("-nfce.xml")));
    EXPECT_EQ(tag(xmlPosterior, QStringLiteral("NCM")),
        linhas(QStringLiteral("select CODIGO_MERCOSUL from PRODUTOS where CODIGO = '000000003.52'")));
    EXPECT_EQ(tag(xmlPosterior, QStringLiteral("CFOP")), QStringLiteral("5102"));
    EXPECT_EQ(chaveDoPedido(QStringLiteral("PED01-1")) > 0, true);

    EXPECT_TRUE(sefaz->erros().isEmpty()) << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

// A new installation's pizzeria: the fraction dialog offers halves, thirds and quarters.
TEST_F(PrimeiroDia, FracoesDeUmaInstalacaoNova)
{
    QStringList vistas;
    naTelaModal<TFFracaoProduto>([&](TFFracaoProduto& d) {
        for (int i = 0; i < d.GridItens->rowCount(); ++i)
            vistas << d.GridItens->item(i, 0)->text();
        d.GridItens->setCurrentCell(2, 0);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(Escolhe_Fracao(QStringLiteral("PIZZA")), 4);
    EXPECT_EQ(vistas,
        QStringList({ QStringLiteral("2 - MEIA (1/2)"), QStringLiteral("3 - TERÇO (1/3)"),
            QStringLiteral("4 - QUARTO (1/4)") }));
}

// Every screen of the first day fits a 1366 x 768 screen (less the desktop's panel): nothing the user
// needs lies beyond its edge.
TEST_F(PrimeiroDia, TelasCabemEm1366x768)
{
    logon();
    if (HasFatalFailure())
        return;
    // What a form needs at least: on a smaller screen it opens within it (and its pages scroll).
    const QSize tela(1366, 728);
    const auto cabe = [&tela](QWidget& janela) {
        janela.show();
        QApplication::processEvents();
        const QSize minimo = janela.minimumSizeHint();
        EXPECT_LE(minimo.width(), tela.width()) << janela.metaObject()->className();
        EXPECT_LE(minimo.height(), tela.height()) << janela.metaObject()->className();
        janela.hide();
    };
    {
        TF_Produtos janela;
        cabe(janela);
    }
    {
        TF_Clientes janela;
        cabe(janela);
    }
    {
        TF_Funcionarios janela;
        cabe(janela);
    }
    {
        TF_Ped010_Dados_Entra janela;
        cabe(janela);
    }
    {
        TF_Cons_VenOrca janela;
        cabe(janela);
    }
    {
        TF_ConfigPrincipal janela;
        cabe(janela);
    }
}

} // namespace
} // namespace pellurix
