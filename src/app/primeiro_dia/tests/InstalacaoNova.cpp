/*
 * Drives a newly made installation through the program's own windows, with keystrokes and mouse
 * clicks, for tests that configure it, register a customer, enter and close an order, and set up a
 * test SEFAZ. SetUp() repeats the start of main() up to an open, checked database, and logon()
 * then opens the session. Answers to messages and dialogs are queued in mensagens() and entradas()
 * before the action that asks for them, because that action runs to its end before the next line.
 * An ASSERT here leaves only the function it stands in, so callers go on unless they test
 * HasFatalFailure().
 */
#include "app/primeiro_dia/tests/InstalacaoNova.h"

#include "app/Instalacao.h"
#include "app/Subsistemas.h"
#include "app/VerificacaoChave.h"
#include "config/ConfigNFE_DFX.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "platform/Caminhos.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/ImpressaoRelatorios.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Senhas.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/logon/forms/TF_MudarSenha.h"
#include "shell/logon/forms/TF_Senha.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace pellurix {

namespace {

// The shop's printer: whatever is printed on it becomes a PDF file, drawn by the program's own page
// renderer, as a PDF printer of the desktop would.
class ImpressoraPdf : public FonteImpressoras {
public:
    QStringList nomes() const override { return { QStringLiteral("PDF") }; }
    QString padrao() const override { return QStringLiteral("PDF"); }
};

// Fixes the output path at construction, so every report printed during a test goes to that one
// path. A preview counts as a failure: a test that prints must reach imprimir().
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

} // namespace

InstalacaoNova::InstalacaoNova() = default;
// Defined where TF_DadosCad is a complete type, which the unique_ptr in m_dados needs in order to
// destroy it.
InstalacaoNova::~InstalacaoNova() = default;

void InstalacaoNova::SetUp()
{
    AmbienteTeste::SetUp();
    // A failed ASSERT in the base SetUp() returns from that function only. Without this test the
    // installation would be prepared on an environment that was not set up.
    if (HasFatalFailure())
        return;
    // What the program does at start, in its order (main.cpp).
    Inicializa_Variaveis_Globais();
    // Both key checks return the text of the problem, so an empty text means the key serves.
    ASSERT_TRUE(Verifica_Chave_Instalacao().isEmpty());
    // The new installation as the program makes it: the demo database and the official schemas.
    const QString esquemas = dfe::teste::pastaEsquemas();
    // The returned notice must not be empty: on a first start the call has something to report. An
    // empty schema folder is passed on as empty, since joining the subfolder to it would yield a
    // relative path under the current directory.
    ASSERT_FALSE(Prepara_Instalacao(bancoModelo(),
        esquemas.isEmpty() ? QString() : QDir(esquemas).filePath(QStringLiteral("PL_009_V4")),
        dfe::teste::pastaEsquemasNFSe())
                     .isEmpty());
    Instala_Janelas_Acesso();
    Define_Versao_Sistema(QApplication::applicationVersion());
    Instala_Servicos_Subsistemas();
    // Created before the connection is opened, as in main(), and kept until TearDown() because the
    // whole test uses the database.
    m_dados = std::make_unique<TF_DadosCad>();
    ASSERT_TRUE(Conecta_Banco_Dados(QStringLiteral("Database"), false));
    ASSERT_TRUE(Verifica_Chave_Banco().isEmpty());
    ASSERT_TRUE(Verifica_Configuracao_Estrutura());
    // The printer source and the report output are replaced for the whole process, not for this
    // object, so TearDown() must take both back.
    definirFonteImpressoras(std::make_unique<ImpressoraPdf>());
    definirSaidaRelatorioGrafico(std::make_unique<SaidaPdf>(pasta(QStringLiteral("pedido.pdf"))));
    // A window nobody answers would hold the test for ever: one left open for 15 s fails the test and
    // is closed.
    m_vigia.setInterval(15000);
    // The timer still fires while a modal dialog blocks the test, because the dialog runs its own
    // event loop. At each tick the active modal QDialog, if there is one, is reported by class and
    // title.
    QObject::connect(&m_vigia, &QTimer::timeout, [] {
        if (auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "janela sem resposta: " << janela->metaObject()->className() << " "
                          << janela->windowTitle().toStdString();
            // Ends the dialog's loop as a cancel would, so the blocked call returns and the test
            // can go on to its end.
            janela->done(QDialog::Rejected);
        }
    });
    m_vigia.start();
}

