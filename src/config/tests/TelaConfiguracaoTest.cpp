#include "config/AbasFormularios.h"
#include "config/AbasNotas.h"
#include "config/GravacaoConfiguracao.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/tests/ConfiguracaoTeste.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/forms/Aparencia.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/ini/ArquivoIni.h"
#include "shell/logon/Logon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

namespace pellurix {
namespace {

class TelaConfiguracao : public ConfiguracaoTeste {
protected:
    void TearDown() override
    {
        definirJanelaConfiguracao(nullptr);
        ConfiguracaoTeste::TearDown();
    }
    static void preencherTela(TF_ConfigPrincipal& tela)
    {
        ValoresTela valores;
        preencherObrigatorios(valores);
        for (auto it = valores.valores.cbegin(); it != valores.valores.cend(); ++it)
            const_cast<ControlesConfig&>(tela.controles()).definir(it.key(), it.value());
    }
};

TEST_F(TelaConfiguracao, CheckRecusadoNaoGravaNada)
{
    // Each refusal stops the save before anything is written: rows, local INI, titles file.
    const struct {
        const char* controle;
        const char* valor;
        std::initializer_list<int> respostas;
        const char* titulo;
    } casos[] = {
        { "C_CEP", "     -   ", { RespOK }, "ERRO CEP" },
        { "C_PrMGer", "", { RespOK }, "ERRO PRAZO MÉDIO PARA GERENTE" },
        { "C_ViasImpressaoPedBobina", "x", { RespOK }, "ERRO CONFIG" },
        { "C_IncEst", "", { RespSim }, "ATENÇÃO!" }, // "&Voltar"
        { "CB_Registrar_Auditoria", "N", { RespNao }, "CONFIG. DO SISTEMA" },
        { "C_LocalC", "", { RespOK }, "ERRO BOLETAS / DUPLICATAS" },
        { "C_VrExt2L", "x", { RespOK }, "ERRO CHEQUE" },
        { "C_NrMaximoItensNaTelaOS", "", { RespOK }, "ERRO NR. MÁX. DE ÍTENS PERM. NA TELA O.S." },
    };
    sessao().iCodigoFilial = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle);
        TF_ConfigPrincipal tela(true);
        tela.carregar();
        preencherTela(tela);
        const_cast<ControlesConfig&>(tela.controles())
            .definir(QString::fromLatin1(c.controle), QString::fromUtf8(c.valor));
        mensagens().limpar();
        mensagens().responder(c.respostas);
        EXPECT_FALSE(tela.BtnOKClick());
        ASSERT_FALSE(mensagens().registros().isEmpty());
        EXPECT_EQ(mensagens().registros().last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(linhasConfig(2), 0);
        EXPECT_EQ(Le_Valor_Ini(Caminho_Ini_Local(), QStringLiteral("Imp_Fiscal"), QStringLiteral("Imp_Fiscal-Porta")),
            QString());
        EXPECT_FALSE(QFileInfo::exists(pasta(QStringLiteral("Matriz/TitulosCampos_ObsExtensa.txt"))));
    }
}

// Saved from the screen as it opened: a service code the installation has no list for, a time no entry of its
// list shows and a drawer model the list lacks come back as they were stored.
TEST_F(TelaConfiguracao, SalvarSemMexerMantemOQueAsListasNaoMostram)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("OS-RAMO_SERVICO"), QStringLiteral("14.01"), QStringLiteral("N")));
    ASSERT_TRUE(ConfigGrava(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_CONTINGENCIA"), QStringLiteral("15"),
        QStringLiteral("N")));
    Grava_Config_Ini(
        Caminho_Ini_Local(), QStringLiteral("GERAL"), QStringLiteral("MODELO_GAVETA"), QStringLiteral("GAVETA ANTIGA"));
    TF_ConfigPrincipal tela(true);
    tela.carregar();
    EXPECT_EQ(tela.controles().valor(QStringLiteral("cbRamoServico")), QStringLiteral("14.01"));
    ASSERT_TRUE(tela.BtnOKClick());
    EXPECT_EQ(armazenado(QStringLiteral("OS-RAMO_SERVICO"), 1), QStringLiteral("14.01"));
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_TEMPO_DETECTA_CONTINGENCIA"), 1), QStringLiteral("15"));
    EXPECT_EQ(Le_Valor_Ini(Caminho_Ini_Local(), QStringLiteral("GERAL"), QStringLiteral("MODELO_GAVETA")),
        QStringLiteral("GAVETA ANTIGA"));
}

