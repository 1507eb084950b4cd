/*
 * Adds behaviour to controls that ControlesConfig has already built, finding each by its declared
 * name. ligar() connects the signals and adds the extra buttons; antesDeMostrar() fills the choice
 * lists, and depoisDeMostrar() sets the states that depend on the loaded values. Many handlers
 * listen to clicked or activated, which Qt emits for the user's actions and not for changes made
 * by code, so putting a value back asks nothing again. m_carregando refers to the screen's own
 * flag and is read at the time of the event.
 */
#include "config/forms/RegrasAbasNotas.h"
#include "config/forms/TF_ConfigCFOP.h"
#include "config/forms/TF_ConfigNF.h"

#include "config/AbasNotas.h"
#include "config/forms/ControlesConfig.h"
#include "shared/config/Configuracao.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/impressao/RelatorioTexto.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include "shared/core/Sessao.h"
#include "platform/Caminhos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QRegularExpressionValidator>

namespace pellurix {

namespace {
const QString kTituloContingencia = QStringLiteral("Controle de Contingência");

void nota(const QString& titulo, const QString& texto)
{
    ExibeMsg(texto, titulo, MsgInformacao);
}

void Imprime_Teste_NF(int tipo)
{
    // Kind 2 goes straight to the printer; the explanation belongs to the test pages 0 and 1,
    // where 0 passes true to Pagina_Teste_NF and 1 passes false.
    if (tipo != 2)
        nota(QStringLiteral("IMPRIMIR PÁGINA DE TESTE"),
            QStringList { QStringLiteral("Imprimir página de teste."), QString(),
                QStringLiteral("A página de teste conterá apenas os "),
                QStringLiteral("caracteres \"0123456789\", para que o "),
                QStringLiteral("usuário possa se basear pelos números"),
                QStringLiteral("para achar a coluna e a linha da nota fiscal."), QString() }
                .join(QLatin1Char('|')));
    RelatorioTexto relatorio = tipo == 2 ? Ativacao_8LPP_NF() : Pagina_Teste_NF(tipo == 0);
    saidaRelatorioTexto().imprimir(relatorio);
}

void gravarImpressoraEstacao(const QString& impressora)
{
    Grava_Config_Ini(
        Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("IMPRESSORA_PADRAO_NFCE"), impressora);
}

// Chooses again the entry holding the code followed by a blank; none for a blank code.
void escolherCodigo(QComboBox* lista, const QString& codigo)
{
    // Cleared first, so a code that is blank, "01" or not in the list leaves nothing selected.
    lista->setCurrentIndex(-1);
    lista->setEditText(QString());
    if (codigo.trimmed().isEmpty() || codigo.trimmed() == QLatin1String("01"))
        return;
    // The blank added to the code marks its end: "7.0 " does not match an entry "7.02 ...". The
    // first entry that matches is taken.
    for (int i = 0; i < lista->count(); ++i)
        if (lista->itemText(i).contains(codigo.trimmed() + QLatin1Char(' '))) {
            lista->setCurrentIndex(i);
            return;
        }
}
} // namespace

// Both references are kept, not copied, so the controls and the flag must outlive this object.
RegrasAbasNotas::RegrasAbasNotas(ControlesConfig& controles, const bool& carregando, QObject* pai)
    : QObject(pai)
    , m_controles(controles)
    , m_carregando(carregando)
{
}

// Gives null when the name is unknown or the control is not a combo box; the callers here use the
// result without a test, so the declared names must stay as they are.
QComboBox* RegrasAbasNotas::lista(const char* nome) const
{
    return m_controles.controle<QComboBox>(QString::fromLatin1(nome));
}

// Call once, after the controls are built: a second call would connect each signal twice and add
// the buttons again.
void RegrasAbasNotas::ligar()
{
    auto caixa = [this](const char* nome) { return m_controles.controle<QCheckBox>(QString::fromLatin1(nome)); };
    connect(caixa("chkUsaControleContingencia"), &QCheckBox::clicked, this,
        &RegrasAbasNotas::contingenciaAutomaticaClick);
    connect(caixa("chkViasContingencia"), &QCheckBox::clicked, this, &RegrasAbasNotas::duasViasClick);
    connect(caixa("C_Consultar_Antes_Envio"), &QCheckBox::clicked, this, &RegrasAbasNotas::consultarAntesClick);
    // toggled also fires when code changes the box, so the dependent box follows the value while
    // it is loaded as well.
    connect(caixa("rgEmissaoDireta"), &QCheckBox::toggled, this, &RegrasAbasNotas::emissaoDiretaMudou);
    connect(caixa("C_Nunca_Enviar_CodBarras_SEFAZ"), &QCheckBox::clicked, this, [] {
        nota(QStringLiteral("CÓDIGO DE BARRAS DOS PRODUTOS PARA SEFAZ"),
            QStringLiteral("Esta opção de NUNCA ENVIAR CÓDIGO DE BARRAS DOS |PRODUTOS PARA SEFAZ, quando marcado aqui "
                           "no config, |irá ter prioride em cima da opção marcado individual-|mente em cada produto em "
                           "seu cadastro."));
    });
    connect(lista("CB_LayoutNFCPadrao"), &QComboBox::activated, this, &RegrasAbasNotas::layoutNFCeMudou);
    connect(lista("C_Impressora"), &QComboBox::activated, this, &RegrasAbasNotas::impressoraEscolhida);
    connect(lista("cbCNAE"), &QComboBox::activated, this, &RegrasAbasNotas::cnaeEscolhido);
    connect(lista("CB_CRT"), &QComboBox::activated, this, &RegrasAbasNotas::crtMudou);
    // The NFS-e switches that change the ISS sent: only with the technician.
    for (const char* nome : { "cbValorISSZerado", "cbAliqISSZerada" }) {
        QCheckBox* c = caixa(nome);
        // The box has already changed when clicked arrives, so a refusal sets the opposite of
        // marcado. The signals are blocked for that step so that listeners to toggled do not see
        // it.
        connect(c, &QCheckBox::clicked, this, [this, c](bool marcado) {
            if (m_carregando)
                return;
            if (!Pede_Autorizacao_Tecnica(c->text())) {
                const QSignalBlocker bloqueio(c);
                c->setChecked(!marcado);
            }
        });
    }
    QComboBox* salao = lista("rgSalaoParceiro");
    connect(salao, &QComboBox::activated, this, [this, salao](int posicao) {
        // m_salaoAnterior is the last accepted position. Choosing it again asks nothing, and a
        // refusal returns to it: from 0 to 2 without authorisation, the list goes back to 0.
        if (m_carregando || posicao == m_salaoAnterior)
            return;
        if (Pede_Autorizacao_Tecnica(QStringLiteral("Salão-Parceiro")))
            m_salaoAnterior = posicao;
        else
            salao->setCurrentIndex(m_salaoAnterior);
    });
    // Digits only; the complementary text never holds ";" (it separates the pieces of other files).
    const auto digitos = [this](const char* nome) {
        auto* e = m_controles.controle<QLineEdit>(QString::fromLatin1(nome));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    };
    for (const char* nome : { "edSerieNFSe", "edNrNFSInicial", "edTimeout", "edCodTribMun", "C_NrNFCe" })
        digitos(nome);
    // The test pages of the printed invoice's printer, under the page length.
    auto* pagina = m_controles.controle(QStringLiteral("C_TamanhoPagina"));
    auto* formulario = qobject_cast<QFormLayout*>(pagina->parentWidget()->layout());
    auto* botoes = new QWidget(pagina->parentWidget());
    auto* linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *nome, *texto;
        int tipo;
    } testes[] = { { "BtnPrintTestNF", "&Página de teste 127 Carac. Comprimido (larg)", 0 },
        { "Button2", "&Página de teste 80 Carac. Normais (larg)", 1 }, { "BtnAtivarImpressoraEm8LPP", "Ativar 8LPP", 2 } };
    for (const auto& t : testes) {
        auto* b = new QPushButton(QString::fromUtf8(t.texto), botoes);
        b->setObjectName(QString::fromLatin1(t.nome));
        linha->addWidget(b);
        // Copied for the lambda, because testes is gone when the button is clicked.
        const int tipo = t.tipo;
        connect(b, &QPushButton::clicked, this, [tipo] { Imprime_Teste_NF(tipo); });
    }
    // The paper invoice's field positions (Impressão NF Não Eletrônica).
    auto* campos = new QPushButton(QStringLiteral("&Configurar campos"), botoes);
    campos->setObjectName(QStringLiteral("BtnConfigurarCamposNF"));
    linha->addWidget(campos);
    connect(campos, &QPushButton::clicked, this, [botoes] {
        TF_ConfigNF dialogo(botoes->window());
        dialogo.exec();
    });
    formulario->addRow(botoes);
    // The CFOPs suggested per finality, shared by every branch.
    if (QWidget* nfe = m_controles.pagina(QStringLiteral("NF>Nota Fiscal Eletrônica"))) {
        auto* grupo = new QGroupBox(QStringLiteral(" CFOP Sugerido Por Finalidade "), nfe);
        auto* linhaCfop = new QHBoxLayout(grupo);
        auto* cfops = new QPushButton(QStringLiteral("Configurar CFOPs"), grupo);
        cfops->setObjectName(QStringLiteral("btnConfigCFOP"));
        linhaCfop->addWidget(cfops);
        linhaCfop->addStretch();
        auto* coluna = qobject_cast<QVBoxLayout*>(nfe->layout());
        // Inserted before the layout's last item: with five items it takes index 4 and the old
        // last item stays at the end.
        coluna->insertWidget(coluna->count() - 1, grupo);
        connect(cfops, &QPushButton::clicked, this, [grupo] { Abre_Config_CFOP({}, grupo->window()); });
    }
    auto* logo = qobject_cast<QToolButton*>(botaoAoLado("C_LogoMarca", "SpeedButton1", QStringLiteral("Selecione o Logo")));
    connect(logo, &QToolButton::clicked, this, &RegrasAbasNotas::escolherLogo);
    for (const char* pasta : { "C_Pasta_Envia_Manager", "C_Pasta_Envia_Manager_UltimoQuo", "C_Pasta_Envia_Manager_Retorno",
             "C_Pasta_Imprime_Manager", "C_Pasta_Imprime_Manager_UltimoQuo", "C_Pasta_Imprime_Manager_Retorno",
             "C_Pasta_Importa_Manager", "C_Pasta_Importa_Manager_Retorno", "C_Pasta_XmlDestinatario_Manager" }) {
        auto* botao = qobject_cast<QToolButton*>(
            botaoAoLado(pasta, (QByteArray("btn") + pasta).constData(), QStringLiteral("Selecionar Pasta")));
        const QString controle = QString::fromLatin1(pasta);
        connect(botao, &QToolButton::clicked, this, [this, controle] { escolherPastaManager(controle); });
    }
    // At most 4,000 characters (four pieces); a ";" typed or pasted is dropped.
    auto* memo = m_controles.controle<QPlainTextEdit>(QStringLiteral("memoInfo"));
    connect(memo, &QPlainTextEdit::textChanged, this, [memo] {
        QString texto = memo->toPlainText();
        // Valid text returns here, so the memo is rewritten, and its undo history lost, only when
        // something must be removed.
        if (!texto.contains(QLatin1Char(';')) && texto.size() <= 4000)
            return;
        QTextCursor cursor = memo->textCursor();
        // Each ";" before the cursor moves it one place left: in "ab;c" with the cursor at 4 the
        // new position is 3, the end of "abc".
        const int posicao = cursor.position() - int(texto.left(cursor.position()).count(QLatin1Char(';')));
        // Removed before the cut, so a ";" does not use up one of the 4,000 characters.
        texto.remove(QLatin1Char(';'));
        texto.truncate(4000);
        // Without the blocker setPlainText() would enter this handler again.
        const QSignalBlocker bloqueio(memo);
        memo->setPlainText(texto);
        cursor = memo->textCursor();
        cursor.setPosition(qMin(posicao, int(texto.size())));
        memo->setTextCursor(cursor);
    });
}