void InstalacaoNova::TearDown()
{
    // Undoes SetUp() before the base class takes its environment down: the substitutes go first,
    // then the timer, then the data module.
    definirSaidaRelatorioGrafico(nullptr);
    definirFonteImpressoras(nullptr);
    m_vigia.stop();
    m_dados.reset();
    AmbienteTeste::TearDown();
}

// Opens the session as user 1 of branch 1. If the technician's password does not yet find user 1,
// the first access is played out before: the initial password is refused, then changed in the
// password window, and only then does the normal logon run.
void InstalacaoNova::logon()
{
    const QString senha = QLatin1String(kSenhaDoTecnico);
    if (Localiza_Usuario_Por_Senha(senha) != 1) {
        // The installation's password opens nothing: the logon window says so and stays open.
        mensagens().responder(RespOK);
        // Two answers are needed: the password, then a cancel, since the refused logon leaves its
        // window open and would wait for more input.
        entradas().escolher(0, QStringLiteral("1"));
        entradas().cancelar();
        ASSERT_FALSE(Mostra_Logon(QStringLiteral("Digite a senha : "), false, true));
        ASSERT_TRUE(mensagens().exibiu(QStringLiteral("deve ser trocada antes do primeiro acesso")));
        // "Alt. Senha": the current password, the new one twice, OK, "Sim" to save it.
        TF_MudarSenha mudar;
        mudar.show();
        QTest::keyClicks(mudar.cAtual, QStringLiteral("1"));
        QTest::keyClicks(mudar.cNova, senha);
        QTest::keyClicks(mudar.cConfirmar, senha);
        // Queued before the click, because the question is asked and answered while the click on
        // OK is being handled.
        mensagens().responder(RespSim);
        QTest::mouseClick(mudar.BtnOK, Qt::LeftButton);
        ASSERT_EQ(mudar.result(), QDialog::Accepted) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    }
    entradas().escolher(0, senha);
    ASSERT_TRUE(Mostra_Logon(QStringLiteral("Digite a senha : "), false, true));
    ASSERT_EQ(sessao().iCodigoUsuario, 1);
    ASSERT_EQ(sessao().iCodigoFilial, 1);
    ASSERT_TRUE(Prepara_Sessao_Logada());
}

// Enters one item line, starting from any focus in the order screen. Enter on the code must lead
// to the quantity, and two Enters from there must lead back to the code, which leaves the screen
// ready for the next item. The focused widget is read again for each key because each Enter may
// move it.
void InstalacaoNova::item(TF_Ped010_Dados_Entra& tela, const QString& codigo, const QString& quantidade)
{
    digitar(tela.C_CodigoItem, codigo);
    tecla(tela.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_quantidade_Item);
    digitar(tela.C_quantidade_Item, quantidade);
    tecla(tela.focusWidget(), Qt::Key_Return);
    tecla(tela.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(tela.focusWidget(), tela.C_CodigoItem);
}

// Takes the order from the items to the closing tab with two F12 keys, passing through the
// customer tab. With an empty CPF nothing is typed there and the order keeps the customer it has.
void InstalacaoNova::fechamento(TF_Ped010_Dados_Entra& tela, const QString& cpf)
{
    // The first F12 asks for a choice; its first option is queued here.
    entradas().escolher(0);
    tecla(tela.focusWidget(), Qt::Key_F12);
    // The dialog just answered may have taken the activation away, and the focus checks below need
    // this window active again.
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Cliente);
    if (!cpf.isEmpty()) {
        QTest::keyClicks(tela.focusWidget(), cpf);
        tecla(tela.focusWidget(), Qt::Key_Return);
    }
    tecla(tela.focusWidget(), Qt::Key_F12);
    ASSERT_EQ(tela.abaAtual(), AbaPedido::Fechamento);
}

