/*
 * Builds the entry window of the service invoice and keeps its controls in step with m_modelo,
 * which holds the document, its state and its payment plan. User actions mostly follow one loop:
 * lerTela copies the controls into the document, a model method works on it, and mostrar writes
 * the result back. While mostrar writes, m_mostrando tells the handlers to stay quiet. aplicaModo
 * decides from the document's state which controls take input. Saving, printing, querying and
 * cancelling go to EnvioTelaNFSe and OperacoesTelaNFSe, which receive the model and the callbacks
 * made by janelaEnvio.
 */
#include "nfse/forms/TF_NFSe.h"

#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfse/tela/EnvioTelaNFSe.h"
#include "nfse/tela/LogRetornoNFSe.h"
#include "shared/core/Erros.h"
#include "shared/datas/Datas.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Espera.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

using namespace nfse;

namespace {

// The roles of the controls (see aplicaModo).
constexpr int kTagExibicao = 999;
// aplicaModo gives the tags their meaning: a line edit tagged kTagExibicao is read-only in
// whatever state the document is, and a control tagged kTagBloqueado is disabled until something,
// such as its "..." button, enables it. Other controls simply follow the state.
constexpr int kTagBloqueado = 1000;

// The QPointer turns null by itself when the window is deleted, so Abre_Tela can tell a closed
// window from an open one. It is returned by reference because Abre_Tela also assigns to it.
QPointer<TF_NFSe>& telaAberta()
{
    static QPointer<TF_NFSe> tela;
    return tela;
}

// A widget without the property gives 0, which counts as an ordinary control.
int tagDe(const QWidget* w)
{
    return w->property("tag").toInt();
}

// The position is used as the RetencaoNFSe value and as the index in valores.retencoes, so the
// order must match the enum. botoesRetencao and rotulosRetencao in montarServico follow the same
// order.
const char* const kCamposRetencao[kQuantidadeRetencoes]
    = { "edPIS", "edCOFINS", "edCSLL", "edINSS", "edIRRF", "edOutrasRet" };

void selecionaItem(QComboBox* combo, const QString& codigo)
{
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens.append(combo->itemText(i));
    const int indice = Indice_Item_Codigo(itens, codigo);
    // A code that is not in the list leaves the selection as it was; mostrar sets it to -1
    // beforehand, so such a code shows an empty combo.
    if (indice >= 0)
        combo->setCurrentIndex(indice);
}

void preencheCombo(QComboBox* combo, const QStringList& itens)
{
    QStringList atuais;
    for (int i = 0; i < combo->count(); ++i)
        atuais.append(combo->itemText(i));
    // mostrar calls this on each refresh, so an unchanged list is left alone instead of being
    // emptied and filled again.
    if (atuais == itens)
        return;
    combo->clear();
    combo->addItems(itens);
}

} // namespace

TF_NFSe::TF_NFSe(QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFSe"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Emissão de NFS-e"));
    montar();
}

TF_NFSe::~TF_NFSe() = default;

// Null until Abre_Tela has registered a window that passed its opening checks, and null again once
// that window is deleted.
TF_NFSe* TF_NFSe::instancia()
{
    return telaAberta();
}

void TF_NFSe::Abre_Tela()
{
    // One window at a time: a second call brings the open one to the front with its document
    // untouched.
    if (TF_NFSe* aberta = telaAberta()) {
        aberta->showMaximized();
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    // The unique_ptr owns the window while the checks run, so a refused opening destroys it on
    // return without it having been shown.
    auto tela = std::make_unique<TF_NFSe>();
    if (!tela->Prepara_Abertura())
        return;
    tela->setAttribute(Qt::WA_DeleteOnClose, true);
    // From here the window deletes itself on closing through WA_DeleteOnClose, so the unique_ptr
    // must let go of it or it would be deleted twice.
    telaAberta() = tela.release();
    telaAberta()->showMaximized();
}

bool TF_NFSe::Prepara_Abertura()
{
    // A refusal by the model at one of these steps ends the opening, and the later steps are not
    // tried.
    if (!m_modelo.Verifica_UF_Emitente() || !m_modelo.Verifica_Configuracao_Abertura())
        return false;
    if (!m_modelo.Prepara_Nova_NFSe())
        return false;
    // Comes after the new document is prepared, because the mode is taken from the document's
    // state.
    aplicaModo();
    // The sequence is prepared before mostrar, which writes textoProximoRps into the label beside
    // the dates.
    m_modelo.Prepara_Sequencia_RPS();
    mostrar();
    return true;
}

void TF_NFSe::Prepara_Nova_NFSe()
{
    if (!m_modelo.Prepara_Nova_NFSe()) {
        mostrar();
        // The closing waits for the next turn of the event loop, because this method is called
        // from the click of a button in this same window. With this as context the call is dropped
        // if the window is deleted first.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    aplicaModo();
    mostrar();
}

void TF_NFSe::Carrega_NFSe(int chave)
{
    // A key of zero or less is ignored and the document on the screen stays.
    if (chave <= 0)
        return;
    m_modelo.Carrega_NFSe(chave);
    aplicaModo();
    mostrar();
}

// ---- layout ----

QLineEdit* TF_NFSe::campo(const char* nome, int tag, int maximo)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setProperty("tag", tag);
    // With maximo at 0 the line edit keeps Qt's own limit.
    if (maximo > 0)
        edit->setMaxLength(maximo);
    // mostrar and lerTela reach the field through this name, so the string given here must be the
    // one used there. A second field with the same name would take the first one's place in the
    // map.
    m_controles.insert(edit->objectName(), edit);
    return edit;
}

QPushButton* TF_NFSe::botaoEditar(const char* nome, std::function<void()> acao)
{
    auto* b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFixedWidth(24);
    // The click itself does not take the focus from the field in use. It moves only if the action
    // moves it, so a refused unlock leaves the cursor where it was.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, std::move(acao));
    return b;
}

// Opens a locked control until the next aplicaModo locks it again. With sempre the model is not
// asked; the time-out, the CRT and the professional's code use that. For a line edit this lifts
// the disabling alone: the read-only state that aplicaModo gives a document that is not pending
// stays.
void TF_NFSe::desbloquear(QWidget* controle, bool sempre)
{
    if (!sempre && !m_modelo.Pode_Desbloquear_Campo())
        return;
    // Enabled first, since a disabled widget cannot receive the focus.
    controle->setEnabled(true);
    controle->setFocus();
}

void TF_NFSe::montar()
{
    auto* raiz = new QVBoxLayout(this);
    pnGeral = new QWidget(this);
    pnGeral->setObjectName(QStringLiteral("pnGeral"));
    auto* geral = new QVBoxLayout(pnGeral);
    geral->addWidget(montarBarra());
    // Must run before montarServico, which looks up edDtComp and edDataRPS in m_controles to
    // connect their checks; both are created here.
    geral->addWidget(montarPrestador());
    geral->addWidget(montarTomador());
    m_abas = new QTabWidget(pnGeral);
    // The service's page scrolls on a screen too short for it; the taker and the provider stay in view.
    m_abaServico
        = m_abas->widget(Adiciona_Pagina_Rolavel(m_abas, montarServico(), QStringLiteral(" Prestação do &Serviço ")));
    m_abas->addTab(montarPagamentos(), QStringLiteral(" &Pagamentos "));
    geral->addWidget(m_abas, 1);
    raiz->addWidget(pnGeral);
    pnLog = montarLog();
    // pnLog and pnGeral share the root layout, and mostrarLog shows one of them while it hides the
    // other.
    raiz->addWidget(pnLog);
    pnLog->hide();
    // This panel goes into no layout: it floats over the window, and mostrarMotivosCancelamento
    // gives it its place.
    pnCancelar = montarCancelamento();
    pnCancelar->hide();
    // Widths that show a whole value: dates, the branch, documents and the taker's address.
    for (const auto& [nome, largura] :
        { std::pair { "edFilial", 290 }, std::pair { "edDataRPS", 90 }, std::pair { "edDtComp", 90 },
            std::pair { "edDataNFSe", 140 }, std::pair { "edDtCanc", 140 }, std::pair { "edNrNFSe", 80 },
            std::pair { "edRPS", 80 }, std::pair { "edTomCNPJ", 150 }, std::pair { "edTomCep", 90 },
            std::pair { "edTomBairro", 160 }, std::pair { "edTomCidade", 160 }, std::pair { "edTomUF", 40 } }) {
        // The loop comes last because the fields must already be registered; a name missing from
        // the map is skipped.
        if (QWidget* w = m_controles.value(QString::fromLatin1(nome)))
            w->setMinimumWidth(largura);
    }
}

QWidget* TF_NFSe::montarBarra()
{
    auto* barra = new QWidget(this);
    auto* linha = new QHBoxLayout(barra);
    // Creates a bar button, registers it by name and returns it, so that the hidden ones below can
    // be hidden right after they are made.
    const auto botao = [&](const char* nome, const QString& legenda, std::function<void()> acao) {
        auto* b = new QPushButton(legenda, barra);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, std::move(acao));
        linha->addWidget(b);
        m_controles.insert(b->objectName(), b);
        return b;
    };
    botao("BtnFechar", QStringLiteral("&Fechar ESC"), [this] { close(); });
    botao("BtnNovaNFSe", QStringLiteral("&Nova NFS-e"), [this] { Prepara_Nova_NFSe(); });
    botao("BtnCancelarEdicaoNF", QStringLiteral("&Canc.Edição"), [this] { Prepara_Nova_NFSe(); });
    botao("BtnMinimizar1", QStringLiteral("&Minimizar"), [this] { showMinimized(); });
    botao("BtnGerenciadorNFs", QStringLiteral("&Gerenciador"), [this] { BtnGerenciadorNFsClick(); });
    botao("BtnEnviarNFe", QStringLiteral("Gravar - F12"), [this] { BtnEnviarNFeClick(true); });
    // Hidden: the manager's answers and the end of an emission press them.
    using Operacao = void (nfse::OperacoesTelaNFSe::*)();
    for (const auto& [nome, legenda, operacao] : { std::tuple<const char*, const char*, Operacao> {
                                                     "BtnImprimirDanfe", "Im&primir / Email", &nfse::OperacoesTelaNFSe::Imprimir },
             std::tuple<const char*, const char*, Operacao> {
                 "btnConsultarNFSe", "Consulta SEFAZ", &nfse::OperacoesTelaNFSe::Consultar },
             std::tuple<const char*, const char*, Operacao> {
                 "btnCancelarNFSe", "Cancelar NFS-e", &nfse::OperacoesTelaNFSe::Cancelar } }) {
        // The handler captures this copy by value, since the loop's tuple no longer exists when
        // the button is clicked.
        const Operacao metodo = operacao;
        botao(nome, QString::fromUtf8(legenda), [this, metodo] {
            operar([metodo](nfse::OperacoesTelaNFSe& o) { (o.*metodo)(); });
        })->setVisible(false);
    }
    // A new NFS-e of a closed service order's services: the order's note, not a second sale.
    botao("BtnRecuperarOS", QStringLiteral("&Recup. OS"), [this] {
        m_modelo.Recupera_OS();
        mostrar();
    });
    linha->addStretch();
    lbOperacao = new QLabel(QStringLiteral("-"), barra);
    lbOperacao->setObjectName(QStringLiteral("lbOperacao"));
    lbStatus = new QLabel(QStringLiteral("-"), barra);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    linha->addWidget(lbOperacao);
    linha->addWidget(lbStatus);
    return barra;
}