// The direct print's layout on an installation without layout files of its own: the list offers the layouts the
// output choice prints and shows the stored one, and a save made for any other reason keeps it, as it keeps a
// stored name no entry holds (a file since removed).
TEST_F(TelaConfiguracao, LeiautePadraoDaImpressaoDiretaSobreviveAoSalvar)
{
    const QString controle = QStringLiteral("C_LayoutImpressao");
    for (const QString& guardado : { QStringLiteral("6-MEIA_PAGINA.LAY"), QStringLiteral("PEDIDO_REMOVIDO.LAY") }) {
        SCOPED_TRACE(guardado.toStdString());
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Pedido-LayoutImpressaoSerImpresso"), guardado, QStringLiteral("N")));
        TF_ConfigPrincipal tela(true);
        tela.carregar();
        auto* lista = tela.controles().controle<QComboBox>(controle);
        for (const char* oferecido : { "6-MEIA_PAGINA.LAY", "A-PAGINA_INTEIRA_A4.LAY", "5-CUPOM_ELETRONICO.LAY" })
            EXPECT_GE(lista->findText(QString::fromLatin1(oferecido)), 0) << oferecido;
        EXPECT_EQ(tela.controles().valor(controle), guardado);
        ASSERT_TRUE(tela.BtnOKClick());
        EXPECT_EQ(armazenado(QStringLiteral("PEDIDO-LAYOUTIMPRESSAOSERIMPRESSO"), 1), guardado);
    }
}

TEST_F(TelaConfiguracao, FilialNovaEntraDepoisDaPrimeiraConfiguracao)
{
    sessao().iCodigoFilial = 0;
    sessao().iCodigoUsuario = 0;
    definirSenhas({ { 1, "TEC1" } }); // the principal's own, in place of the installation's
    int aberturas = 0;
    definirJanelaConfiguracao([&] {
        ++aberturas;
        TF_ConfigPrincipal tela(true);
        tela.carregar();
        preencherTela(tela);
        return tela.BtnOKClick();
    });
    mensagens().responder(RespOK); // "CONFIGURAR SISTEMA"
    EXPECT_EQ(Confirma_Logon(PedidoLogon { QStringLiteral("TEC1"), 2 }), 1);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(sessao().iCodigoFilial, 2);
    EXPECT_TRUE(Existe_Config_Filial());
    EXPECT_EQ(armazenado(QStringLiteral("EMPRESA-NOME"), 2), QStringLiteral("LOJA NOVA LTDA"));

    // The next logon finds the configuration and opens no window.
    EXPECT_EQ(Confirma_Logon(PedidoLogon { QStringLiteral("TEC1"), 2 }), 1);
    EXPECT_EQ(aberturas, 1);
}