// Types one payment line in the order plan, due date, value, checking the focus before each field
// so that no text lands in the wrong one. Nothing is checked after the last Enter: its effect is
// left for the caller to verify.
void InstalacaoNova::linhaPagamento(
    TF_Ped010_Dados_Entra& tela, int plano, const QDate& vencimento, const QString& valor)
{
    TF_Ped010_AbaFechamento& aba = *tela.abaFechamento();
    const auto foco = [&tela] { return tela.focusWidget(); };
    // F5 brings the focus to the plan field when it is elsewhere, as it may be after an earlier
    // line.
    if (foco() != aba.C_CodigoPlano)
        tecla(foco(), Qt::Key_F5);
    ASSERT_EQ(foco(), aba.C_CodigoPlano);
    QTest::keyClicks(foco(), QString::number(plano));
    tecla(foco(), Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_VencimentoPlano);
    // Selects the content so that the typed digits replace it. The date goes in without
    // separators: 5 March 2025 is typed as 05032025.
    aba.C_VencimentoPlano->selectAll();
    QTest::keyClicks(foco(), vencimento.toString(QStringLiteral("ddMMyyyy")));
    tecla(foco(), Qt::Key_Return);
    ASSERT_EQ(foco(), aba.C_ValorLiqPlano);
    aba.C_ValorLiqPlano->selectAll();
    QTest::keyClicks(foco(), valor);
    tecla(foco(), Qt::Key_Return);
}

// Registers a customer on the screen and returns the code read back from the database, or an empty
// text if the record is not there. The inner block destroys the screen before the query runs.
QString InstalacaoNova::cadastrarCliente()
{
    {
        TF_Clientes tela;
        // ASSERT needs a function returning void, and this method returns a QString. The lambda
        // gives it one, and the screen is closed below even when a check fails.
        [&] {
            ASSERT_TRUE(mostrarAtiva(tela));
            tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F4); // Novo
            digitarCliente(tela, QStringLiteral("52998224725"), QStringLiteral("ana souza"));
            digitar(tela.edit(QStringLiteral("C_Limite")), QStringLiteral("1000"));
            // The city's code names the city and its state.
            EXPECT_EQ(tela.edit(QStringLiteral("C_Cidade"))->text().toUpper(), QStringLiteral("BRASÍLIA"));
            EXPECT_EQ(tela.edit(QStringLiteral("C_Estado"))->text(), QStringLiteral("DF"));
            tecla(tela.focusWidget() ? tela.focusWidget() : &tela, Qt::Key_F12); // Gravar
            ASSERT_EQ(tela.estado(), EstadoCadastro::Navegando)
                << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
        }();
        tela.close();
    }
    // The name was typed in lower case and is looked up in capitals, so this also checks that it
    // was stored in capitals.
    const QString cliente = linhas(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where NOME = 'ANA SOUZA'"));
    EXPECT_FALSE(cliente.isEmpty());
    return cliente;
}

// Sets a configuration control by name, in the way its kind requires: check box, list, text field
// or group of options. For a check box "S" means checked and any other value unchecked.
void definirControle(TF_ConfigPrincipal& tela, const char* nome, const QString& valor)
{
    QWidget* w = tela.controle(QString::fromLatin1(nome));
    ASSERT_NE(w, nullptr) << nome;
    // Each tab the control lies on is brought forward, as the user clicks it.
    for (QWidget* pai = w->parentWidget(); pai; pai = pai->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(pai))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(w))
                    abas->setCurrentIndex(i);
    // A click toggles, so it is sent only when the state differs. It is aimed 5 pixels from the
    // left edge, at the mark, because a wide check box ignores clicks on the blank space after its
    // text.
    if (auto* marca = qobject_cast<QCheckBox*>(w)) {
        if (marca->isChecked() != (valor == QLatin1String("S")))
            QTest::mouseClick(marca, Qt::LeftButton, {}, QPoint(5, marca->height() / 2));
        ASSERT_EQ(marca->isChecked(), valor == QLatin1String("S")) << nome;
    } else if (auto* lista = qobject_cast<QComboBox*>(w)) {
        // An exact item is preferred, and free text is used only if the list is editable. A value
        // that fits neither leaves the list unchanged and fails the check below.
        const int i = lista->findText(valor);
        if (i >= 0)
            lista->setCurrentIndex(i);
        else if (lista->isEditable())
            lista->setCurrentText(valor);
        ASSERT_EQ(lista->currentText(), valor) << nome;
    } else if (auto* campo = qobject_cast<QLineEdit*>(w)) {
        digitar(campo, valor);
    } else {
        // A group of options: the one whose text is the value.
        QRadioButton* escolhida = nullptr;
        for (QRadioButton* opcao : w->findChildren<QRadioButton*>())
            if (opcao->text().trimmed() == valor)
                escolhida = opcao;
        ASSERT_NE(escolhida, nullptr) << nome;
        QTest::mouseClick(escolhida, Qt::LeftButton, {}, QPoint(5, escolhida->height() / 2));
    }
}