QWidget* TF_NFSe::montarPrestador()
{
    gbPrestador = new QGroupBox(QStringLiteral("Prestador do Serviço / Dados da NF:"), this);
    gbPrestador->setObjectName(QStringLiteral("gbPrestador"));
    auto* caixa = new QVBoxLayout(gbPrestador);
    auto* linha1 = new QHBoxLayout;
    const auto rotulo = [](QBoxLayout* l, const QString& texto, QWidget* w) {
        l->addWidget(new QLabel(texto));
        l->addWidget(w);
    };
    rotulo(linha1, QStringLiteral("Nr NFS-e:"), campo("edNrNFSe", kTagExibicao));
    rotulo(linha1, QStringLiteral("Filial:"), campo("edFilial", kTagExibicao));
    QLineEdit* rps = campo("edRPS", kTagExibicao);
    // The pattern takes digits alone and also allows an empty field.
    rps->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), rps));
    rotulo(linha1, QStringLiteral("RPS:"), rps);
    rotulo(linha1, QStringLiteral("Série:"), campo("edSerieNFSe", kTagExibicao));
    // The document's numbers on one line, its dates and sequence on the next: side by side they made the
    // window wider than a 1366 px screen.
    caixa->addLayout(linha1);
    auto* linha2 = new QHBoxLayout;
    QLineEdit* dataRps = campo("edDataRPS", kTagBloqueado);
    Definir_Mascara(dataRps, QStringLiteral("99/99/9999"));
    rotulo(linha2, QStringLiteral("Emissão RPS:"), dataRps);
    linha2->addWidget(botaoEditar("SpeedButton17", [this, dataRps] { desbloquear(dataRps); }));
    QLineEdit* dtComp = campo("edDtComp", kTagBloqueado);
    Definir_Mascara(dtComp, QStringLiteral("99/99/9999"));
    rotulo(linha2, QStringLiteral("Competência:"), dtComp);
    linha2->addWidget(botaoEditar("SpeedButton16", [this, dtComp] { desbloquear(dtComp); }));
    lbProxRPS = new QLabel(this);
    lbProxRPS->setObjectName(QStringLiteral("lbProxRPS"));
    lbProxRPS->setToolTip(QStringLiteral("Próximo RPS a ser utilizado"));
    linha2->addWidget(lbProxRPS);
    auto* alterarSequencia = new QPushButton(QStringLiteral("Alt. Seq."), this);
    alterarSequencia->setObjectName(QStringLiteral("btnAlterarNumNF"));
    connect(alterarSequencia, &QPushButton::clicked, this, [this] {
        m_modelo.Altera_Sequencia_RPS();
        mostrar();
    });
    linha2->addWidget(alterarSequencia);
    btnMaisCampos = new QPushButton(QStringLiteral("+"), this);
    btnMaisCampos->setObjectName(QStringLiteral("btnMaisCampos"));
    linha2->addWidget(btnMaisCampos);
    auto* btnLog = new QPushButton(QStringLiteral("Log"), this);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    connect(btnLog, &QPushButton::clicked, this, [this] { mostrarLog(true); });
    linha2->addWidget(btnLog);
    caixa->addLayout(linha2);

    m_maisCampos = new QWidget(gbPrestador);
    auto* linhaMais = new QHBoxLayout(m_maisCampos);
    linhaMais->setContentsMargins(0, 0, 0, 0);
    rotulo(linhaMais, QStringLiteral("Data NFS-e:"), campo("edDataNFSe", kTagExibicao));
    rotulo(linhaMais, QStringLiteral("Cancelada em:"), campo("edDtCanc", kTagExibicao));
    QLineEdit* timeOut = campo("edTimeOut", kTagBloqueado);
    rotulo(linhaMais, QStringLiteral("Time-out:"), timeOut);
    // Passing true opens the time-out without asking the model whether the field may be unlocked.
    linhaMais->addWidget(botaoEditar("SpeedButton14", [this, timeOut] { desbloquear(timeOut, true); }));
    CB_CRT = new QComboBox(this);
    CB_CRT->setObjectName(QStringLiteral("CB_CRT"));
    CB_CRT->setProperty("tag", kTagBloqueado);
    // The document keeps the position in this list and not the number in the text: position 2 is
    // "3 - Regime Normal". Reordering the items would change the meaning of d.crt.
    CB_CRT->addItems({ QStringLiteral("1 - Simples Nacional"),
        QStringLiteral("2 - Simples Nacional - excesso de sublimite da receita bruta"),
        QStringLiteral("3 - Regime Normal") });
    rotulo(linhaMais, QStringLiteral("CRT:"), CB_CRT);
    linhaMais->addWidget(botaoEditar("SpeedButton8", [this] { desbloquear(CB_CRT, true); }));
    cbRegime = new QComboBox(this);
    cbRegime->setObjectName(QStringLiteral("cbRegime"));
    cbRegime->setProperty("tag", kTagBloqueado);
    cbRegime->addItems({ QStringLiteral("0 - Não Informado"), QStringLiteral("1 - Microempresa Municipal"),
        QStringLiteral("2 - Estimativa"), QStringLiteral("3 - Sociedade de Profissionais"),
        QStringLiteral("4 - Cooperativa"), QStringLiteral("5 - Microempresário Individual (MEI)"),
        QStringLiteral("6 - Microempresa ou Empresa de Pequeno Porte (ME EPP) ") });
    // The combo stays hidden, but mostrar and lerTela still carry the document's regime through
    // it, so it has to exist and keep its items in order. Without this line it would appear at the
    // window's corner, as it is in no layout.
    cbRegime->setVisible(false);
    m_maisCampos->setVisible(false);
    caixa->addWidget(m_maisCampos);
    connect(btnMaisCampos, &QPushButton::clicked, this, [this] {
        // The button works as a switch: its sign tells what the next click does, "-" to fold the
        // extra fields and "+" to open them.
        const bool mais = !m_maisCampos->isVisible();
        m_maisCampos->setVisible(mais);
        btnMaisCampos->setText(mais ? QStringLiteral("-") : QStringLiteral("+"));
    });
    // Filled for the save routine, never shown.
    for (const char* nome : { "edCNPJ", "edIM", "edCodMun", "edNomeMun", "edUF", "edtChave", "edtCodServ" })
        campo(nome, kTagExibicao)->setVisible(false);
    return gbPrestador;
}