// Wraps the field and a new button in one widget and puts it in the field's old form cell. The
// field keeps its name and its entry in ControlesConfig, so the other rules still find it.
QWidget* RegrasAbasNotas::botaoAoLado(const char* controle, const char* nome, const QString& dica)
{
    QWidget* campo = m_controles.controle(QString::fromLatin1(controle));
    auto* formulario = qobject_cast<QFormLayout*>(campo->parentWidget()->layout());
    int linha = -1;
    QFormLayout::ItemRole papel = QFormLayout::FieldRole;
    // The cell must be read before removeWidget(), after which the layout no longer knows the
    // field.
    formulario->getWidgetPosition(campo, &linha, &papel);
    auto* juntos = new QWidget(campo->parentWidget());
    auto* l = new QHBoxLayout(juntos);
    l->setContentsMargins(0, 0, 0, 0);
    formulario->removeWidget(campo);
    campo->setParent(juntos);
    l->addWidget(campo, 1);
    auto* botao = new QToolButton(juntos);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(dica);
    l->addWidget(botao);
    formulario->setWidget(linha, papel, juntos);
    return botao;
}

void RegrasAbasNotas::escolherLogo()
{
    const QString inicial = plataforma::caminhoLocal(sessao().sPastaSistema);
    // A callback that is set takes the place of the dialog. The start folder is the system folder
    // turned into a local path.
    const QString arquivo = escolherArquivoLogo ? escolherArquivoLogo(inicial)
                                                : QFileDialog::getOpenFileName(nullptr, QStringLiteral("Selecione o Logo"),
                                                    inicial, QStringLiteral("Arquivos BMP (*.bmp);;Todos os Arquivos (*.*)"));
    if (!arquivo.isEmpty())
        m_controles.controle<QLineEdit>(QStringLiteral("C_LogoMarca"))->setText(QDir::toNativeSeparators(arquivo));
}