// Starts the test SEFAZ and points the installation to it: company certificate, service table and
// authority file. The session must already hold the system folder. The caller owns the returned
// server and must keep it alive while documents are sent.
std::unique_ptr<teste::SefazTeste> InstalacaoNova::prepararSefaz()
{
    const auto& certificados = dfe::teste::CertificadosTeste::instancia();
    const QString instalacao = plataforma::caminhoLocal(sessao().sPastaSistema);
    auto sefaz = std::make_unique<teste::SefazTeste>(certificados.arquivo(QStringLiteral("servidor.pem")),
        certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")),
        dfe::teste::pastaEsquemas());
    [&] {
        ASSERT_TRUE(QDir(instalacao).mkpath(QStringLiteral("Certificados")));
        // QFile::copy does not overwrite, so a second call on the same installation fails here.
        ASSERT_TRUE(QFile::copy(certificados.arquivo(QStringLiteral("empresa.pfx")),
            QDir(instalacao).filePath(QStringLiteral("Certificados/empresa.pfx"))));
        escrever(QDir(instalacao).filePath(QStringLiteral("DfxNFeServicos.ini")),
            sefaz->tabelaServicos(QStringLiteral("DF")));
        // Not written by this method: the schema must already have been put there by
        // Prepara_Instalacao() in SetUp().
        EXPECT_TRUE(QFileInfo::exists(QDir(instalacao).filePath(QStringLiteral("Schemas/nfe_v4.00.xsd"))));
        ASSERT_TRUE(Grava_Valor_Ini(arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal,
            certificados.arquivo(QStringLiteral("ca.pem"))));
    }();
    return sefaz;
}

// Only fills the fields: the screen must already accept typing, and saving is left to the caller,
// as cadastrarCliente() does with F12.
void InstalacaoNova::digitarCliente(TF_Clientes& tela, const QString& cpf, const QString& nome)
{
    digitar(tela.edit(QStringLiteral("C_CPF_CGC")), cpf);
    digitar(tela.edit(QStringLiteral("C_Nome")), nome);
    digitar(tela.edit(QStringLiteral("C_Endereco")), QStringLiteral("quadra 302 conjunto 4"));
    digitar(tela.edit(QStringLiteral("C_numero")), QStringLiteral("12"));
    digitar(tela.edit(QStringLiteral("C_Bairro")), QStringLiteral("asa sul"));
    digitar(tela.edit(QStringLiteral("C_CodigoCidade")), QStringLiteral("5300108"));
}