QWidget* TF_NFSe::montarTomador()
{
    auto* grupo = new QGroupBox(QStringLiteral("Cliente (Tomador):"), this);
    auto* grade = new QGridLayout(grupo);
    int coluna = 0;
    int linha = 0;
    // Lays out label and field and moves the column on. In the first row the code takes columns 0
    // and 1, the F6 button 2, the name's label 3 and its field 4 to 6, so the CPF/CNPJ label lands
    // in 7.
    const auto poe = [&](const QString& texto, QWidget* w, int largura = 1) {
        grade->addWidget(new QLabel(texto), linha, coluna++);
        grade->addWidget(w, linha, coluna, 1, largura);
        coluna += largura;
    };
    poe(QStringLiteral("Código:"), campo("edTomCodigo", kTagExibicao));
    auto* cliente = new QPushButton(QStringLiteral("F6"), this);
    cliente->setObjectName(QStringLiteral("btnCliente"));
    connect(cliente, &QPushButton::clicked, this, [this] {
        // What was typed goes into the document first; otherwise the mostrar that follows would
        // replace it with the older values.
        lerTela();
        m_modelo.Consulta_Cliente_Tomador();
        mostrar();
    });
    grade->addWidget(cliente, linha, coluna++);
    QLineEdit* nome = campo("edTomNome", 0, 150);
    // textEdited is sent for the user's typing and not for setText, so the handler does not call
    // itself. setText moves the cursor to the end, hence the saved position: a letter typed in the
    // middle leaves the cursor there.
    connect(nome, &QLineEdit::textEdited, nome, [nome](const QString& t) {
        const int cursor = nome->cursorPosition();
        nome->setText(t.toUpper());
        nome->setCursorPosition(cursor);
    });
    poe(QStringLiteral("Nome:"), nome, 3);
    QLineEdit* cnpj = campo("edTomCNPJ", 0, 18);
    cnpj->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), cnpj));
    poe(QStringLiteral("CPF/CNPJ:"), cnpj);
    QLineEdit* im = campo("edTomIM", 0, 15);
    im->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), im));
    poe(QStringLiteral("IM:"), im);
    ++linha;
    coluna = 0;
    poe(QStringLiteral("Endereço:"), campo("edTomEndereco", 0, 255), 3);
    poe(QStringLiteral("Nr:"), campo("edTomNr", 0, 60));
    poe(QStringLiteral("Compl.:"), campo("edTomComp", 0, 60));
    poe(QStringLiteral("Bairro:"), campo("edTomBairro", 0, 60));
    ++linha;
    coluna = 0;
    QLineEdit* cep = campo("edTomCep", 0, 10);
    cep->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.-]*")), cep));
    poe(QStringLiteral("CEP:"), cep);
    poe(QStringLiteral("Cód. Município:"), campo("edTomCodCidade", 0, 7));
    auto* municipio = new QPushButton(QStringLiteral("..."), this);
    municipio->setObjectName(QStringLiteral("btnConMun"));
    connect(municipio, &QPushButton::clicked, this, [this] {
        lerTela();
        m_modelo.Consulta_Municipio_Tomador();
        mostrar();
        // With the focus on the code, leaving the field runs Sai_Codigo_Cidade_Tomador on the code
        // now shown.
        m_controles.value(QStringLiteral("edTomCodCidade"))->setFocus();
    });
    grade->addWidget(municipio, linha, coluna++);
    poe(QStringLiteral("Município:"), campo("edTomCidade"));
    QLineEdit* uf = campo("edTomUF", 0, 2);
    uf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^0-9]*")), uf));
    poe(QStringLiteral("UF:"), uf);
    poe(QStringLiteral("Fone:"), campo("edTomFone", 0, 20));
    poe(QStringLiteral("E-mail:"), campo("edTomEmail", 0, 80));

    connect(cnpj, &QLineEdit::editingFinished, this, [this, cnpj] {
        // Leaving the field does nothing while mostrar is filling the controls or when the
        // document is closed to editing.
        if (m_mostrando || cnpj->isReadOnly())
            return;
        lerTela();
        // A refused number brings the focus back, yet mostrar still runs, so the field then shows
        // what the model holds.
        if (!m_modelo.Sai_CPF_CNPJ_Tomador(cnpj->text()))
            manterFoco(cnpj);
        mostrar();
    });
    connect(uf, &QLineEdit::editingFinished, this, [this, uf] {
        if (m_mostrando || uf->isReadOnly())
            return;
        // The model gets the text directly. Neither lerTela nor mostrar runs here, so a refused UF
        // stays on the screen to be corrected.
        if (!m_modelo.Sai_UF_Tomador(uf->text()))
            manterFoco(uf);
    });
    QLineEdit* codigoCidade = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("edTomCodCidade")));
    connect(codigoCidade, &QLineEdit::editingFinished, this, [this, codigoCidade] {
        if (m_mostrando || codigoCidade->isReadOnly())
            return;
        lerTela();
        m_modelo.Sai_Codigo_Cidade_Tomador(codigoCidade->text());
        mostrar();
    });
    // Postal code and telephone share one handler, because Formata_Tomador receives the whole
    // taker and mostrar then shows the result in both fields.
    for (QLineEdit* formatado : { cep, qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("edTomFone"))) }) {
        connect(formatado, &QLineEdit::editingFinished, this, [this] {
            if (m_mostrando)
                return;
            lerTela();
            Formata_Tomador(m_modelo.documento().tomador);
            mostrar();
        });
    }
    return grupo;
}