// The texts of the screen a new branch meets: no tab without a title (the hidden fields' page is not shown), and the
// NFC-e's series proposed as 1 with a note saying it is not stored yet, until the save stores it.
TEST_F(TelaConfiguracao, TextosDeUmaFilialNova)
{
    sessao().iCodigoFilial = 2;
    const auto abrir = [](const std::function<void(TF_ConfigPrincipal&)>& ver) {
        TF_ConfigPrincipal tela(true);
        tela.carregar();
        tela.resize(1000, 700);
        tela.show();
        QApplication::processEvents();
        ver(tela);
    };
    abrir([this](TF_ConfigPrincipal& tela) {
        QStringList abas;
        for (int i = 0; i < tela.Pagina->count(); ++i)
            if (tela.Pagina->isTabVisible(i))
                abas << tela.Pagina->tabText(i);
        EXPECT_FALSE(abas.contains(QStringLiteral("_"))) << abas.join(QLatin1Char('|')).toStdString();
        for (const QString& aba : abas)
            EXPECT_TRUE(aba.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << aba.toStdString();
        EXPECT_NE(tela.controle(QStringLiteral("C_Codigo_conv")), nullptr) << "the hidden fields are still kept";

        auto* serie = qobject_cast<QLineEdit*>(tela.controle(QStringLiteral("E_NFCe_Serie_Utilizada")));
        ASSERT_NE(serie, nullptr);
        EXPECT_EQ(serie->text(), QStringLiteral("1"));
        auto* nota = tela.findChild<QLabel*>(QStringLiteral("LbSerieNFCeProposta"));
        ASSERT_NE(nota, nullptr);
        tela.mostrarAba(QStringLiteral("NFC-e"));
        QApplication::processEvents();
        EXPECT_TRUE(nota->isVisible());
        if (const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS"); !capturas.isEmpty())
            tela.grab().save(capturas + QStringLiteral("/configuracao-serie-nfce.png"));
        EXPECT_EQ(nota->text(), Aviso_Serie_NFCe_Proposta());
        preencherTela(tela);
        EXPECT_TRUE(tela.BtnOKClick()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    });
    EXPECT_EQ(armazenado(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), 2), QStringLiteral("1"));
    abrir([](TF_ConfigPrincipal& tela) {
        tela.mostrarAba(QStringLiteral("NFC-e"));
        QApplication::processEvents();
        EXPECT_FALSE(tela.findChild<QLabel*>(QStringLiteral("LbSerieNFCeProposta"))->isVisible());
    });
}

TEST_F(TelaConfiguracao, RegrasDaTela)
{
    ASSERT_TRUE(ConfigGrava(QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), QStringLiteral("55"), QString()));
    TF_ConfigPrincipal tela;
    tela.carregar();
    // The demo CNPJ holds digits: it cannot be changed here.
    EXPECT_FALSE(tela.controle(QStringLiteral("C_CGC"))->isEnabled());
    // Unticking "Indústria" unticks and disables the IPI box.
    auto* industria = qobject_cast<QCheckBox*>(tela.controle(QStringLiteral("cbIndustria")));
    auto* ipi = qobject_cast<QCheckBox*>(tela.controle(QStringLiteral("cbPermitirIPI")));
    industria->setChecked(true);
    ipi->setChecked(true);
    industria->setChecked(false);
    EXPECT_FALSE(ipi->isEnabled());
    EXPECT_FALSE(ipi->isChecked());
    // A stored secret is never shown.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(tela.controle(QStringLiteral("C_SenhaContaSMPT")))->text().isEmpty());

    // The waiter's product: the Federal District tip only for a changed, non-blank code in "DF".
    auto& controles = const_cast<ControlesConfig&>(tela.controles());
    auto* garcon = qobject_cast<QLineEdit*>(tela.controle(QStringLiteral("C_Codigo_Prod_Serv_Garcon")));
    const QString armazenado = garcon->text();
    ASSERT_EQ(armazenado, QStringLiteral("55"));
    controles.definir(QStringLiteral("C_UF"), QStringLiteral("SP"));
    controles.definir(QStringLiteral("C_Codigo_Prod_Serv_Garcon"), QStringLiteral("123"));
    emit garcon->editingFinished();
    controles.definir(QStringLiteral("C_UF"), QStringLiteral("DF"));
    for (const QString& igual : { armazenado, QStringLiteral("NENHUM"), QString() }) {
        controles.definir(QStringLiteral("C_Codigo_Prod_Serv_Garcon"), igual);
        emit garcon->editingFinished();
    }
    EXPECT_TRUE(mensagens().registros().empty());
    controles.definir(QStringLiteral("C_Codigo_Prod_Serv_Garcon"), QStringLiteral("123"));
    mensagens().responder(RespOK);
    emit garcon->editingFinished();
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("NORMAS GORJETA GARÇON NO DF"));
    // It tells what the NFC-e carries: a service line (ISSQN) under the service item used while the NFS-e tab
    // names none.
    for (const char* parte :
        { "grupo ISSQN", "CFOP          : 5,101", "NCM           : 00", "Item da lista de serviços: " })
        EXPECT_TRUE(mensagens().registros()[0].texto.contains(QString::fromUtf8(parte)))
            << parte << mensagens().registros()[0].texto.toStdString();
    // The service item the line will carry: the NFS-e tab's (a group as its first item), 01.01 while it is blank.
    for (const auto& [ramo, item] : { std::pair { "", "serviços: 01.01 (enquanto" },
             std::pair { "14", "serviços: 14.01 (o" }, std::pair { "17.11", "serviços: 17.11 (o" } }) {
        const auto dica
            = Dica_Gorjeta_DF(QStringLiteral("DF"), QStringLiteral("123"), armazenado, QString::fromLatin1(ramo));
        ASSERT_TRUE(dica);
        EXPECT_TRUE(dica->texto.contains(QString::fromUtf8(item))) << ramo << " " << dica->texto.toStdString();
    }

    // The product look-up fills the waiter's product; cancelled, the field keeps its code.
    consultas().escolher({ { QStringLiteral("TabProdutosConsCODIGO"), QStringLiteral("77") } });
    tela.BtnPesquisarProdutoClick();
    EXPECT_EQ(garcon->text(), QStringLiteral("77"));
    consultas().cancelar();
    tela.BtnPesquisarProdutoClick();
    EXPECT_EQ(garcon->text(), QStringLiteral("77"));

    // The unit-price decimals keep 2 to 6; a note otherwise.
    const struct {
        const char* casas;
        const char* nota; // nullptr: accepted
    } casas[] = { { "", "mínimo" }, { "1", "mínimo" }, { "2", nullptr }, { "6", nullptr }, { "7", "máximo" },
        { "9", "máximo" } };
    for (const auto& c : casas) {
        const auto aviso = Confere_Casas_Decimais_VU(QString::fromLatin1(c.casas));
        EXPECT_EQ(
            aviso ? aviso->texto.section(QLatin1Char(' '), 1, 1) : QString(), QString::fromUtf8(c.nota ? c.nota : ""))
            << c.casas;
        EXPECT_EQ(aviso ? aviso->titulo : QString(),
            c.nota ? QStringLiteral("Casas decimais para Valor Unitário") : QString());
    }
}