// A cancelled choice leaves the field as it was.
void RegrasAbasNotas::escolherPastaManager(const QString& controle)
{
    const QString inicial = QDir(m_ultimaPasta).exists() ? m_ultimaPasta : QString();
    const QString pasta = escolherPasta
        ? escolherPasta(inicial)
        : QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Selecionar Pasta"), inicial);
    if (pasta.isEmpty())
        return;
    // One memory for the whole group of folder buttons, so the next choice starts where the last
    // one ended.
    m_ultimaPasta = pasta;
    m_controles.controle<QLineEdit>(controle)->setText(QDir::toNativeSeparators(pasta));
}

void RegrasAbasNotas::antesDeMostrar()
{
    const struct {
        const char* nome;
        QStringList itens;
        bool vazio;
    } listas[] = {
        { "C_Impressora", Impressoras_Instaladas(), false },
        { "cbRamoServico", Lista_Servicos_LC116(), false },
        { "cbCNAE", Lista_CNAE(), true },
        { "cbNBS", Lista_NBS(), true },
    };
    // Refilling clears the selection, so this has to happen before the values are shown. cbCNAE
    // and cbNBS get a blank first entry so that the user can choose none.
    for (const auto& l : listas) {
        QComboBox* c = lista(l.nome);
        c->clear();
        if (l.vazio)
            c->addItem(QString());
        c->addItems(l.itens);
    }
    mostrarAvisoListasServicos();
}