QWidget* TF_NFSe::montarServico()
{
    tsServ = new QWidget(this);
    tsServ->setObjectName(QStringLiteral("tsServ"));
    auto* grade = new QGridLayout(tsServ);
    int linha = 0;
    // Builds a list and a code field for the same value, with one button that opens both, so the
    // code can be picked or typed. The running row number is advanced once per pair, after its
    // last widget is placed.
    const auto comboCodigo = [&](const char* nomeCombo, const char* nomeEdit, const char* nomeBotao,
                                 const QString& texto, int maximo, const QStringList& itens) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(nomeCombo));
        combo->setProperty("tag", kTagBloqueado);
        combo->addItems(itens);
        combo->setMinimumContentsLength(12);
        QLineEdit* edit = campo(nomeEdit, kTagBloqueado, maximo);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
        grade->addWidget(new QLabel(texto), linha, 0);
        grade->addWidget(edit, linha, 1);
        grade->addWidget(combo, linha, 2, 1, 3);
        grade->addWidget(botaoEditar(nomeBotao,
                             [this, combo, edit] {
                                 // Asked once for the two controls; a refusal leaves both locked.
                                 if (!m_modelo.Pode_Desbloquear_Campo())
                                     return;
                                 combo->setEnabled(true);
                                 edit->setEnabled(true);
                                 combo->setFocus();
                             }),
            linha++, 5);
        m_controles.insert(combo->objectName(), combo);
        return combo;
    };
    cbCNAE = comboCodigo("cbCNAE", "edCNAE", "btnEditar_CNAE", QStringLiteral("CNAE:"), 7, m_modelo.itensCNAE());
    // Five characters are the XX.YY form that Valida_NFSe requires.
    cbLC = comboCodigo("cbLC", "edLC", "btnEditar_CodServ", QStringLiteral("Cód. Serviço:"), 5, m_modelo.itensLC());
    cbNBS = comboCodigo("cbNBS", "edCodNBS", "btnEditar_NBS", QStringLiteral("NBS:"), 9, m_modelo.itensNBS());
    if (!m_modelo.avisoListas().isEmpty()) {
        // Without the lists the combos are empty: the codes are typed in the fields beside them.
        auto* aviso = new QLabel(m_modelo.avisoListas(), this);
        aviso->setObjectName(QStringLiteral("lbListasServicos"));
        aviso->setWordWrap(true);
        aviso->setStyleSheet(QStringLiteral("color: #8b0000"));
        grade->addWidget(aviso, linha++, 0, 1, 6);
    }
    // activated is sent for a choice made by the user and not for setCurrentIndex, so the
    // selection made by mostrar does not come back here.
    connect(cbCNAE, &QComboBox::activated, this, [this] {
        lerTela();
        m_modelo.Seleciona_CNAE(cbCNAE->currentText());
        mostrar();
        // mostrar has just refreshed the service codes from itensLC, so the user goes straight on
        // to choose among them.
        cbLC->setFocus();
    });
    connect(cbLC, &QComboBox::activated, this, [this] {
        lerTela();
        m_modelo.Seleciona_LC(cbLC->currentText());
        mostrar();
    });
    connect(cbNBS, &QComboBox::activated, this, [this] {
        lerTela();
        m_modelo.Seleciona_NBS(cbNBS->currentText());
        mostrar();
    });
    QLineEdit* lc = qobject_cast<QLineEdit*>(m_controles.value(QStringLiteral("edLC")));
    connect(lc, &QLineEdit::editingFinished, this, [this, lc] {
        if (m_mostrando || !lc->isEnabled())
            return;
        // On refusal mostrar is skipped, so the typed code stays in view for correction while the
        // focus returns to it.
        if (!m_modelo.Sai_Codigo_LC(lc->text()))
            manterFoco(lc);
        else
            mostrar();
    });

    // Values: each with its edit button when it is locked.
    auto* valores = new QGridLayout;
    int lv = 0;
    int cv = 0;
    // Places a label, a field and an optional button in three columns and starts a new row after
    // nine. The activity and rate fields already took columns 0 to 5, so the service value fills 6
    // to 8, the three reductions fill row 1, and the base and the ISS begin row 2.
    const auto valor = [&](const char* nome, const QString& texto, int tag, const char* botao, bool descontoOuDeducao) {
        QLineEdit* edit = campo(nome, tag);
        edit->setAlignment(Qt::AlignRight);
        valores->addWidget(new QLabel(texto), lv, cv++);
        valores->addWidget(edit, lv, cv++);
        // Without a button its column stays empty, so the groups keep their alignment.
        if (botao)
            valores->addWidget(botaoEditar(botao, [this, edit] { desbloquear(edit); }), lv, cv);
        ++cv;
        if (cv >= 9) {
            cv = 0;
            ++lv;
        }
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, descontoOuDeducao] {
            // Display fields are read-only and locked ones disabled, so leaving them triggers no
            // recalculation.
            if (!m_mostrando && !edit->isReadOnly() && edit->isEnabled())
                aoSairValor(edit, descontoOuDeducao);
        });
        return edit;
    };
    // Created outside valor because it holds a code and not an amount: leaving it recalculates
    // nothing.
    QLineEdit* ativ = campo("edAtivMun", kTagBloqueado, 20);
    valores->addWidget(new QLabel(QStringLiteral("Cód. Trib. Município:")), lv, cv++);
    valores->addWidget(ativ, lv, cv++);
    valores->addWidget(botaoEditar("SpeedButton11", [this, ativ] { desbloquear(ativ); }), lv, cv++);
    QLineEdit* aliquota = campo("edAliqISS", kTagBloqueado);
    valores->addWidget(new QLabel(QStringLiteral("Alíq. ISS %:")), lv, cv++);
    valores->addWidget(aliquota, lv, cv++);
    valores->addWidget(botaoEditar("SpeedButton9", [this, aliquota] { desbloquear(aliquota); }), lv, cv++);
    // The rate goes straight to recalcular, without the discount check that aoSairValor can make.
    connect(aliquota, &QLineEdit::editingFinished, this, [this] {
        if (!m_mostrando)
            recalcular();
    });
    valor("edValorTotalServ", QStringLiteral("Valor Serviços:"), 0, nullptr, false);
    valor("edDescIncond", QStringLiteral("Desc. Incond.:"), kTagBloqueado, "SpeedButton10", true);
    valor("edDescCond", QStringLiteral("Desc. Cond.:"), kTagBloqueado, "SpeedButton7", true);
    valor("edDeducoes", QStringLiteral("Deduções:"), kTagBloqueado, "SpeedButton13", true);
    valor("edBC", QStringLiteral("Base Cálculo:"), kTagExibicao, nullptr, false);
    valor("edTotalISSQN", QStringLiteral("Valor ISS:"), kTagExibicao, nullptr, false);
    grade->addLayout(valores, linha++, 0, 1, 6);

    auto* retencao = new QHBoxLayout;
    cbISSRetido = new QCheckBox(QStringLiteral("ISSQN Retido na Fonte:"), this);
    cbISSRetido->setObjectName(QStringLiteral("cbISSRetido"));
    cbISSRetido->setProperty("tag", kTagBloqueado);
    m_controles.insert(cbISSRetido->objectName(), cbISSRetido);
    // clicked is sent for the user's click and not for setChecked, so mostrar can set the box
    // without coming back here.
    connect(cbISSRetido, &QCheckBox::clicked, this, [this](bool marcado) {
        lerTela();
        m_modelo.Marca_ISS_Retido(marcado);
        mostrar();
        // The mark is tested in the document and not in the click, since the model may not have
        // accepted it. When ISS is withheld and the responsible is still at position 0, the list
        // is opened for the user to choose.
        if (marcado && m_modelo.documento().valores.issRetido && m_modelo.documento().responsavel == 0) {
            cbRespRet->setEnabled(true);
            cbRespRet->setFocus();
        }
    });
    retencao->addWidget(cbISSRetido);
    retencao->addWidget(botaoEditar("btnEditar_IssRetidoNaFonte", [this] { desbloquear(cbISSRetido); }));
    cbRespRet = new QComboBox(this);
    cbRespRet->setObjectName(QStringLiteral("cbRespRet"));
    cbRespRet->setProperty("tag", kTagBloqueado);
    cbRespRet->addItems(kResponsaveisRetencao);
    m_controles.insert(cbRespRet->objectName(), cbRespRet);
    connect(cbRespRet, &QComboBox::activated, this, [this](int indice) {
        lerTela();
        // lerTela reads neither this list nor the ISS check box; their values enter the document
        // through Escolhe_Responsavel and Marca_ISS_Retido alone.
        m_modelo.Escolhe_Responsavel(indice);
        cbISSRetido->setEnabled(true);
        mostrar();
    });
    retencao->addWidget(new QLabel(QStringLiteral("Responsável:")));
    retencao->addWidget(cbRespRet);
    retencao->addWidget(botaoEditar("btnEditar_RespRetencao", [this] { desbloquear(cbRespRet); }));
    QLineEdit* tecnico = campo("edCodTec", kTagBloqueado);
    tecnico->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), tecnico));
    retencao->addWidget(new QLabel(QStringLiteral("Profissional:")));
    retencao->addWidget(tecnico);
    retencao->addWidget(botaoEditar("SpeedButton15", [this, tecnico] { desbloquear(tecnico, true); }));
    retencao->addWidget(campo("edNomeTec", kTagExibicao));
    connect(tecnico, &QLineEdit::editingFinished, this, [this, tecnico] {
        if (m_mostrando || tecnico->isReadOnly() || !tecnico->isEnabled())
            return;
        lerTela();
        m_modelo.Sai_Codigo_Tecnico(tecnico->text());
        mostrar();
        // An empty code in the document after the check, whether the user left it blank or the
        // model cleared it, brings the focus back to the field.
        if (m_modelo.documento().codigoTecnico.isEmpty())
            manterFoco(tecnico);
    });
    auto* buscaTecnico = new QPushButton(QStringLiteral("F7"), this);
    buscaTecnico->setObjectName(QStringLiteral("btTecnico"));
    connect(buscaTecnico, &QPushButton::clicked, this, [this] {
        lerTela();
        m_modelo.Seleciona_Profissional();
        mostrar();
    });
    retencao->addWidget(buscaTecnico);
    grade->addLayout(retencao, linha++, 0, 1, 6);

    auto* descricao = new QHBoxLayout;
    memoServico = new QPlainTextEdit(this);
    memoServico->setObjectName(QStringLiteral("memoServico"));
    m_controles.insert(memoServico->objectName(), memoServico);
    descricao->addWidget(memoServico, 1);
    auto* buscaServico = new QPushButton(QStringLiteral("F8"), this);
    buscaServico->setObjectName(QStringLiteral("btnBuscaServico"));
    connect(buscaServico, &QPushButton::clicked, this, [this] {
        // The description already typed is read first, so the search starts from the text on the
        // screen.
        lerTela();
        m_modelo.Busca_Servico();
        mostrar();
        memoServico->setFocus();
    });
    descricao->addWidget(buscaServico);
    grade->addLayout(descricao, linha++, 0, 1, 6);

    auto* retencoes = new QGroupBox(QStringLiteral(" Retenções: "), this);
    auto* lr = new QHBoxLayout(retencoes);
    static const char* const botoesRetencao[kQuantidadeRetencoes]
        = { "btnEditar_PIS", "SpeedButton2", "SpeedButton1", "SpeedButton4", "SpeedButton5", "SpeedButton6" };
    static const char* const rotulosRetencao[kQuantidadeRetencoes]
        = { "PIS:", "COFINS:", "CSLL:", "INSS:", "IRRF:", "Outras:" };
    // The index ties field, label, button and RetencaoNFSe together; the lambda keeps its own copy
    // of it.
    for (int i = 0; i < kQuantidadeRetencoes; ++i) {
        QLineEdit* edit = campo(kCamposRetencao[i], kTagBloqueado);
        lr->addWidget(new QLabel(QString::fromLatin1(rotulosRetencao[i])));
        lr->addWidget(edit);
        lr->addWidget(botaoEditar(botoesRetencao[i], [this, i] {
            if (!m_modelo.Desbloqueia_Retencao(static_cast<RetencaoNFSe>(i)))
                return;
            // Unlocking one withholding may unlock others in the model, so the fields are opened
            // by asking about each of them and not just the clicked one.
            for (int r = 0; r < kQuantidadeRetencoes; ++r) {
                if (m_modelo.retencaoDesbloqueada(static_cast<RetencaoNFSe>(r)))
                    m_controles.value(QString::fromLatin1(kCamposRetencao[r]))->setEnabled(true);
            }
            m_controles.value(QString::fromLatin1(kCamposRetencao[i]))->setFocus();
        }));
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (!m_mostrando && edit->isEnabled() && !edit->isReadOnly())
                aoSairValor(edit, false);
        });
    }
    // Has no edit button and is not read by lerTela: it shows issRetidoValor from the document.
    QLineEdit* issRet = campo("edISSQNRet", kTagBloqueado);
    lr->addWidget(new QLabel(QStringLiteral("ISS Ret.:")));
    lr->addWidget(issRet);
    grade->addWidget(retencoes, linha++, 0, 1, 6);

    auto* totais = new QGroupBox(QStringLiteral("Totais"), this);
    auto* lt = new QHBoxLayout(totais);
    for (const auto& [nome, texto] :
        { std::pair { "edTotalServicos", "Serviços:" }, std::pair { "edValorDescontos", "Descontos:" },
            std::pair { "edValorRetencoes", "Retenções:" }, std::pair { "edValorLiquido", "Vr Total NF R$ :" } }) {
        lt->addWidget(new QLabel(QString::fromUtf8(texto)));
        lt->addWidget(campo(nome, kTagExibicao));
    }
    memoInfCpl = new QPlainTextEdit(this);
    memoInfCpl->setObjectName(QStringLiteral("memoInfCpl"));
    m_controles.insert(memoInfCpl->objectName(), memoInfCpl);
    grade->addWidget(totais, linha++, 0, 1, 6);
    grade->addWidget(memoInfCpl, linha++, 0, 1, 6);

    // Dates are checked when left.
    for (const char* nome : { "edDtComp", "edDataRPS" }) {
        // Both fields were created by montarPrestador, so the lookup depends on that method having
        // run.
        QLineEdit* data = qobject_cast<QLineEdit*>(m_controles.value(QString::fromLatin1(nome)));
        const bool competencia = data->objectName() == QLatin1String("edDtComp");
        connect(data, &QLineEdit::editingFinished, this, [this, data, competencia] {
            if (m_mostrando || !data->isEnabled() || data->isReadOnly())
                return;
            const bool ok
                = competencia ? m_modelo.Sai_Data_Competencia(data->text()) : m_modelo.Sai_Data_Rps(data->text());
            // A refused date stays as typed and gets the focus back; an accepted one needs no
            // refresh here.
            if (!ok)
                manterFoco(data);
        });
    }
    return tsServ;
}