// With the workstation's skin the screen's tabs and pages take the skin's face colour.
TEST_F(TelaConfiguracao, AbasNaCorDoSkin)
{
    const QColor face(200, 30, 30);
    const QColor antes = corFaceSkin();
    definirCorFaceSkin(face);
    sessao().ConfigLocalMaq.sEvXPStyle = QStringLiteral("S");
    {
        TF_ConfigPrincipal tela(true);
        tela.carregar();
        tela.resize(1000, 700);
        tela.show();
        QApplication::processEvents();
        const QRect aba = tela.Pagina->tabBar()->tabRect(1);
        EXPECT_EQ(tela.Pagina->tabBar()->grab().toImage().pixelColor(aba.left() + 2, aba.bottom() - 2), face);
        EXPECT_EQ(tela.Pagina->currentWidget()->grab().toImage().pixelColor(1, 1), face);
        if (const QByteArray pasta = qgetenv("PELLURIX_CAPTURAS"); !pasta.isEmpty())
            tela.grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/configuracao-skin.png"));
    }
    definirCorFaceSkin(antes);
}

// "Omitir dados da desenvolvedora": the installation's pass phrase keeps the box ticked once the support
// technician authorised; a wrong phrase or a refused authorisation unticks it.
TEST_F(TelaConfiguracao, PalavraPasseDaInstalacaoDeixaOmitirDadosDaDesenvolvedora)
{
    definirSenhas({ { 1, "TEC" } });
    TF_ConfigPrincipal tela;
    tela.carregar();
    auto* caixa = qobject_cast<QCheckBox*>(tela.controle(QStringLiteral("cbSoftwareHouse")));
    ASSERT_NE(caixa, nullptr);
    caixa->setChecked(false);
    const struct {
        bool tecnico;
        const char* frase;
        bool marcada;
    } casos[] = { { true, "13/08/2062", true }, { true, "13/08/2061", false }, { false, nullptr, false } };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.frase ? caso.frase : "recusado");
        caixa->setChecked(false);
        mensagens().responder(caso.tecnico ? RespSim : RespNao);
        if (caso.tecnico) {
            entradas().digitar(QStringLiteral("TEC"));
            entradas().digitar(QString::fromLatin1(caso.frase));
        }
        caixa->click();
        EXPECT_EQ(caixa->isChecked(), caso.marcada);
    }
}

// The slip's test page from the screen: the length typed (not the stored one); 0 is refused with no file; the
// ruler previewed through the text-report output.
TEST_F(TelaConfiguracao, PaginaDeTesteDoBoletoPelaTela)
{
    class SaidaGravada : public SaidaRelatorioTexto {
    public:
        explicit SaidaGravada(int& vistas)
            : m_vistas(vistas)
        {
        }
        bool visualizar(RelatorioTexto&) override { return ++m_vistas > 0; }
        bool imprimir(RelatorioTexto&) override { return false; }

    private:
        int& m_vistas;
    };
    int vistas = 0;
    definirSaidaRelatorioTexto(std::make_unique<SaidaGravada>(vistas));
    TF_ConfigPrincipal tela;
    tela.carregar();
    tela.show();
    const QString arquivo = Arquivo_Pagina_Teste_Boleto();
    QFile::remove(arquivo);
    auto& controles = const_cast<ControlesConfig&>(tela.controles());
    controles.definir(QStringLiteral("C_TamanhoBoleta"), QStringLiteral("0"));
    mensagens().responder({ RespSim, RespOK });
    tela.BtnImp_TesteBoletoClick();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("Qtde Linhas deve ser maior que zero."));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    mensagens().responder(RespNao);
    tela.BtnImp_TesteBoletoClick();
    EXPECT_EQ(vistas, 0);

    controles.definir(QStringLiteral("C_TamanhoBoleta"), QStringLiteral("70"));
    mensagens().responder(RespSim);
    tela.BtnImp_TesteBoletoClick();
    EXPECT_EQ(vistas, 1);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("1234567\r\n"), 70);

    const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (!capturas.isEmpty()) {
        tela.resize(1100, 760);
        for (const char* aba : { "Boletas / Duplicatas", "Boletas c/ cód. de barras", "Cheque", "O.S.", "Etiquetas",
                 "Diversos / Produtos" }) {
            tela.mostrarAba(QString::fromUtf8(aba));
            QApplication::processEvents();
            tela.grab().save(capturas + QStringLiteral("/config-")
                + QString::fromUtf8(aba).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".png"));
        }
    }
    definirSaidaRelatorioTexto(nullptr);
}

} // namespace
} // namespace pellurix