// Without the service lists the classification fields are typed: the tab says where the lists are read from.
void RegrasAbasNotas::mostrarAvisoListasServicos()
{
    QComboBox* servicos = lista("cbRamoServico");
    // Found by name on later calls, so the label is created once.
    auto* aviso = servicos->window()->findChild<QLabel*>(QStringLiteral("lbListasServicos"));
    if (!aviso && servicos->parentWidget() && servicos->parentWidget()->layout()) {
        aviso = new QLabel(servicos->parentWidget());
        aviso->setObjectName(QStringLiteral("lbListasServicos"));
        aviso->setWordWrap(true);
        aviso->setStyleSheet(QStringLiteral("color: #8b0000"));
        servicos->parentWidget()->layout()->addWidget(aviso);
    }
    const QString texto = Aviso_Listas_Servicos_Ausentes();
    if (aviso) {
        aviso->setText(texto);
        // An empty text means there is nothing to warn about: the label is hidden and the
        // placeholders are cleared.
        aviso->setVisible(!texto.isEmpty());
    }
    for (const char* nome : { "cbRamoServico", "cbCNAE", "cbNBS" })
        if (QLineEdit* campo = lista(nome)->lineEdit())
            campo->setPlaceholderText(texto.isEmpty() ? QString() : QStringLiteral("Digite o código"));
}

void RegrasAbasNotas::depoisDeMostrar(const ValoresTela& tela)
{
    // Called directly because toggled stays silent when the loaded value equals the one the box
    // already had.
    emissaoDiretaMudou(tela.marcado(QStringLiteral("rgEmissaoDireta")));
    m_salaoAnterior = tela.posicao(QStringLiteral("rgSalaoParceiro"));
    // The part before the first "|" is the title and the rest, with its own bars, the text:
    // "A|b|c" gives "A" and "b|c".
    for (const QString& aviso : tela.avisosCarga)
        nota(aviso.section(QLatin1Char('|'), 0, 0), aviso.section(QLatin1Char('|'), 1));
}

void RegrasAbasNotas::contingenciaAutomaticaClick(bool marcado)
{
    if (marcado || m_carregando)
        return;
    const int r = ExibeMsg(
        QStringLiteral("Se você desmarcar esta opção, o sistema não fará envio (validação) automático das NFCe em "
                       "contingência. OBS: A sefaz estabeleceu um prazo de até 24hs para o envio (validação) das notas "
                       "emitidas em contingência. |Deseja realmente desmarcar esta opção ?"),
        kTituloContingencia, MsgPergunta);
    // Any answer but yes puts the mark back; setChecked() does not emit clicked, so the question
    // is not repeated.
    if (r != RespSim)
        m_controles.controle<QCheckBox>(QStringLiteral("chkUsaControleContingencia"))->setChecked(true);
}