QWidget* TF_NFSe::montarPagamentos()
{
    tsPag = new QWidget(this);
    tsPag->setObjectName(QStringLiteral("tsPag"));
    auto* caixa = new QVBoxLayout(tsPag);
    C_Planos = new QTableWidget(0, 4, tsPag);
    C_Planos->setObjectName(QStringLiteral("C_Planos"));
    C_Planos->setHorizontalHeaderLabels({ QStringLiteral("Plano"), QStringLiteral("Descrição Plano"),
        QStringLiteral("Vcto"), QStringLiteral("Valor") });
    C_Planos->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Takes an edited cell to the plan by its column: 0 is the plan code, 2 the due date, 3 the
    // value. setItem sends this signal too, so without the m_mostrando test the filling done by
    // mostrar would be written back to the plan. The refresh at the end is queued because mostrar
    // replaces the very item whose change is being handled.
    connect(C_Planos, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        if (m_mostrando)
            return;
        const QString texto = C_Planos->item(linha, coluna)->text().trimmed();
        lerTela();
        // Text that is not a number becomes code 0, and a date that cannot be read is passed on as
        // an invalid QDate; the model decides what to do with them.
        if (coluna == 0)
            m_modelo.Informa_Codigo_Plano(linha, texto.toInt());
        else if (coluna == 2)
            m_modelo.Informa_Vencimento_Plano(linha, lerData(texto).value_or(QDate()));
        else if (coluna == 3)
            m_modelo.Informa_Valor_Plano(linha, Valor_Texto_NFSe(texto));
        // The grid shows what the plan holds (a refused or invalid entry goes back).
        QTimer::singleShot(0, this, [this] { mostrar(); });
    });
    C_Planos->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto& [coluna, largura] : { std::pair { 0, 45 }, std::pair { 1, 324 }, std::pair { 2, 90 } })
        C_Planos->setColumnWidth(coluna, largura);
    C_Planos->horizontalHeader()->setStretchLastSection(true);
    caixa->addWidget(C_Planos, 1);
    auto* botoes = new QHBoxLayout;
    // Wraps a payment action in the usual read, act and show, then returns the focus to the grid
    // so that the keyboard can go on from there.
    const auto botao = [&](const char* nome, const QString& legenda, std::function<void()> acao) {
        auto* b = new QPushButton(legenda, tsPag);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao)] {
            lerTela();
            acao();
            mostrar();
            C_Planos->setFocus();
        });
        botoes->addWidget(b);
    };
    botao("PesquisaPlano", QStringLiteral("Incluir F3"), [this] { m_modelo.Pesquisa_Plano(); });
    botao("B_Gerar_parcela", QStringLiteral("Gerar Parcelas F4"), [this] { m_modelo.Gera_Parcelas(); });
    // The row is looked up at the click and not when the button is built.
    botao("BtnAlterarFormaPgto", QStringLiteral("Alterar F7"),
        [this] { m_modelo.Altera_Forma_Pagamento(linhaPlanoAtual()); });
    botao("B_Excluir_plano", QStringLiteral("Excluir F9"), [this] { m_modelo.Exclui_Plano(linhaPlanoAtual()); });
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Total Informado:")));
    botoes->addWidget(campo("edTotalInformado", kTagExibicao));
    lbFalta = new QLabel(QStringLiteral("Falta:"), tsPag);
    lbFalta->setObjectName(QStringLiteral("lbFalta"));
    botoes->addWidget(lbFalta);
    botoes->addWidget(campo("edFalta", kTagExibicao));
    botoes->addWidget(new QLabel(QStringLiteral("Vr. Tot.NF:")));
    botoes->addWidget(campo("edPgTotNF", kTagExibicao));
    caixa->addLayout(botoes);
    return tsPag;
}

QWidget* TF_NFSe::montarLog()
{
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnLog"));
    auto* caixa = new QVBoxLayout(painel);
    pnErro = new QLabel(nfse::kBannerFalhaNFSe, painel);
    pnErro->setObjectName(QStringLiteral("pnErro"));
    pnErro->setStyleSheet(QStringLiteral("background: red; color: white;"));
    // Hidden at first; exibirLog and BtnEnviarNFeClick show it when there is a failure to report.
    pnErro->hide();
    caixa->addWidget(pnErro);
    Log = new QPlainTextEdit(painel);
    Log->setObjectName(QStringLiteral("Log"));
    Log->setReadOnly(true);
    caixa->addWidget(Log, 1);
    auto* voltar = new QPushButton(QStringLiteral("Voltar ESC"), painel);
    voltar->setObjectName(QStringLiteral("btnFecharLog"));
    connect(voltar, &QPushButton::clicked, this, [this] { mostrarLog(false); });
    caixa->addWidget(voltar);
    return painel;
}

// ---- model <-> controls ----

namespace {

// An unknown name, or one that is not a line edit, is passed over in silence. setText does not
// send textEdited, so the upper-case handler of the name is not set off.
void poeTexto(const QHash<QString, QWidget*>& controles, const char* nome, const QString& texto)
{
    if (auto* edit = qobject_cast<QLineEdit*>(controles.value(QString::fromLatin1(nome))))
        edit->setText(texto);
}

// An unknown name gives an empty text, which lerTela would then store: a misspelled name there
// empties that value in the document.
QString textoDe(const QHash<QString, QWidget*>& controles, const char* nome)
{
    auto* edit = qobject_cast<QLineEdit*>(controles.value(QString::fromLatin1(nome)));
    return edit ? edit->text() : QString();
}

} // namespace