// Opens the configuration window, lets the caller fill it and confirms with OK. A fatal failure
// returns before OK, so half-filled settings are not confirmed. The window closing is the sign
// that the values were accepted; otherwise the unexpected messages are shown.
void InstalacaoNova::configurar(const std::function<void(TF_ConfigPrincipal&)>& preencher)
{
    TF_ConfigPrincipal tela;
    ASSERT_TRUE(mostrarAtiva(tela));
    preencher(tela);
    if (::testing::Test::HasFatalFailure())
        return;
    QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
    ASSERT_FALSE(tela.isVisible()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

void InstalacaoNova::configurarNFSe()
{
    // If one control fails, the remaining ones are still set, since the ASSERT leaves only
    // definirControle(); configurar() then stops before OK.
    configurar([](TF_ConfigPrincipal& tela) {
        definirControle(tela, "cbRegime", QStringLiteral("1 - Microempresa Municipal"));
        definirControle(tela, "edSerieNFSe", QStringLiteral("1"));
        definirControle(tela, "cbAmbienteNFSe", QStringLiteral("Homologação"));
        definirControle(tela, "cbCNAE", QStringLiteral("9511800"));
        definirControle(tela, "cbRamoServico", QStringLiteral("14.01"));
        definirControle(tela, "edCodTribMun", QStringLiteral("140100"));
    });
}

// Keeps the order of main(): the document screens are linked before the window is shown. Pending
// events are processed so that callers find it already laid out.
std::unique_ptr<TF_Menu_Pellurix> abrirJanelaPrincipal()
{
    auto menu = std::make_unique<TF_Menu_Pellurix>();
    Liga_Documentos_Tela_Cheia(*menu);
    menu->show();
    QApplication::processEvents();
    return menu;
}

// Finds the button by object name. A missing one is recorded as a failure that does not stop the
// test, so the caller receives null and must not use it unchecked.
QToolButton* botaoBarra(TF_Menu_Pellurix& menu, const char* comando)
{
    QToolButton* botao = menu.barraFerramentas()->findChild<QToolButton*>(QLatin1String(comando));
    EXPECT_NE(botao, nullptr) << comando;
    return botao;
}

// Tells whether the main menu is available. Menu bar, tool bar and the Ctrl+F5 shortcut must
// change together: a visible menu bar with a hidden tool bar fails the test and returns false.
bool menuLivre(TF_Menu_Pellurix& menu)
{
    const bool barra = menu.menuBar()->isVisible();
    const bool ferramentas = menu.barraFerramentas()->isVisible();
    const bool atalho
        = menu.acao(QStringLiteral("MI_Inv_Venda"))->shortcut() == QKeySequence(QStringLiteral("Ctrl+F5"));
    EXPECT_EQ(barra, ferramentas);
    EXPECT_EQ(barra, atalho);
    return barra && ferramentas && atalho;
}

// Compares the whole caption, including the mark of a mnemonic, so "OK" does not find "&OK".
// Hidden buttons are skipped, and null means none was found.
QPushButton* botao(QWidget& janela, const QString& legenda)
{
    for (QPushButton* b : janela.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == legenda)
            return b;
    return nullptr;
}

// Processes the pending events after the key, so that a focus change it posted is done before the
// caller reads focusWidget().
void tecla(QWidget* alvo, int codigo, Qt::KeyboardModifiers mods)
{
    EntradasRoteirizadas::enviarTecla(alvo, codigo, mods);
    QApplication::processEvents();
}

// Replaces the field's content as a user would. The selection is made after the focus events,
// which may change it. An empty text types nothing and so leaves the old content in place. The
// focus stays in the field, so whatever runs on leaving it waits for the next move.
void digitar(QLineEdit* campo, const QString& texto)
{
    ASSERT_NE(campo, nullptr);
    campo->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
    QApplication::processEvents();
}

// Flattens a result for comparison: columns joined by ";" and rows by "|", as in "1;ANA|2;RUI". No
// rows give an empty text, and so does a single empty field. Separators inside the values are not
// escaped.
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

// Returns what the program printed, or an empty text if it does not start, exceeds 30 s or exits
// with a code other than 0. A program that prints nothing therefore looks the same as a failed
// one.
QString saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0)
        return {};
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// Returns the content of the first element with this name, provided its opening tag has no
// attributes. For "<cStat>100</cStat>" the tag is found at 0, the content starts at 0 + 5 + 2 = 7,
// the closing tag is at 10, and the 3 characters between are "100".
QString tag(const QString& xml, const QString& nome)
{
    const qsizetype i = xml.indexOf(QLatin1Char('<') + nome + QLatin1Char('>'));
    if (i < 0)
        return {};
    const qsizetype inicio = i + nome.size() + 2;
    return xml.mid(inicio, xml.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), inicio) - inicio);
}

// Replaces any earlier content. The folder must exist, since opening the file does not create it.
void escrever(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << arquivo.toStdString();
    f.write(conteudo);
}

// Does nothing unless PELLURIX_CAPTURAS names a folder, so ordinary runs write no images. Events
// are processed first so that the picture shows the window's current state.
void capturar(QWidget& janela, const QString& nome)
{
    const QString capturas = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (capturas.isEmpty())
        return;
    QDir().mkpath(capturas);
    QApplication::processEvents();
    janela.grab().save(QDir(capturas).filePath(nome + QStringLiteral(".png")));
}

// A file that cannot be opened gives the same empty text as an empty file.
QString lerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace pellurix