void RegrasAbasNotas::duasViasClick(bool marcado)
{
    if (marcado || m_carregando)
        return;
    const int r = ExibeMsg(
        QStringLiteral("A legislação manda que a contingência seja impressa em 2 vias, uma via fica no "
                       "estabelecimento, a outra em posse do cliente. Deseja mesmo assim modificar para 1 via a "
                       "impressão em contingência ?"),
        kTituloContingencia, MsgPergunta);
    if (r != RespSim)
        m_controles.controle<QCheckBox>(QStringLiteral("chkViasContingencia"))->setChecked(true);
}

void RegrasAbasNotas::consultarAntesClick(bool marcado)
{
    if (!marcado)
        return;
    nota(QStringLiteral("Atenção!"), QStringLiteral("Configuração em Desenvolvimento."));
    // The mark is taken off after the note, so a click cannot leave this option on.
    m_controles.controle<QCheckBox>(QStringLiteral("C_Consultar_Antes_Envio"))->setChecked(false);
}

void RegrasAbasNotas::layoutNFCeMudou()
{
    // The mark that names a roll printer is a setting; its default is the maker the system always knew.
    QString marca = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFCE_MARCA_MINI_IMPRESSORA"), false);
    if (marca.isEmpty())
        marca = QStringLiteral("ELGIN");
    // Position 1 is the layout the note calls A4. The printer's name is compared with case, and
    // nothing is changed: the user only gets a note.
    if (lista("CB_LayoutNFCPadrao")->currentIndex() == 1 && lista("C_Impressora")->currentText().contains(marca))
        nota(QStringLiteral("Configurar Impressora/Layout"),
            QStringLiteral("O layout A4 não pode ser utilizado com uma mini-impressora. Por favor reveja as configurações."));
}

void RegrasAbasNotas::impressoraEscolhida()
{
    if (!m_carregando)
        gravarImpressoraEstacao(lista("C_Impressora")->currentText());
}

void RegrasAbasNotas::emissaoDiretaMudou(bool direta)
{
    auto* opcoes = m_controles.controle<QCheckBox>(QStringLiteral("cbOpcoesExtras"));
    // The mark goes before the box is disabled, so no greyed choice stays on. Turning direct
    // emission off enables the box again but does not bring the mark back.
    if (direta)
        opcoes->setChecked(false);
    opcoes->setEnabled(!direta);
}

void RegrasAbasNotas::cnaeEscolhido()
{
    // The code fills the first nine characters: "1234-5/67 Text" gives "1234-5/67".
    const QString cnae = lista("cbCNAE")->currentText().left(9).trimmed();
    QComboBox* servicos = lista("cbRamoServico");
    auto* codigo = m_controles.controle<QLineEdit>(QStringLiteral("edCodTribMun"));
    QString descricoes, codigos;
    const QString armazenado = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-RAMO_SERVICO"), false);
    // descricoes receives one service per line and codigos the codes separated by "|". Without a
    // CNAE, or when the call finds no services for it, the full list is offered.
    if (!cnae.isEmpty() && Lista_Itens_Servico_CNAE(cnae, descricoes, codigos)) {
        servicos->clear();
        servicos->addItems(descricoes.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        // A single service leaves nothing to choose: it is selected and the first code goes to
        // edCodTribMun, so "123|456" gives "123". There is no note and no change of focus.
        if (servicos->count() == 1) {
            servicos->setCurrentIndex(0);
            codigo->setText(codigos.section(QLatin1Char('|'), 0, 0));
            return;
        }
        escolherCodigo(servicos, armazenado);
    } else {
        servicos->clear();
        servicos->addItems(Lista_Servicos_LC116());
        escolherCodigo(servicos, armazenado);
    }
    // escolherCodigo() leaves -1 when the stored code was not found, so the user is asked to pick
    // one.
    if (servicos->currentIndex() < 0)
        nota(QStringLiteral("Atenção!"), QStringLiteral("Selecione o Código do Serviço abaixo."));
    servicos->setFocus();
}

void RegrasAbasNotas::crtMudou(int posicao)
{
    // Only the first entry suggests a CST, and only into an empty field; a typed value is kept.
    if (posicao != 0)
        return;
    auto* cst = m_controles.controle<QLineEdit>(QStringLiteral("edPisCofinsSimplesCST"));
    if (cst->text().trimmed().isEmpty())
        cst->setText(QStringLiteral("49"));
}

} // namespace pellurix