// Writes the whole model to the controls. Changes typed since the last lerTela are lost, so
// handlers read first.
void TF_NFSe::mostrar()
{
    // Stays true until the last line, so cellChanged and the handlers that test it ignore what is
    // written here. A return added in between would leave them muted.
    m_mostrando = true;
    const DocumentoTelaNFSe& d = m_modelo.documento();
    const auto& c = m_controles;
    poeTexto(c, "edNrNFSe", d.numeroNFSe);
    poeTexto(c, "edFilial", d.filial);
    poeTexto(c, "edRPS", d.rps);
    poeTexto(c, "edDataRPS", d.dataRps);
    poeTexto(c, "edDataNFSe", d.dataNFSe);
    poeTexto(c, "edDtCanc", d.dataCancelamento);
    poeTexto(c, "edSerieNFSe", d.serie);
    poeTexto(c, "edTimeOut", d.timeOut);
    poeTexto(c, "edDtComp", d.dataCompetencia);
    poeTexto(c, "edCNPJ", d.cnpj);
    poeTexto(c, "edIM", d.inscricaoMunicipal);
    poeTexto(c, "edCodMun", d.codigoMunicipio);
    poeTexto(c, "edNomeMun", d.nomeMunicipio);
    poeTexto(c, "edUF", d.uf);
    poeTexto(c, "edtChave", d.chave);
    poeTexto(c, "edtCodServ", d.codigoServico);
    cbRegime->setCurrentIndex(d.regime);
    CB_CRT->setCurrentIndex(d.crt);

    const TomadorTelaNFSe& t = d.tomador;
    poeTexto(c, "edTomCodigo", t.codigo);
    poeTexto(c, "edTomNome", t.nome);
    poeTexto(c, "edTomCNPJ", t.cpfCnpj);
    poeTexto(c, "edTomIM", t.inscricaoMunicipal);
    poeTexto(c, "edTomEndereco", t.endereco);
    poeTexto(c, "edTomNr", t.numero);
    poeTexto(c, "edTomComp", t.complemento);
    poeTexto(c, "edTomBairro", t.bairro);
    poeTexto(c, "edTomCep", t.cep);
    poeTexto(c, "edTomCodCidade", t.codigoCidade);
    poeTexto(c, "edTomCidade", t.cidade);
    poeTexto(c, "edTomUF", t.uf);
    poeTexto(c, "edTomFone", t.fone);
    poeTexto(c, "edTomEmail", t.email);

    poeTexto(c, "edCNAE", d.cnae);
    poeTexto(c, "edLC", d.itemLC);
    poeTexto(c, "edCodNBS", d.nbs);
    poeTexto(c, "edAtivMun", d.atividadeMunicipal);
    poeTexto(c, "edCodTec", d.codigoTecnico);
    poeTexto(c, "edNomeTec", d.nomeTecnico);
    // The service codes are the one list refreshed here; the CNAE and NBS lists keep what
    // montarServico gave them.
    preencheCombo(cbLC, m_modelo.itensLC());
    // Cleared first, so a code missing from the list shows an empty combo instead of the previous
    // choice.
    cbCNAE->setCurrentIndex(-1);
    // lerTela keeps just the digits of the CNAE, so the code is formatted again before it is
    // looked up in the list.
    selecionaItem(cbCNAE, Formata_CNAE(d.cnae));
    cbLC->setCurrentIndex(-1);
    selecionaItem(cbLC, d.itemLC);
    cbNBS->setCurrentIndex(-1);
    selecionaItem(cbNBS, Formata_NBS(d.nbs));
    // An unchanged text is not written again, because setPlainText would send the cursor to the
    // start and drop the undo history.
    if (memoServico->toPlainText() != d.descricao)
        memoServico->setPlainText(d.descricao);
    if (memoInfCpl->toPlainText() != d.informacoesComplementares)
        memoInfCpl->setPlainText(d.informacoesComplementares);
    cbISSRetido->setChecked(d.valores.issRetido);
    cbRespRet->setCurrentIndex(d.responsavel);

    const ValoresServicoNFSe& v = d.valores;
    // The decimal point is turned into a comma before formatting: "2.5" goes in as "2,5".
    poeTexto(c, "edAliqISS",
        Formata_Valor_Decimal(v.aliquotaISS.toString().replace(QLatin1Char('.'), QLatin1Char(',')), true));
    poeTexto(c, "edValorTotalServ", Texto_Valor_NFSe(v.valorServicos));
    poeTexto(c, "edDescIncond", Texto_Valor_NFSe(v.descontoIncondicionado));
    poeTexto(c, "edDescCond", Texto_Valor_NFSe(v.descontoCondicionado));
    poeTexto(c, "edDeducoes", Texto_Valor_NFSe(v.deducoes));
    poeTexto(c, "edBC", Texto_Valor_NFSe(v.baseCalculo));
    poeTexto(c, "edTotalISSQN", Texto_Valor_NFSe(v.valorISS));
    for (int i = 0; i < kQuantidadeRetencoes; ++i)
        poeTexto(c, kCamposRetencao[i], Texto_Valor_NFSe(v.retencoes[i]));
    poeTexto(c, "edISSQNRet", Texto_Valor_NFSe(v.issRetidoValor));
    poeTexto(c, "edTotalServicos", Texto_Valor_NFSe(v.totalServicos));
    poeTexto(c, "edValorDescontos", Texto_Valor_NFSe(v.totalDescontos));
    poeTexto(c, "edValorRetencoes", Texto_Valor_NFSe(v.totalRetencoes));
    poeTexto(c, "edValorLiquido", Texto_Valor_NFSe(v.valorLiquido));
    // The net value appears a second time here, on the payments page, where the plan's total is
    // compared with it.
    poeTexto(c, "edPgTotNF", Texto_Valor_NFSe(v.valorLiquido));

    const SituacaoTelaNFSe& s = m_modelo.situacao();
    lbOperacao->setText(s.textoOperacao());
    lbOperacao->setStyleSheet(QStringLiteral("color: %1;").arg(s.corOperacao()));
    lbStatus->setText(s.textoStatus());
    lbStatus->setStyleSheet(QStringLiteral("color: %1;").arg(s.corStatus()));
    lbProxRPS->setText(m_modelo.textoProximoRps());
    if (Log->toPlainText() != d.log)
        Log->setPlainText(d.log);

    const PlanoPagamentoNFSe& plano = m_modelo.plano();
    // Lowering the count removes surplus rows, so a shorter plan leaves no old lines behind.
    C_Planos->setRowCount(plano.linhas().size());
    for (int i = 0; i < plano.linhas().size(); ++i) {
        const LinhaPlanoTelaNFSe& l = plano.linhas().at(i);
        // A due time of midnight counts as a date without a time and is shown as the date alone;
        // 14:30 would be shown after the date.
        const QString vencimento = l.vencimento.time() == QTime(0, 0)
            ? l.vencimento.date().toString(QStringLiteral("dd/MM/yyyy"))
            : l.vencimento.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        const QStringList celulas = { QString::number(l.codigoPlano), l.nomePlano, vencimento,
            formatarComMascara(l.valor, QStringLiteral("#0.00")) };
        for (int col = 0; col < celulas.size(); ++col) {
            auto* celula = new QTableWidgetItem(celulas.at(col));
            if (col == 1)
                celula->setFlags(celula->flags() & ~Qt::ItemIsEditable); // the plan's name follows its code
            // The table takes ownership of the new item and deletes the one it replaces.
            C_Planos->setItem(i, col, celula);
        }
    }
    poeTexto(c, "edTotalInformado", formatarComMascara(plano.total(), QStringLiteral("#0.00")));
    // The difference comes with a flag for its direction: a plan short of the net value reads
    // "Falta:" in navy, one above it "Ultrapassou:" in maroon.
    const DiferencaPlano diferenca = plano.diferenca(v.valorLiquido);
    lbFalta->setText(diferenca.ultrapassou ? QStringLiteral("Ultrapassou:") : QStringLiteral("Falta:"));
    lbFalta->setStyleSheet(QStringLiteral("color: %1;").arg(diferenca.ultrapassou ? "maroon" : "navy"));
    poeTexto(c, "edFalta",
        Formata_Valor_Decimal(diferenca.valor.toString().replace(QLatin1Char('.'), QLatin1Char(',')), true));
    // A settled receivable freezes the plan: the grid is read-only.
    C_Planos->setEditTriggers(m_modelo.contasQuitadas()
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_mostrando = false;
}

// Copies what the user can type into the document. Disabled fields are read too, so the controls
// must already show the current document: after the model loads or changes one, mostrar has to run
// before this, or the old texts would overwrite it. Numbers, base and totals are left out, as they
// travel from model to screen only.
void TF_NFSe::lerTela()
{
    DocumentoTelaNFSe& d = m_modelo.documento();
    const auto& c = m_controles;
    d.dataRps = textoDe(c, "edDataRPS");
    d.dataCompetencia = textoDe(c, "edDtComp");
    d.timeOut = textoDe(c, "edTimeOut");
    // The position is stored, as mostrar expects when it sets it back.
    d.regime = cbRegime->currentIndex();
    d.crt = CB_CRT->currentIndex();
    TomadorTelaNFSe& t = d.tomador;
    t.nome = textoDe(c, "edTomNome");
    t.cpfCnpj = textoDe(c, "edTomCNPJ");
    t.inscricaoMunicipal = textoDe(c, "edTomIM");
    t.endereco = textoDe(c, "edTomEndereco");
    t.numero = textoDe(c, "edTomNr");
    t.complemento = textoDe(c, "edTomComp");
    t.bairro = textoDe(c, "edTomBairro");
    t.cep = textoDe(c, "edTomCep");
    t.codigoCidade = textoDe(c, "edTomCodCidade");
    t.cidade = textoDe(c, "edTomCidade");
    t.uf = textoDe(c, "edTomUF");
    t.fone = textoDe(c, "edTomFone");
    t.email = textoDe(c, "edTomEmail");
    // Leaving edCNAE and edCodNBS keeps only their digits.
    d.cnae = Somente_Digitos(textoDe(c, "edCNAE"));
    d.nbs = Somente_Digitos(textoDe(c, "edCodNBS"));
    d.atividadeMunicipal = textoDe(c, "edAtivMun");
    d.codigoTecnico = textoDe(c, "edCodTec");
    d.descricao = memoServico->toPlainText();
    d.informacoesComplementares = memoInfCpl->toPlainText();
    ValoresServicoNFSe& v = d.valores;
    v.aliquotaISS = Valor_Texto_NFSe(textoDe(c, "edAliqISS"));
    v.valorServicos = Valor_Texto_NFSe(textoDe(c, "edValorTotalServ"));
    v.descontoIncondicionado = Valor_Texto_NFSe(textoDe(c, "edDescIncond"));
    v.descontoCondicionado = Valor_Texto_NFSe(textoDe(c, "edDescCond"));
    v.deducoes = Valor_Texto_NFSe(textoDe(c, "edDeducoes"));
    for (int i = 0; i < kQuantidadeRetencoes; ++i)
        v.retencoes[i] = Valor_Texto_NFSe(textoDe(c, kCamposRetencao[i]));
}

// Sets what can be edited for the current document. It undoes the unlocks made by desbloquear, so
// it belongs after a change of document or state and not after an ordinary edit.
void TF_NFSe::aplicaModo()
{
    // Habilita_Edicao with the document's state, then Bloqueia_Campos.
    const bool editavel = m_modelo.situacao().pendente();
    // Searches the window's children instead of m_controles, because the CRT and regime combos are
    // not registered there.
    for (QWidget* w : findChildren<QWidget*>()) {
        // The reason panel works on an authorised document, which is never editable.
        if (pnCancelar && pnCancelar->isAncestorOf(w))
            continue;
        if (tagDe(w) == kTagExibicao) {
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setReadOnly(true);
            continue;
        }
        // Combos and check boxes have no read-only state, so they are disabled. Line edits and
        // memos become read-only instead, which still lets their text be selected and copied. The
        // log is left out and stays read-only.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->setEnabled(editavel);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setReadOnly(!editavel);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && memo != Log)
            memo->setReadOnly(!editavel);
        // Must follow the state rules above: in the opposite order a pending document would enable
        // the locked combos again.
        if (tagDe(w) == kTagBloqueado)
            w->setEnabled(false);
    }
    // The tag is cleared as well, so later calls no longer lock the field. Nothing here puts the
    // tag back, so this lasts as long as the window.
    if (QWidget* tecnico = m_controles.value(QStringLiteral("edCodTec")); tecnico && m_modelo.profissionalEditavel()) {
        tecnico->setProperty("tag", 0);
        tecnico->setEnabled(true);
    }
    // Reloads come through here too, so they also return the user to the service page.
    m_abas->setCurrentWidget(m_abaServico);
    // While the window is being opened it is not visible yet, and the focus is left alone.
    if (QWidget* cnpj = m_controles.value(QStringLiteral("edTomCNPJ")); cnpj && isVisible())
        cnpj->setFocus();
}

// The order matters: without lerTela first, the totals would use the old values and mostrar would
// erase what was typed.
void TF_NFSe::recalcular()
{
    lerTela();
    m_modelo.Calcula_Totais();
    mostrar();
}

void TF_NFSe::aoSairValor(QLineEdit* edit, bool descontoOuDeducao)
{
    lerTela();
    // On refusal the method stops before the totals and before mostrar, so the screen keeps the
    // typed amount and the focus goes back to it.
    if (descontoOuDeducao && !m_modelo.Sai_Desconto_Ou_Deducao()) {
        manterFoco(edit);
        return;
    }
    m_modelo.Calcula_Totais();
    mostrar();
}

// Gives the sending and operation classes their way to the window, so that they need not know its
// controls. Many of the callbacks capture this, so the returned object must not outlive the
// window; both callers keep it for the length of one call.
nfse::JanelaEnvioNFSe TF_NFSe::janelaEnvio()
{
    nfse::JanelaEnvioNFSe j;
    j.espera = [](const QString& texto, bool botoes, const QString& detalhes) {
        Mostra_TEFAguarde(texto, botoes, detalhes);
    };
    j.fechaEspera = [] { Fecha_TEFAguarde(); };
    // The flag is read after Espera_Processando(0). With no wait window open the answer is "not
    // cancelled".
    j.cancelado = [] {
        Espera_Processando(0);
        return F_TEFAguarde() && F_TEFAguarde()->Cancelado;
    };
    j.dormir = [](int ms) { Espera_Processando(quint32(ms)); };
    // While the window is disabled teclasProprias swallows the keys, so F12 cannot start a second
    // sending.
    j.habilitar = [this](bool habilitada) { setEnabled(habilitada); };
    j.abaServicoVisivel = [this] { return m_abas->currentWidget() == m_abaServico; };
    j.mostrarAba = [this](nfse::AbaTelaNFSe aba) {
        m_abas->setCurrentWidget(aba == nfse::AbaTelaNFSe::Servico ? m_abaServico : tsPag);
    };
    j.destacarPagamentos = [this] {
        // Two flashes of the payments group so the eye finds it before the second F12.
        for (const char* cor : { "#D0E4EA", "#D0E4EA", "white" }) {
            tsPag->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(cor)));
            // repaint draws at once, so the colour is on the screen before the wait starts. Three
            // colours at 150 ms take a little under half a second.
            tsPag->repaint();
            Espera_Processando(150);
        }
        tsPag->setStyleSheet(QString());
    };
    // The focus is queued through manterFoco, and a name that is not registered is ignored.
    j.focar = [this](const QString& nome) {
        if (QWidget* c = m_controles.value(nome))
            manterFoco(c);
    };
    j.perguntarEnvio = [] {
        return TF_NF220_Envia_Ou_Espelho::perguntarNFSe(
                   QStringLiteral("NFS-e foi gravada com sucesso!"), QStringLiteral("Emissão de NFS-e"))
            == nfe::EscolhaEnvioNF::Enviar;
    };
    // click works on a hidden button but does nothing on a disabled one, so the window must be
    // enabled again before this is called. The printing then runs through operar inside this call.
    j.imprimir = [this](int) {
        if (auto* b = findChild<QPushButton*>(QStringLiteral("BtnImprimirDanfe")))
            b->click();
    };
    // mostrar comes first because it is what copies the document's log into the Log control.
    j.exibirLog = [this](bool falha) {
        mostrar();
        pnErro->setVisible(falha);
        mostrarLog(true);
    };
    // Starts again from the first reason at each opening. The panel is in no layout, so it is
    // placed by hand and raised above the controls it covers.
    j.mostrarMotivosCancelamento = [this] {
        rgMotivo->setCurrentIndex(0);
        lbNrNFSeCancelar->setText(QStringLiteral("Nº ") + m_modelo.documento().numeroNFSe.trimmed());
        pnCancelar->move(280, 192);
        pnCancelar->show();
        pnCancelar->raise();
        rgMotivo->setFocus();
    };
    // exec returns when the dialog is closed, so the operation that asked for it waits until then.
    j.dialogoImpressao = [](const QString& assunto, const QString& enderecos) {
        nfe::TelaDANFE dados;
        dados.bModoNFSe = true;
        dados.assunto = assunto;
        dados.enderecos = enderecos;
        TF_NF205_Env_DANFE dialogo(dados, QApplication::activeWindow());
        dialogo.raise();
        dialogo.exec();
    };
    // The mode is set again because a reloaded document may be in another state.
    j.atualizar = [this] {
        aplicaModo();
        mostrar();
    };
    return j;
}

