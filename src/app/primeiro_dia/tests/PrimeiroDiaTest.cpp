#include "app/Instalacao.h"
#include "app/Subsistemas.h"
#include "app/VerificacaoChave.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_Lista_Impressora.h"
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
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/logon/forms/TF_Senha.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

// Failures show the texts.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace pellurix {
namespace {

// The shop's printer: whatever is printed on it becomes a PDF file, drawn by the program's own page
// renderer, as a PDF printer of the desktop would.
class ImpressoraPdf : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("PDF") }; }
    QString padrao() const override { return QStringLiteral("PDF"); }
};

class SaidaPdf : public SaidaRelatorioGrafico {
public:
    explicit SaidaPdf(QString arquivo)
        : m_arquivo(std::move(arquivo))
    {
    }
    void visualizar(const RelatorioBandas&) override { ADD_FAILURE() << "a preview was not asked for"; }
    bool imprimir(const RelatorioBandas& relatorio) override { return Gera_PDF_Relatorio(relatorio, m_arquivo); }

private:
    QString m_arquivo;
};

// The rows of a statement, columns joined by ";" and rows by "|".
QString linhas(const QString& sql)
{
    QSqlQuery q = Executa_Select(sql);
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.record().count(); ++i)
            colunas << textoDoCampo(q, i).trimmed();
        resultado << colunas.join(QLatin1Char(';'));
    }
    return resultado.join(QLatin1Char('|'));
}

// Runs `acao` on the modal window of that kind as soon as the step that follows opens it.
template <class Janela> void aoAbrir(std::function<void(Janela&)> acao)
{
    auto* espera = new QTimer;
    espera->setInterval(20);
    QObject::connect(espera, &QTimer::timeout, [espera, acao] {
        if (auto* janela = dynamic_cast<Janela*>(QApplication::activeModalWidget())) {
            espera->stop();
            espera->deleteLater();
            acao(*janela);
        }
    });
    espera->start();
}

void tecla(QWidget* alvo, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    EntradasRoteirizadas::enviarTecla(alvo, codigo, mods);
    QApplication::processEvents();
}

// Clicks the field and types into it, as a user does.
void digitar(QLineEdit* campo, const QString& texto)
{
    ASSERT_NE(campo, nullptr);
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QApplication::processEvents();
}

// A new user's first day on a new installation made by the program's own installer, with the demo data
// as shipped, through the real windows: logon, a product and a client registered, a sale of two items
// closed with cash and three bank slips, the sale found again in the consultation and printed.
class PrimeiroDia : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        if (HasFatalFailure())
            return;
        // What the program does at start, in its order (main.cpp).
        Inicializa_Variaveis_Globais();
        ASSERT_TRUE(Verifica_Chave_Instalacao().isEmpty());
        ASSERT_FALSE(Prepara_Instalacao(bancoModelo()).isEmpty());
        Instala_Janelas_Acesso();
        Instala_Servicos_Subsistemas();
        m_dados = std::make_unique<TF_DadosCad>();
        ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
        ASSERT_TRUE(Verifica_Chave_Banco().isEmpty());
        ASSERT_TRUE(Verifica_Configuracao_Estrutura());
        definirFonteImpressoras(std::make_unique<ImpressoraPdf>());
        definirSaidaRelatorioGrafico(std::make_unique<SaidaPdf>(pasta(QStringLiteral("pedido.pdf"))));
        // A window nobody answers would hold the test for ever: one left open for 15 s fails the test and
        // is closed.
        m_vigia.setInterval(15000);
        QObject::connect(&m_vigia, &QTimer::timeout, [] {
            if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "janela sem resposta: " << janela->metaObject()->className() << " "
                              << janela->windowTitle().toStdString();
                janela->done(QDialog::Rejected);
            }
        });
        m_vigia.start();
    }
    void TearDown() override
    {
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        m_vigia.stop();
        m_dados.reset();
        AmbienteTeste::TearDown();
    }

    std::unique_ptr<TF_DadosCad> m_dados;
    QTimer m_vigia;
};