void TF_NFSe::BtnEnviarNFeClick(bool peloUsuario)
{
    // Moving the focus makes the field in use send editingFinished, so its check and recalculation
    // run before the values are read. F12 does not move the focus by itself.
    if (memoInfCpl->isEnabled())
        memoInfCpl->setFocus();
    lerTela();
    nfse::EnvioTelaNFSe envio(m_modelo, janelaEnvio());
    // The tab stays where the checks left it; reloads were shown through `atualizar`.
    envio.Enviar(peloUsuario);
    mostrar();
    // The flag is cleared after the banner and the log are shown, so the same failure is not
    // announced again by the next sending.
    if (m_modelo.falhaLog()) {
        pnErro->setText(m_modelo.bannerFalhaLog());
        pnErro->show();
        mostrarLog(true);
        m_modelo.mostrarFalhaLog(false);
    }
}

// Common path of the operations on a document: read the screen, run the operation with fresh
// callbacks, then set the mode and show the result.
void TF_NFSe::operar(const std::function<void(nfse::OperacoesTelaNFSe&)>& operacao)
{
    lerTela();
    nfse::OperacoesTelaNFSe operacoes(m_modelo, janelaEnvio());
    // A failure caught here does not skip the last two calls, so the window shows the state the
    // model was left in even when the operation was cut short.
    try {
        operacao(operacoes);
    } catch (const AbortoSilencioso&) {
        // Already told to the user.
    } catch (const std::exception& e) {
        // A web service or printer failure ends the operation with its text; nothing is claimed.
        Fecha_TEFAguarde();
        // The wait window is closed just before this, as an operation that threw may not have
        // reached the point where it closes it.
        ExibeMsg(QString::fromUtf8(e.what()), windowTitle(), MsgErro);
    }
    aplicaModo();
    mostrar();
}

void TF_NFSe::Imprime_Ou_Envia_NFSe(
    const QString& acao, const QString& enderecos, const QString& assunto, const QString& contaRemetente)
{
    // Capturing by reference is enough, because operar runs the operation before it returns.
    operar([&](nfse::OperacoesTelaNFSe& o) { o.Imprime_Ou_Envia_NFSe(acao, enderecos, assunto, contaRemetente); });
}

void TF_NFSe::BtnGerenciadorNFsClick()
{
    // An open cancellation is dropped first: confirming it acts on the document the model holds at
    // that moment, which the manager's answer may change.
    pnCancelar->hide();
    nfe::OrigemGerenciadorNF origem;
    origem.nfse = true;
    const QString resposta = TF_Cons_VenNF::Abre_Gerenciador_NF(this, origem);
    operar([&resposta](nfse::OperacoesTelaNFSe& o) { o.Executa_Resposta_Gerenciador(resposta); });
}

QWidget* TF_NFSe::montarCancelamento()
{
    auto* painel = new QGroupBox(QStringLiteral("Cancelamento de NFS-e"), this);
    painel->setObjectName(QStringLiteral("pnCancelar"));
    // The panel lies over other controls, which would show through without its own background.
    painel->setAutoFillBackground(true);
    auto* caixa = new QVBoxLayout(painel);
    auto* topo = new QHBoxLayout;
    lbNrNFSeCancelar = new QLabel(painel);
    lbNrNFSeCancelar->setObjectName(QStringLiteral("lbNrNFSeCancelar"));
    auto* fechar = new QPushButton(QStringLiteral("X"), painel);
    fechar->setObjectName(QStringLiteral("btnFecharCFOP"));
    topo->addWidget(lbNrNFSeCancelar, 1);
    topo->addWidget(fechar);
    caixa->addLayout(topo);
    rgMotivo = new QComboBox(painel);
    rgMotivo->setObjectName(QStringLiteral("rgMotivo"));
    // The order is tied to confirmarCancelamento, which turns position 0 into
    // kMotivoServicoNaoPrestado and the rest into kMotivoDuplicidade. A third item needs a change
    // there too.
    rgMotivo->addItems({ QStringLiteral("2 - Serviço Não Prestado"), QStringLiteral("4 - Duplicadade da Nota") });
    caixa->addWidget(rgMotivo);
    auto* botoes = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), painel);
    confirmar->setObjectName(QStringLiteral("btnConfirmarCancelamento"));
    auto* desistir = new QPushButton(QStringLiteral("Cancelar"), painel);
    desistir->setObjectName(QStringLiteral("btnCancelarCancelamento"));
    botoes->addWidget(confirmar);
    botoes->addWidget(desistir);
    caixa->addLayout(botoes);
    // No outer layout sizes the panel, so it takes the size its contents ask for.
    painel->adjustSize();
    connect(confirmar, &QPushButton::clicked, this, [this] { confirmarCancelamento(); });
    // Both buttons just hide the panel; neither the document nor the model is touched.
    for (QPushButton* b : { desistir, fechar })
        connect(b, &QPushButton::clicked, painel, &QWidget::hide);
    return painel;
}

void TF_NFSe::confirmarCancelamento()
{
    const int indice = rgMotivo->currentIndex();
    // The index is -1 when nothing is selected. The panel then stays open for the user to choose.
    if (indice < 0) {
        ExibeMsg(QStringLiteral("Selecione um motivo para o cancelamento."), QStringLiteral("Cancelamento de NFS-e"),
            MsgErro);
        return;
    }
    // Hidden before the operation starts, so Enter, which confirms while the panel is visible,
    // cannot confirm twice.
    pnCancelar->hide();
    const int motivo = indice == 0 ? nfse::kMotivoServicoNaoPrestado : nfse::kMotivoDuplicidade;
    operar([motivo](nfse::OperacoesTelaNFSe& o) { o.Cancela_NFSe(motivo); });
}

void TF_NFSe::manterFoco(QWidget* controle)
{
    // Called while a field is losing the focus, a direct setFocus would be undone by the change
    // under way; queued, it runs after it. With the control as context, the call is dropped if the
    // control is destroyed.
    QTimer::singleShot(0, controle, [controle] { controle->setFocus(); });
}

void TF_NFSe::mostrarLog(bool mostrar)
{
    pnLog->setVisible(mostrar);
    pnGeral->setVisible(!mostrar);
    if (mostrar)
        pnLog->raise();
}

int TF_NFSe::linhaPlanoAtual() const
{
    // Gives -1 when the grid has no current row, and the callers pass that on to the model.
    return C_Planos->currentRow();
}

// ---- keys and window ----

bool TF_NFSe::teclasProprias(QKeyEvent* evento)
{
    // True marks the key as handled, so keys are dropped while the window is disabled.
    if (!isEnabled())
        return true;
    const bool pagamentos = m_abas->currentWidget() == tsPag;
    const bool servico = m_abas->currentWidget() == m_abaServico;
    // Returns true even if the button is missing or disabled: the key counts as used and goes no
    // further.
    const auto clicar = [this](const char* nome) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nome)); b && b->isEnabled())
            b->click();
        return true;
    };
    // In the taker's CPF/CNPJ, registration and postal code Ctrl+C and Ctrl+V take the whole field.
    if (evento->modifiers() == Qt::ControlModifier && (evento->key() == Qt::Key_C || evento->key() == Qt::Key_V)) {
        auto* edit = qobject_cast<QLineEdit*>(focusWidget());
        if (edit
            && QStringList { QStringLiteral("edTomCNPJ"), QStringLiteral("edTomIM"), QStringLiteral("edTomCep") }
                   .contains(edit->objectName())) {
            if (evento->key() == Qt::Key_C)
                QGuiApplication::clipboard()->setText(edit->text());
            else if (!edit->isReadOnly())
                edit->setText(QGuiApplication::clipboard()->text());
            // Taking the key here keeps the field's own copy of the selection from running, also
            // when a read-only field refuses the paste.
            return true;
        }
    }
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms the cancellation while its panel is open; otherwise the key is left to
        // the usual handling.
        if (!pnCancelar->isVisible())
            return false;
        confirmarCancelamento();
        return true;
    case Qt::Key_Escape:
        // Escape closes one layer at a time: the cancellation panel, then the log, then the
        // window.
        if (pnCancelar->isVisible())
            pnCancelar->hide();
        else if (pnLog->isVisible())
            mostrarLog(false);
        else
            close();
        return true;
    case Qt::Key_F3:
        // On another page the result is false and the key stays free for other handling.
        return pagamentos && clicar("PesquisaPlano");
    case Qt::Key_F4:
        return pagamentos && clicar("B_Gerar_parcela");
    case Qt::Key_F9:
        return pagamentos && clicar("B_Excluir_plano");
    case Qt::Key_F7:
        // F7 depends on the page: it changes the payment form on one and looks for the
        // professional on the other.
        if (pagamentos)
            return clicar("BtnAlterarFormaPgto");
        return servico && clicar("btTecnico");
    case Qt::Key_F6:
        return clicar("btnCliente");
    case Qt::Key_F8:
        return servico && clicar("btnBuscaServico");
    case Qt::Key_F12:
        return clicar("BtnEnviarNFe");
    default:
        return false;
    }
}

void TF_NFSe::teclasPadrao(int& tecla, Qt::KeyboardModifiers shift)
{
    // Enter in the two memos is a new line of the memo, not a move to the next field.
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    QWidget* foco = focusWidget();
    if (enter && (foco == memoServico || foco == memoInfCpl))
        return;
    FormularioBase::teclasPadrao(tecla, shift);
}

void TF_NFSe::closeEvent(QCloseEvent* evento)
{
    // The screen is read first, so that Pode_Fechar judges what the user has typed and not the
    // last stored values. A refusal leaves the window open.
    lerTela();
    if (!m_modelo.Pode_Fechar()) {
        evento->ignore();
        return;
    }
    // For a window opened by Abre_Tela, accepting also leads to its deletion, after which
    // instancia returns null.
    evento->accept();
    FormularioBase::closeEvent(evento);
}

// Finds a line edit by its object name; the name of a combo or memo, or an unknown one, gives
// null.
QLineEdit* Campo_NFSe(TF_NFSe& tela, const char* nome)
{
    return tela.findChild<QLineEdit*>(QString::fromLatin1(nome));
}

} // namespace pellurix