TEST_F(PrimeiroDia, CadastraVendeConsultaEImprime)
{
    const QDate hoje = plataforma::hoje();
    const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };

    // Logon: the demo's principal user types "1" in the logon window.
    entradas().escolher(0, QStringLiteral("1"));
    ASSERT_TRUE(Mostra_Logon(QStringLiteral("Digite a senha : "), false, true));
    ASSERT_EQ(sessao().iCodigoUsuario, 1);
    ASSERT_EQ(sessao().iCodigoFilial, 1);
    ASSERT_TRUE(Prepara_Sessao_Logada());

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
    {
        TF_Clientes tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F4); // Novo
        digitar(tela.edit(QStringLiteral("C_CPF_CGC")), QStringLiteral("52998224725"));
        digitar(tela.edit(QStringLiteral("C_Nome")), QStringLiteral("ana souza"));
        digitar(tela.edit(QStringLiteral("C_Endereco")), QStringLiteral("quadra 302 conjunto 4"));
        digitar(tela.edit(QStringLiteral("C_numero")), QStringLiteral("12"));
        digitar(tela.edit(QStringLiteral("C_Bairro")), QStringLiteral("asa sul"));
        digitar(tela.edit(QStringLiteral("C_CodigoCidade")), QStringLiteral("5300108"));
        digitar(tela.edit(QStringLiteral("C_Limite")), QStringLiteral("1000"));
        tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F12); // Gravar
        ASSERT_EQ(tela.estado(), EstadoCadastro::Navegando)
            << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        tela.close();
    }
    const QString cliente = linhas(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where NOME = 'ANA SOUZA'"));
    ASSERT_FALSE(cliente.isEmpty());

    // The sale: two staplers and three notebooks, 137,50; the client by her CPF; 37,50 in cash and three
    // bank slips.
    auto pedido = std::make_unique<TF_Ped010_Dados_Entra>();
    TF_Ped010_Dados_Entra& tela = *pedido;
    ASSERT_TRUE(mostrarAtiva(tela));
    const auto foco = [&tela] { return tela.focusWidget(); };
    const auto item = [&](const QString& codigo, const QString& quantidade) {
        digitar(tela.C_CodigoItem, codigo);
        tecla(foco(), Qt::Key_Return);
        ASSERT_EQ(foco(), tela.C_quantidade_Item);
        digitar(tela.C_quantidade_Item, quantidade);
        tecla(foco(), Qt::Key_Return);
        tecla(foco(), Qt::Key_Return);
        ASSERT_EQ(foco(), tela.C_CodigoItem);
    };
    item(produto, QStringLiteral("2"));
    item(QStringLiteral("000000003.52"), QStringLiteral("3"));
    ASSERT_EQ(tela.documento().TabItens.size(), 2);
    EXPECT_EQ(tela.Painel_Tot_Itens->text(), QStringLiteral("R$ 137,50"));

    entradas().escolher(0); // an order, not a quote
    tecla(foco(), Qt::Key_F12);
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Cliente);
    QTest::keyClicks(foco(), QStringLiteral("52998224725"));
    tecla(foco(), Qt::Key_Return);
    ASSERT_EQ(tela.C_CodigoClienteB->text().trimmed(), cliente);
    tecla(foco(), Qt::Key_F12);
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Fechamento);

    TF_Ped010_AbaFechamento& aba = *tela.abaFechamento();
    EXPECT_EQ(aba.C_TotalLiq->text(), QStringLiteral("137,50"));
    tecla(foco(), Qt::Key_F5);
    ASSERT_EQ(foco(), aba.C_CodigoPlano);
    tecla(foco(), Qt::Key_F11); // the automatic cash line goes: the lines are typed
    const auto linhaPagamento = [&](int plano, const QDate& vencimento, const QString& valor) {
        if (foco() != aba.C_CodigoPlano)
            tecla(foco(), Qt::Key_F5);
        ASSERT_EQ(foco(), aba.C_CodigoPlano);
        QTest::keyClicks(foco(), QString::number(plano));
        tecla(foco(), Qt::Key_Return);
        ASSERT_EQ(foco(), aba.C_VencimentoPlano);
        aba.C_VencimentoPlano->selectAll();
        QTest::keyClicks(foco(), data(vencimento).remove(QLatin1Char('/')));
        tecla(foco(), Qt::Key_Return);
        ASSERT_EQ(foco(), aba.C_ValorLiqPlano);
        aba.C_ValorLiqPlano->selectAll();
        QTest::keyClicks(foco(), valor);
        tecla(foco(), Qt::Key_Return);
    };
    linhaPagamento(1, hoje, QStringLiteral("37,50"));
    linhaPagamento(8, hoje.addDays(30), QStringLiteral("33,34"));
    linhaPagamento(8, hoje.addDays(60), QStringLiteral("33,33"));
    linhaPagamento(8, hoje.addDays(90), QStringLiteral("33,33"));
    ASSERT_EQ(aba.GridPlanos->rowCount(), 4);
    EXPECT_EQ(aba.Panel_TotalPlanosPagto->text(), QStringLiteral("137,50"));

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
    entradas().escolher(0, QStringLiteral("1"));
    ASSERT_TRUE(Mostra_Logon(QStringLiteral("Digite a senha : "), false, true));
    ASSERT_TRUE(Prepara_Sessao_Logada());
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
