/*
 * Shows the system configuration in tabs, applies the rules between its controls and saves the
 * whole set at once. The constructor only builds and wires the controls; the first show event
 * loads the values into m_tela and then into m_controles. On saving, lerTela lays the screen over
 * a copy of m_tela, perguntasAntesDeGravar corrects or refuses that copy, and Grava_Configuracao
 * writes it. m_tela is replaced only after a successful write, so it remains the base for the next
 * reading. While m_carregando is set, saving and the rules that test it hold back.
 */
#include "config/forms/TF_ConfigPrincipal.h"

#include "config/AbasFormularios.h"
#include "config/AbasNotas.h"
#include "config/InstrucoesBanco.h"
#include "config/forms/GradeInstrucoesBanco.h"
#include "shared/impressao/RotinasRelatorioTexto.h"

#include "config/CargaConfiguracao.h"
#include "config/GravacaoConfiguracao.h"
#include "config/PrecosFilial.h"
#include "platform/Encerramento.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/dialogos/TF_VerImagem.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/forms/Espera.h"
#include "shell/autorizacao/TecnicoSuporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// These texts also serve as keys: mostrarAba compares them with the tab captions, and the page
// look-ups join a tab and its sub-tab with ">". Changing a caption here means changing those
// strings too.
const QStringList kAbas = { QStringLiteral("Geral"), QStringLiteral("Empresa"), QStringLiteral("ECF / TEF"),
    QStringLiteral("Pedido"), QStringLiteral("O.S."), QStringLiteral("Boletas / Duplicatas"),
    QStringLiteral("Boletas c/ cód. de barras"), QStringLiteral("Cheque"),
    QStringLiteral("Etiquetas"), QStringLiteral("Diversos / Produtos"), QStringLiteral("FTP - Protocolo Transf. de Arquivos"),
    QStringLiteral("Sintegra"), QStringLiteral("_") };

// Puts a widget beside a control, in the control's row of its form.
void aoLado(QWidget* controle, QWidget* extra)
{
    // The control must sit directly in a QFormLayout. After the call its parent is the new box,
    // whose layout is a QHBoxLayout, so a second call for the same control would find no form to
    // work on.
    auto* form = qobject_cast<QFormLayout*>(controle->parentWidget()->layout());
    int linha = -1;
    QFormLayout::ItemRole papel;
    // Row and role are read before the control is removed, because afterwards the form can no
    // longer tell where it was. The box then goes into that same cell, which keeps the row's label
    // and the order of the form.
    form->getWidgetPosition(controle, &linha, &papel);
    auto* caixa = new QWidget;
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    form->removeWidget(controle);
    h->addWidget(controle, 1);
    h->addWidget(extra);
    form->setWidget(linha, papel, caixa);
}

void notaConfigPrincipal(const char* titulo, const QString& texto)
{
    ExibeMsg(texto, QString::fromUtf8(titulo), MsgInformacao);
}
} // namespace

// montar comes first because ligarRegras looks up the controls by name. No value is read here:
// loading waits for showEvent, so the object can be created without touching the stored
// configuration. abertaPeloLogon is kept for the save, where it turns off the CNPJ check.
TF_ConfigPrincipal::TF_ConfigPrincipal(bool abertaPeloLogon, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ConfigPrincipal"), QStringLiteral("CADASTRO"), pai)
    , m_abertaPeloLogon(abertaPeloLogon)
{
    setWindowTitle(QStringLiteral("Config (F_ConfigPrincipal)"));
    montar();
    ligarRegras();
    resize(980, 700);
}

void TF_ConfigPrincipal::montar()
{
    auto* raiz = new QVBoxLayout(this);
    Pagina = new QTabWidget(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    raiz->addWidget(Pagina, 1);
    // Creates the pages and their controls, so it has to precede each controle() and pagina()
    // look-up below. The second argument gives the sub-tabs of the tabs that have them.
    m_controles.construir(Pagina, kAbas,
        { { QStringLiteral("Pedido"),
              { QStringLiteral("Geral"), QStringLiteral("Pedido Modo Grafico"), QStringLiteral("Pedido Modo Texto") } },
            { QStringLiteral("NF"),
                { QStringLiteral("Nota Fiscal"), QStringLiteral("Nota Fiscal Eletrônica"), QStringLiteral("Manager") } },
            { QStringLiteral("O.S."),
                { QStringLiteral("Geral"), QStringLiteral("O.S. Modo Grafico"), QStringLiteral("O.S. Modo Texto") } },
            { QStringLiteral("Boletas / Duplicatas"), { QStringLiteral("Boleto"), QStringLiteral("Fatura") } },
            { QStringLiteral("Boletas c/ cód. de barras"),
                { QStringLiteral("Bradesco"), QStringLiteral("Safra"), QStringLiteral("Banco Brasil"), QStringLiteral("Geral") } } });
    Desenha_Abas_Skin(Pagina);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Gravar F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar Esc"), this);
    // The common glyphs, when the installation has its pictures.
    const struct {
        QPushButton* botao;
        const char* imagem;
    } glifos[] = { { BtnOK, "Gen_OK_Confir_F12" }, { BtnCancelar, "Gen_Cancelar_ESC" } };
    for (const auto& g : glifos) {
        // A picture missing from the map gives an empty name, and the button then simply keeps its
        // caption.
        const QString arquivo = estadoInterface().sImagensBotoes.value(QString::fromLatin1(g.imagem));
        if (!arquivo.isEmpty() && QFileInfo::exists(arquivo))
            Carrega_Glifo_Botao(g.botao, arquivo);
    }
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    // The dialog closes only when BtnOKClick reports a finished save; a refusal leaves it open
    // with the user's values. teclasProprias does the same for F12, so both ways in must stay
    // alike.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (BtnOKClick())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The titles of the order's extra fields.
    QWidget* geralPedido = m_controles.pagina(QStringLiteral("Pedido>Geral"));
    auto* titulos = new QLabel(QStringLiteral("Titulos dos campos extras na venda (Máximo de 25 Linhas)"), geralPedido);
    M_TitulosCampos_ExtrasVenda = new QPlainTextEdit(geralPedido);
    M_TitulosCampos_ExtrasVenda->setObjectName(QStringLiteral("M_TitulosCampos_ExtrasVenda"));
    auto* colunaPedido = qobject_cast<QVBoxLayout*>(geralPedido->layout());
    // Inserting at count() - 1 puts each widget just before the column's last item, which stays at
    // the end. The caption goes in first and the editor then lands between it and that last item,
    // so the order of these two calls is the order on screen.
    colunaPedido->insertWidget(colunaPedido->count() - 1, titulos);
    colunaPedido->insertWidget(colunaPedido->count() - 1, M_TitulosCampos_ExtrasVenda);

    // The notes beside the controls are created hidden; carregar decides on this one and on the
    // proposed-series one, while aplicarDaruma shows those for port and speed.
    LbCnpjDesabilitado = new QLabel(QStringLiteral("<---Desabilitado para edição"));
    LbCnpjDesabilitado->setStyleSheet(QStringLiteral("color: red"));
    LbCnpjDesabilitado->hide();
    aoLado(controle(QStringLiteral("C_CGC")), LbCnpjDesabilitado);
    LbSerieNFCeProposta = new QLabel(Aviso_Serie_NFCe_Proposta());
    LbSerieNFCeProposta->setObjectName(QStringLiteral("LbSerieNFCeProposta"));
    LbSerieNFCeProposta->setStyleSheet(QStringLiteral("color: maroon"));
    LbSerieNFCeProposta->setWordWrap(true);
    LbSerieNFCeProposta->hide();
    aoLado(controle(QStringLiteral("E_NFCe_Serie_Utilizada")), LbSerieNFCeProposta);

    LbPorta = new QLabel;
    LbVelocidade = new QLabel;
    for (QLabel* l : { LbPorta, LbVelocidade }) {
        l->setStyleSheet(QStringLiteral("color: maroon"));
        l->setWordWrap(true);
        l->hide();
    }
    BtnPesquisarProduto = new QPushButton(QStringLiteral("..."));
    BtnPesquisarProduto->setObjectName(QStringLiteral("BtnPesquisarProduto"));
    BtnPesquisarProduto->setAutoDefault(false);
    BtnPesquisarProduto->setFixedWidth(
        BtnPesquisarProduto->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    BtnPesquisarProduto->setToolTip(QStringLiteral("Pesquisar produto"));
    aoLado(controle(QStringLiteral("C_Codigo_Prod_Serv_Garcon")), BtnPesquisarProduto);
    connect(BtnPesquisarProduto, &QPushButton::clicked, this, &TF_ConfigPrincipal::BtnPesquisarProdutoClick);
    aoLado(controle(QStringLiteral("C_PortaECF")), LbPorta);
    // The program sends one note per batch, which the authority answers only synchronously: the choice is kept
    // but changes nothing.
    for (const char* sincronia : { "CB_TipoSincroniaNFe", "CB_TipoSincroniaNFC" }) {
        auto* aviso = new QLabel(Aviso_Sincronia_Lote_Unico());
        aviso->setObjectName(QStringLiteral("Lb_") + QLatin1String(sincronia));
        aviso->setWordWrap(true);
        aoLado(controle(QString::fromLatin1(sincronia)), aviso);
    }
    aoLado(controle(QStringLiteral("cbVelocidade_ECF")), LbVelocidade);

    for (const TempoTef& t : Tempos_Tef()) {
        auto* padrao = new QPushButton(QStringLiteral("Padrão"));
        // The first entry is recognised by its address, not by its key, so t has to stay a
        // reference into the list; a copy would never match and the longer tip would be lost.
        padrao->setToolTip(&t == &Tempos_Tef().first()
                ? QStringLiteral("Restaurar Padrão (mais lento, porém mais funcional)")
                : QStringLiteral("Restaurar Padrão"));
        const QString nome = QStringLiteral("C_") + t.chave;
        // Name and default are captured by value because the loop variables are gone when the
        // button is pressed. Pressing it changes only the control; the value is stored with the
        // rest of the screen on saving.
        connect(
            padrao, &QPushButton::clicked, this, [this, nome, valor = t.padrao] { m_controles.definir(nome, valor); });
        aoLado(controle(nome), padrao);
    }

    const struct {
        QCheckBox** caixa;
        const char *nome, *ao_lado;
    } todos[] = {
        { &CB_Aplicar_a_Todos_Users_Efeitos_Visuais_Skin, "CB_Aplicar_a_Todos_Users_Efeitos_Visuais_Skin",
            "CB_Usar_Efeitos_Visuais_Skin" },
        { &CB_Aplicar_a_Todos_Users_Papel, "CB_Aplicar_a_Todos_Users_Papel", "CB_Usar_PapelDeParede" },
        { &CB_Aplicar_a_Todos_UsersImagemMenu, "CB_Aplicar_a_Todos_UsersImagemMenu", "CB_Mostrar_Imagem_Menu" },
    };
    // The table holds pointers to the member pointers, so the loop both creates the boxes and
    // fills the members. They are made here and not by m_controles, which is why BtnOKClick reads
    // them one by one and hands them to Aplica_Visual_Todos_Usuarios.
    for (const auto& t : todos) {
        *t.caixa = new QCheckBox(QStringLiteral("Aplicar a todos usuários  )"));
        (*t.caixa)->setObjectName(QString::fromLatin1(t.nome));
        aoLado(controle(QString::fromLatin1(t.ao_lado)), *t.caixa);
        connect(*t.caixa, &QCheckBox::clicked, this, [](bool marcado) {
            if (marcado)
                notaConfigPrincipal("QUAIS USUÁRIOS SE DESTINAM O USO DE SKIN",
                    QStringLiteral("Você acaba de definir que a opção de usar ou não |os efeitos visuais Skin será "
                                   "aplicado a |T O D O S  |os usuários do sistema.|"));
        });
    }

    // The pattern also matches an empty text, so these fields may be left blank.
    static const QRegularExpression digitos(QStringLiteral("[0-9]*"));
    for (const char* nome : { "edTestePingQtdeChecagem", "edTestePingIntervaloVerif", "edTestePingIntervaloPing" })
        m_controles.controle<QLineEdit>(QString::fromLatin1(nome))
            ->setValidator(new QRegularExpressionValidator(digitos, this));
}

void TF_ConfigPrincipal::ligarRegras()
{
    auto caixa = [this](const char* nome) { return m_controles.controle<QCheckBox>(QString::fromLatin1(nome)); };
    // `clicked` comes from the user only: loading the values never runs these rules.
    connect(caixa("cbPrecoPorFilial"), &QCheckBox::clicked, this, &TF_ConfigPrincipal::precoPorFilialClick);
    connect(caixa("cbEstoqueCompras"), &QCheckBox::clicked, this, &TF_ConfigPrincipal::estoqueComprasClick);
    connect(caixa("cbSoftwareHouse"), &QCheckBox::clicked, this, &TF_ConfigPrincipal::softwareHouseClick);
    connect(caixa("C_UsarSintegra"), &QCheckBox::clicked, this, [] {
        notaConfigPrincipal("SINTEGRA",
            QStringLiteral("Recomenda-se não marcar pois esta opção está sendo substituida pelo CAT52 e futuramente o "
                           "SPED FISCAL."));
    });
    connect(caixa("CB_Salvar_Logs_Scripts_Exc_Alt"), &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            notaConfigPrincipal("LOGS DE SCRIPTS EXCLUSÕES / ALTERAÇÕES",
                QStringLiteral("IMPORTANTE! Ao marcar esta opção, seu sistema pode ficar consideralvelmente |mais "
                               "lento, só a utilize provisoriamente para efeitos de auditoria no sistema. |Será salvo "
                               "em |[\\PastaDoSistema\\ LogPellu\\ Scripts\\ AnoAAAA_MesMM_DiaAA\\]"));
    });
    connect(caixa("CB_Salvar_Logs_de_Transacoes"), &QCheckBox::clicked, this, [](bool marcado) {
        if (marcado)
            notaConfigPrincipal("LOGS DE TRANSAÇÕES",
                QStringLiteral(
                    "IMPORTANTE! Ao marcar esta opção, seu sistema pode ficar consideralvelmente mais lento, "
                    "só a utilize provisoriamente para efeitos de auditoria e debugação no sistema. Será "
                    "salvo em :|[\\PastaDoSistema\\ LogPellu\\ Transacoes\\ AnoAAAA_MesMM_DiaAA\\]"));
    });
    QCheckBox* industria = caixa("cbIndustria");
    // Uses `toggled`, unlike the rules above, so it also follows changes made by code. A ticked
    // box read at load therefore enables cbPermitirIPI. Once loading is over, unticking it both
    // disables cbPermitirIPI and clears it, so that no tick is left behind in a box the user
    // cannot reach.
    connect(industria, &QCheckBox::toggled, this, [this](bool marcada) {
        auto* ipi = m_controles.controle<QCheckBox>(QStringLiteral("cbPermitirIPI"));
        if (m_carregando && !marcada)
            return; // at load an unticked box leaves the IPI box as designed
        ipi->setEnabled(marcada);
        if (!marcada)
            ipi->setChecked(false);
    });
    for (const char* nome :
        { "C_ExigirLayoutImpressao", "C_ExibirMsgInformativoGravar", "C_ExibirMsgDetalhadasAndamentoGravacaoPedOrc" })
        connect(caixa(nome), &QCheckBox::clicked, this, &TF_ConfigPrincipal::aplicarLayoutDireto);
    // `activated` is raised by a choice of the user and not by setCurrentIndex, so aplicarDaruma
    // can set the port and speed lists itself without being called again.
    for (const char* nome : { "C_ImpressoraFiscal", "C_PortaECF", "cbVelocidade_ECF" })
        connect(m_controles.controle<QComboBox>(QString::fromLatin1(nome)), &QComboBox::activated, this,
            &TF_ConfigPrincipal::aplicarDaruma);
    connect(m_controles.controle<QLineEdit>(QStringLiteral("C_CGC")), &QLineEdit::editingFinished, this,
        &TF_ConfigPrincipal::cnpjSaida);
    connect(m_controles.controle<QLineEdit>(QStringLiteral("C_Codigo_Prod_Serv_Garcon")), &QLineEdit::editingFinished,
        this, &TF_ConfigPrincipal::produtoGarconSaida);
    connect(m_controles.controle<QLineEdit>(QStringLiteral("C_CasasDecimaisVU")), &QLineEdit::editingFinished, this,
        &TF_ConfigPrincipal::casasDecimaisVUSaida);
    // Needs the finished controls, hence its place after montar. carregar calls this object
    // immediately before and after the values are shown, so it must exist before the first show
    // event.
    m_regrasNotas = new RegrasAbasNotas(m_controles, m_carregando, this);
    m_regrasNotas->ligar();
    ligarRegrasFormularios();
}

// Wires the pages for slips, labels and the scale. It runs at the end of ligarRegras and expects
// the controls made in montar; it adds the widgets that are not plain fields, then connects them
// with the fields they depend on.
void TF_ConfigPrincipal::ligarRegrasFormularios()
{
    // The slip's test page, from both sub-tabs.
    for (const char* pagina : { "Boletas / Duplicatas>Boleto", "Boletas / Duplicatas>Fatura" }) {
        QWidget* p = m_controles.pagina(QString::fromUtf8(pagina));
        auto* botao = new QPushButton(QStringLiteral("&Imprimir página teste"), p);
        // Both sub-tabs get a button with this same object name, so a search by name has to start
        // from the page to tell them apart.
        botao->setObjectName(QStringLiteral("BtnImp_TesteBoleto"));
        botao->setAutoDefault(false);
        auto* coluna = qobject_cast<QVBoxLayout*>(p->layout());
        coluna->insertWidget(coluna->count() - 1, botao, 0, Qt::AlignLeft);
        connect(botao, &QPushButton::clicked, this, &TF_ConfigPrincipal::BtnImp_TesteBoletoClick);
    }
    // The banks' instruction grids over their hidden lists, and the protest rules.
    const struct {
        const char *banco, *pagina, *lista, *grade, *incluir, *excluir;
    } bancos[] = { { "237", "Bradesco", "C_Tab_Instrucoes_237", "DB_Instru_bco", "SB_INC_INSTRU", "SB_EXC_INSTRU" },
        { "422", "Safra", "C_Tab_Instrucoes_422", "DB_SafraInstru_bco", "BtnSafraIncluir", "BtnSafraExcluir" },
        { "001", "Banco Brasil", "C_Tab_Instrucoes_001", "DB_BBInstru_bco", "BtnBBIncluir", "BtnBBExcluir" } };
    for (const auto& b : bancos) {
        QWidget* p = m_controles.pagina(QStringLiteral("Boletas c/ cód. de barras>") + QString::fromUtf8(b.pagina));
        auto* grupo = new QGroupBox(QStringLiteral(" Instruções "), p);
        auto* coluna = new QVBoxLayout(grupo);
        // The grid is given the QLineEdit that m_controles holds for this bank's list, and the two
        // buttons below act directly on the grid. This screen keeps no copy of the instructions of
        // its own.
        auto* grade = new GradeInstrucoesBanco(QString::fromLatin1(b.banco),
            m_controles.controle<QLineEdit>(QString::fromLatin1(b.lista)), grupo);
        grade->setObjectName(QString::fromLatin1(b.grade));
        coluna->addWidget(grade);
        auto* linha = new QHBoxLayout;
        auto* incluir = new QPushButton(QStringLiteral("&Incluir"), grupo);
        auto* excluir = new QPushButton(QStringLiteral("&Excluir"), grupo);
        incluir->setObjectName(QString::fromLatin1(b.incluir));
        excluir->setObjectName(QString::fromLatin1(b.excluir));
        for (QPushButton* botao : { incluir, excluir }) {
            botao->setAutoDefault(false);
            linha->addWidget(botao);
        }
        linha->addStretch();
        coluna->addLayout(linha);
        connect(incluir, &QPushButton::clicked, grade, &GradeInstrucoesBanco::incluir);
        connect(excluir, &QPushButton::clicked, grade, &GradeInstrucoesBanco::excluir);
        auto* paginaColuna = qobject_cast<QVBoxLayout*>(p->layout());
        paginaColuna->insertWidget(paginaColuna->count() - 1, grupo);
    }
    m_controles.controle<QLineEdit>(QStringLiteral("NrSeqMovDiaria"))->setReadOnly(true); // the day's run sets it
    for (const char* dias : { "C_FinDiasProtesto", "C_SafraFinDiasProtesto", "C_BBFinDiasProtesto" }) {
        auto* e = m_controles.controle<QLineEdit>(QString::fromLatin1(dias));
        // The edit is also the context object, so the connection ends with it. setText does not
        // raise editingFinished, so rewriting the text here does not call the rule again.
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(Dias_Protesto_Dois_Digitos(e->text())); });
    }
    // A choice in one of the three lists reapplies the rules of all the banks, this time including
    // C_BBFinInstrucaoProtesto, which carregar leaves out.
    for (const char* lista : { "C_FinInstrucaoProtesto", "C_SafraFinInstrucaoProtesto", "C_BBFinInstrucaoProtesto" })
        connect(m_controles.controle<QComboBox>(QString::fromLatin1(lista)), &QComboBox::activated, this,
            [this] { aplicarRegrasProtesto(true); });
    // Product labels: the columns the chosen count uses; the name's length only when the name prints.
    auto* quantas = m_controles.controle<QComboBox>(QStringLiteral("C_Quant_Etiq"));
    // The list's index is one less than the number of columns in use. Index 1 enables C_Col_Etiq1
    // and C_Col_Etiq2 and disables C_Col_Etiq3; index -1, nothing chosen, disables the three of
    // them and the spacing field as well.
    const auto carreiras = [this, quantas] {
        const int n = quantas->currentIndex();
        const char* colunas[] = { "C_Col_Etiq1", "C_Col_Etiq2", "C_Col_Etiq3" };
        for (int i = 0; i < 3; ++i)
            m_controles.controle(QString::fromLatin1(colunas[i]))->setEnabled(n >= i);
        m_controles.controle(QStringLiteral("C_Esp_Etiq_Pro"))->setEnabled(n >= 0);
    };
    connect(quantas, &QComboBox::currentIndexChanged, this, carreiras);
    auto* nome = m_controles.controle<QCheckBox>(QStringLiteral("C_Imp_Nome_Prod"));
    const auto tamanho
        = [this, nome] { m_controles.controle(QStringLiteral("C_Tam_Produto"))->setEnabled(nome->isChecked()); };
    connect(nome, &QCheckBox::toggled, this, tamanho);
    // The signals come only when something changes, so both rules are run once by hand to bring
    // the fields in line with the initial state of the list and the box.
    carreiras();
    tamanho();
    // The scale label's two ways, shown as pictures of the installation.
    if (auto* codigo = m_controles.controle(QStringLiteral("Pos_CaracCodBarra"))) {
        auto* exemplos = new QWidget(codigo->parentWidget());
        auto* linha = new QHBoxLayout(exemplos);
        linha->setContentsMargins(0, 0, 0, 0);
        const struct {
            const char *nome, *texto, *imagem;
        } botoes[] = { { "btn_ExemploCapurar_PELO_PESO", "Ex: Capturar PELO PESO", "VerImg_Config_Balanca_PELO_PESO.jpg" },
            { "btn_ExemploToledo", "Ex: Capturar PELO VALOR TOTAL", "VerImg_Config_Balanca_PELO_VALOR_TOTAL.jpg" } };
        for (const auto& b : botoes) {
            auto* botao = new QPushButton(QString::fromUtf8(b.texto), exemplos);
            botao->setObjectName(QString::fromLatin1(b.nome));
            botao->setAutoDefault(false);
            linha->addWidget(botao);
            const QString imagem = QStringLiteral("Imagens/") + QString::fromLatin1(b.imagem);
            // The path is completed at the click, so it uses the system folder the session has at
            // that moment; only the relative name is captured.
            connect(botao, &QPushButton::clicked, this,
                [imagem] { Exibe_Imagem(QDir(sessao().sPastaSistema).filePath(imagem)); });
        }
        linha->addStretch();
        // The examples take a row across the whole form. This relies on Pos_CaracCodBarra still
        // sitting directly in its form: had aoLado wrapped it, its parent's layout would no longer
        // be a QFormLayout.
        qobject_cast<QFormLayout*>(codigo->parentWidget()->layout())->addRow(exemplos);
    }
    // A scale field left blank is 0.
    for (const char* campo : { "Pos_CaracCodBarra", "SE_CaracCodBarra", "Pos_CaracPesBarra", "SE_CaracPesBarra",
             "Pos_CaracValBarra", "SE_CaracValBarra" }) {
        auto* e = m_controles.controle<QLineEdit>(QString::fromLatin1(campo));
        // The pattern must accept an empty text. A line edit raises editingFinished only while its
        // validator accepts the content, so with a pattern requiring one digit the blank field
        // would never reach the handler below that turns it into 0.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(QStringLiteral("0"));
        });
    }
}

// Compares the first two characters of each list's chosen text with the code in the table and
// enables the field only on a match. For C_SafraFinInstrucaoProtesto, a text starting with "16"
// opens C_SafraMulta and closes C_SafraFinDiasProtesto, one starting with "10" does the reverse,
// and another closes both. The lists must already show their values, because the text on screen is
// what counts.
void TF_ConfigPrincipal::aplicarRegrasProtesto(bool comBancoDoBrasil)
{
    // The days (and Safra's fine) are typed only for the protest entry that uses them; a disabled field keeps
    // and saves its value.
    const struct {
        const char *lista, *campo, *item;
    } regras[] = { { "C_FinInstrucaoProtesto", "C_FinDiasProtesto", "06" },
        { "C_SafraFinInstrucaoProtesto", "C_SafraFinDiasProtesto", "10" },
        { "C_SafraFinInstrucaoProtesto", "C_SafraMulta", "16" }, { "C_BBFinInstrucaoProtesto", "C_BBFinDiasProtesto", "01" } };
    for (const auto& r : regras) {
        // Leaves the field's enabled state as it is, without evaluating the rule, when the caller
        // asks for it.
        if (!comBancoDoBrasil && QLatin1String(r.lista) == QLatin1String("C_BBFinInstrucaoProtesto"))
            continue;
        auto* lista = m_controles.controle<QComboBox>(QString::fromLatin1(r.lista));
        m_controles.controle(QString::fromLatin1(r.campo))->setEnabled(lista->currentText().left(2) == QLatin1String(r.item));
    }
}

// Prints a page of digits from which the user reads line and column positions. It uses the number
// of lines now on the screen, saved or not, and each failure ends the method before anything is
// sent to print.
void TF_ConfigPrincipal::BtnImp_TesteBoletoClick()
{
    const QString titulo = QStringLiteral("IMPRIMIR PÁGINA DE TESTE");
    if (ExibeMsg(QStringLiteral("Imprimir página de teste.||A página de teste conterá apenas os |caracteres \"0123456789\", "
                                "para que o |usuário possa se basear pelos números|para achar a coluna e a linha da "
                                "Bolata / Duplicata.||Deseja imprimir a página de teste?"),
            titulo, MsgPergunta)
        != RespSim)
        return;
    // An empty or non-numeric text converts to 0, so the test below refuses it together with zero
    // and negative numbers.
    const int linhas = m_controles.valor(QStringLiteral("C_TamanhoBoleta")).trimmed().toInt();
    if (linhas <= 0) {
        ExibeMsg(QStringLiteral("Qtde Linhas deve ser maior que zero."), titulo, MsgErro);
        if (QWidget* campo = m_controles.controle(QStringLiteral("C_TamanhoBoleta")))
            campo->setFocus();
        return;
    }
    const QString arquivo = Arquivo_Pagina_Teste_Boleto();
    // The printing call works from the file, so it has to be written completely first; if that
    // fails, the message names the path.
    if (!Grava_Pagina_Teste_Boleto(linhas, arquivo)) {
        ExibeMsg(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo, titulo, MsgErro);
        return;
    }
    Imprime_Arquivo_Texto_RDprint(arquivo, QStringLiteral("TELA"), QStringLiteral("NORMAL"), QStringLiteral("S17CPP"),
        QStringLiteral("OITO"), 100);
}

// Gives advice on the service product, and only for a company whose state on the screen is DF,
// whatever the case or surrounding blanks. It changes no field. The stored code is read again with
// Le_Config, so that Dica_Gorjeta_DF receives both the saved code and the one just typed.
void TF_ConfigPrincipal::produtoGarconSaida()
{
    const QString uf = m_controles.valor(QStringLiteral("C_UF"));
    if (uf.trimmed().toUpper() != QLatin1String("DF") || m_carregando)
        return;
    const QString armazenado = Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"));
    if (const auto aviso = Dica_Gorjeta_DF(uf, m_controles.valor(QStringLiteral("C_Codigo_Prod_Serv_Garcon")),
            armazenado, Ramo_Servico_Mostrado(m_controles.valor(QStringLiteral("cbRamoServico")))))
        ExibeMsg(aviso->texto, aviso->titulo, MsgInformacao);
}

void TF_ConfigPrincipal::BtnPesquisarProdutoClick()
{
    auto* campo = m_controles.controle<QLineEdit>(QStringLiteral("C_Codigo_Prod_Serv_Garcon"));
    QString codigo;
    // The look-up returns the product through the reference. If codigo stays empty the field keeps
    // what it had, and only a field that is still blank at the end receives "NENHUM".
    Consulta_Produto(codigo);
    if (!codigo.isEmpty())
        campo->setText(codigo);
    campo->setFocus();
    if (campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("NENHUM"));
}

// Checks the number of decimals when the field is left. After the notice the focus returns to the
// field, but its text is not changed. During loading nothing is checked, so no message appears
// over a half-filled screen.
void TF_ConfigPrincipal::casasDecimaisVUSaida()
{
    auto* campo = m_controles.controle<QLineEdit>(QStringLiteral("C_CasasDecimaisVU"));
    if (m_carregando)
        return;
    if (const auto aviso = Confere_Casas_Decimais_VU(campo->text())) {
        ExibeMsg(aviso->texto, aviso->titulo, MsgInformacao);
        campo->setFocus();
    }
}

// A window can receive this event more than once, for instance when it is hidden and shown again.
// m_carregada limits loading to the first time; without it the values being edited would be
// replaced by the stored ones.
void TF_ConfigPrincipal::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (!m_carregada)
        carregar();
}

// Fills the screen in a fixed order: read the stored values, fill the lists, show the values, then
// apply the rules that depend on them. m_carregada is set before the work starts, so another show
// event in the meantime does not begin a second load.
void TF_ConfigPrincipal::carregar()
{
    m_carregada = true;
    m_carregando = true; // F12 and Esc do nothing meanwhile
    impressorasEmUso().bUsaImpressoraNFCe = true;
    setWindowTitle(QStringLiteral("Config (F_ConfigPrincipal) - Filial: ") + Nome_Filial(sessao().iCodigoFilial));
    Pagina->setCurrentIndex(0);
    // Kept as the base for lerTela, which starts from this copy and lays the screen's values over
    // it.
    m_tela = Carrega_Configuracao();

    // The three lists are filled before the values are shown, since a list that is not editable
    // can only stand on an entry it already has.
    auto* layout = m_controles.controle<QComboBox>(QStringLiteral("C_LayoutImpressao"));
    layout->clear();
    layout->addItems(m_tela.layoutsPedido);
    auto* portas = m_controles.controle<QComboBox>(QStringLiteral("cmbPortasCOM"));
    portas->clear();
    portas->addItems(Portas_Gaveta());
    auto* modelos = m_controles.controle<QComboBox>(QStringLiteral("cmbModeloGaveta"));
    modelos->clear();
    modelos->addItems(Modelos_Gaveta());
    modelos->setEditable(false);

    // These two calls must enclose mostrar: the first prepares the invoice tabs for the incoming
    // values, the second works with the values already in place.
    m_regrasNotas->antesDeMostrar();
    m_controles.mostrar(m_tela);
    m_regrasNotas->depoisDeMostrar(m_tela);
    aplicarRegrasProtesto(false); // Banco do Brasil's days open enabled
    // indexOf gives -1 for a model the list lacks, which leaves the list with no entry selected.
    // lerTela recognises that state and keeps the stored model.
    modelos->setCurrentIndex(Modelos_Gaveta().indexOf(m_tela.valor(QStringLiteral("cmbModeloGaveta"))));
    M_TitulosCampos_ExtrasVenda->setPlainText(m_tela.titulosExtras.join(QLatin1Char('\n')));

    auto* cnpj = m_controles.controle<QLineEdit>(QStringLiteral("C_CGC"));
    cnpj->setEnabled(!m_tela.cnpjBloqueado);
    LbCnpjDesabilitado->setVisible(m_tela.cnpjBloqueado);
    LbSerieNFCeProposta->setVisible(m_tela.serieNFCeNaoGravada);
    // Loading does not raise `clicked`, so the rule has to be applied by hand here to match the
    // value just shown.
    aplicarLayoutDireto();
    m_carregando = false;
}

// Selects the main tab whose caption equals the text exactly. An unknown name leaves the current
// tab as it is, and sub-tabs are not searched.
void TF_ConfigPrincipal::mostrarAba(const QString& aba)
{
    for (int i = 0; i < Pagina->count(); ++i) {
        if (Pagina->tabText(i) == aba)
            Pagina->setCurrentIndex(i);
    }
}

// Returns true for a key that is dealt with here. During loading F12 and Escape are swallowed that
// way: they do nothing and are not passed on, while other keys follow their normal course.
bool TF_ConfigPrincipal::teclasProprias(QKeyEvent* evento)
{
    if (m_carregando)
        return evento->key() == Qt::Key_F12 || evento->key() == Qt::Key_Escape;
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F12) {
        if (BtnOKClick())
            accept();
        return true;
    }
    return false;
}

ValoresTela TF_ConfigPrincipal::lerTela()
{
    // Starting from m_tela instead of an empty set keeps the values that have no control on the
    // screen, along with the flags from loading such as cnpjInicialPendente, which BtnOKClick
    // still needs.
    ValoresTela tela = m_tela;
    m_controles.ler(tela);
    // A stored model the list lacks shows no entry, and stays as stored until one is chosen.
    const auto* modelo = m_controles.controle<QComboBox>(QStringLiteral("cmbModeloGaveta"));
    tela.definir(QStringLiteral("cmbModeloGaveta"),
        modelo->currentIndex() >= 0 ? modelo->currentText() : m_tela.valor(QStringLiteral("cmbModeloGaveta")));
    tela.titulosExtras = M_TitulosCampos_ExtrasVenda->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text gives a list with one empty entry, not an empty list. Clearing it
    // makes "no titles" come out as zero entries.
    if (M_TitulosCampos_ExtrasVenda->toPlainText().isEmpty())
        tela.titulosExtras.clear();
    return tela;
}

// Common exit of a refused save: it brings back the normal cursor, tells the reason and leads to
// the field. Override cursors are stacked, so each path that stops after BtnOKClick has set the
// wait cursor must come through here exactly once. An empty text shows no message.
void TF_ConfigPrincipal::parar(const QString& texto, const QString& titulo, const QString& aba, const QString& nome)
{
    QApplication::restoreOverrideCursor();
    if (!texto.isEmpty())
        ExibeMsg(texto, titulo, MsgErro);
    mostrarAba(aba);
    if (QWidget* w = controle(nome))
        SetaFoco(w);
}

// The notes and questions of the save, all before the first write. False stops the save.
bool TF_ConfigPrincipal::perguntasAntesDeGravar(ValoresTela& tela, QString& historicoAuditoria)
{
    // The corrections come before the checks, so that Verifica_Campos_Configuracao judges the
    // values that would really be written. From here on changes are made in tela, and those the
    // user should see are copied back to the screen.
    if (const auto aviso = Aviso_Titulos_Extras(tela))
        ExibeMsg(aviso->texto, aviso->titulo, MsgInformacao);
    if (tela.marcado(QStringLiteral("C_USAR_CAMPOS_EXTRAS_NA_VENDA"))
        && tela.titulosExtras.join(QString()).trimmed().isEmpty()
        && ExibeMsg(
               QStringLiteral("Você marcou \"Utilizar campos Extras na venda\", |porém o campo |\"Titulos dos campos "
                              "extras na venda|\"está em branco.|posso desmarcar a opção : \"Utilizar campos Extras "
                              "na venda\" ?|(RECOMENDADO É SIM)#*DEFAULT=SIM*#"),
               QStringLiteral("CAMPOS EXTRAS"), MsgPergunta)
            == RespSim) {
        tela.definir(QStringLiteral("C_USAR_CAMPOS_EXTRAS_NA_VENDA"), QStringLiteral("N"));
    }
    if (const auto aviso = Ajusta_Produto_Garcon(tela))
        ExibeMsg(aviso->texto, aviso->titulo, MsgInformacao);
    // Copies the possibly corrected values back to the controls. If a later check stops the save,
    // the next attempt reads the screen again through lerTela and would otherwise return to the
    // uncorrected ones.
    m_controles.definir(
        QStringLiteral("C_USAR_CAMPOS_EXTRAS_NA_VENDA"), tela.valor(QStringLiteral("C_USAR_CAMPOS_EXTRAS_NA_VENDA")));
    m_controles.definir(
        QStringLiteral("C_Codigo_Prod_Serv_Garcon"), tela.valor(QStringLiteral("C_Codigo_Prod_Serv_Garcon")));

    Ajusta_FTP_Antes_Gravar(tela);
    m_controles.definir(QStringLiteral("C_FTP_Usuario"), tela.valor(QStringLiteral("C_FTP_Usuario")));

    if (const auto recusa = Verifica_Campos_Configuracao(tela)) {
        parar(recusa->texto, recusa->titulo, recusa->aba, recusa->controle);
        return false;
    }
    // The CNPJ is checked only with the main window (the checker lives there): not from the logon.
    if (!m_abertaPeloLogon && !Valida_CPF_CNPJ_Cliente(tela.valor(QStringLiteral("C_CGC")))) {
        // Passes no text, so parar shows no message of its own and only leads to the field.
        parar({}, {}, QStringLiteral("Empresa"), QStringLiteral("C_CGC"));
        return false;
    }
    // The first button goes back and the second proceeds, so the usual sense of the answers is
    // reversed: RespNao is the one that continues the save. With another answer the save stops at
    // the field.
    if (tela.valor(QStringLiteral("C_IncEst")).isEmpty()
        && ExibeMsg(
               QStringLiteral("Inscrição Estadual não da empresa não foi informada.||A inscrição é necessária para "
                              "emissão de Notas Fiscais.||Prosseguir mesmo assim?"),
               QStringLiteral("ATENÇÃO!"), MsgPersonalizada, 16,
               QStringLiteral("&Voltar|Arial|14|$00C1FFC1|ESC|Informar uma Inscrição Estadual"),
               QStringLiteral("&Prosseguir|Arial|14|$009F9FFF|F12|Prosseguir sem Inscrição Estadual"), {}, {},
               QStringLiteral("Arial"), QStringLiteral("DETALHES TESTE TESTE DETALHES||teste1|teste2|teste3||teste"))
            != RespNao) {
        parar({}, {}, QStringLiteral("Empresa"), QStringLiteral("C_IncEst"));
        return false;
    }
    // Decides which text, if any, goes to the save as audit history. Turning the audit off needs a
    // confirmation, turning it on again is recorded without a question, and with no change
    // historicoAuditoria stays as the caller passed it, empty.
    switch (Mudanca_Auditoria(tela)) {
    case MudancaAuditoria::Confirmar:
        if (ExibeMsg(QStringLiteral("Atenção !!! |Foi definido na configuração para não gravar auditoria do sistema|"
                                    "Confirma essa configuração ?"),
                QStringLiteral("CONFIG. DO SISTEMA"), MsgPergunta)
            != RespSim) {
            // Declining ticks the box again on the screen, so the next attempt reads the audit as
            // on and does not repeat the question.
            m_controles.definir(QStringLiteral("CB_Registrar_Auditoria"), QStringLiteral("S"));
            parar({}, {}, QStringLiteral("Geral"), QStringLiteral("CB_Registrar_Auditoria"));
            return false;
        }
        historicoAuditoria = kHistoricoAuditoriaDesligada;
        break;
    case MudancaAuditoria::Religada:
        historicoAuditoria = kHistoricoAuditoriaReligada;
        break;
    case MudancaAuditoria::Nenhuma:
        break;
    }
    // The technician is asked only when the rates require it, because the second condition is not
    // evaluated otherwise. A refusal stops the save at the first of the rate fields.
    if (Aliquotas_Exigem_Tecnico(tela)
        && !Autoriza_Acesso_Tecnico(
            QStringLiteral("Liberação para ZERAR Alíquota aproximada (Impostos Federais/Estaduais/Municipais)."))) {
        parar(QStringLiteral("Alíquota aproximada (Impostos Federais/Estaduais/Municipais) tem que ser > 0.00|(Lei da "
                             "transparência 12.741/2012)"),
            QStringLiteral("ERRO ALÍQUOTAS LEI DA TRANSPARÊNCIA"), QStringLiteral("Geral"),
            QStringLiteral("C_AliqAprox_TribFederais"));
        return false;
    }
    if (const auto recusa = Verifica_Balanca(tela)) {
        // The scale's value fields are refreshed from tela before the refusal is shown, so the
        // user sees the values as they stand after the check.
        for (const char* nome : { "Pos_CaracValBarra", "SE_CaracValBarra" })
            m_controles.definir(QString::fromLatin1(nome), tela.valor(QString::fromLatin1(nome)));
        parar(recusa->texto, recusa->titulo, recusa->aba, recusa->controle);
        return false;
    }
    return true;
}

// Runs the whole save and returns true only when everything was written; closing the screen is
// left to the callers. The order matters: read the screen, ask and check, write, and only then
// apply the visual options to the other users and renew m_tela.
bool TF_ConfigPrincipal::BtnOKClick()
{
    if (m_carregando)
        return false;
    // The wait cursor stays on through the questions. A refusal removes it in parar, a finished
    // save removes it further down.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ValoresTela tela = lerTela();
    QString historicoAuditoria;
    if (!perguntasAntesDeGravar(tela, historicoAuditoria))
        return false;

    mostrarAba(QStringLiteral("Geral"));
    Mostra_TEFAguardeProgres(QStringLiteral("Gravando configurações"), 14);
    const ResultadoGravacao resultado
        = Grava_Configuracao(tela, OpcoesGravacao { historicoAuditoria, QApplication::applicationName() },
            [](const QString& texto, int posicao) { Atualiza_TEFAguardeProgres(texto, posicao); });
    // The progress window is closed before the result is tested, so that it does not stay open
    // behind a failure message.
    Fecha_TEFAguardeProgres();
    if (!resultado.gravado) {
        // resultado.bloco is used only on this branch, where it names the block that failed: its
        // title heads the message and its tab is brought to the front. The empty control name
        // means no particular field is pointed out.
        parar(Mensagem_Falha_Bloco(resultado), resultado.bloco->tituloFalha, resultado.bloco->aba, {});
        return false;
    }
    Mostra_TEFAguardeProgres(QStringLiteral("Gravado Configuração de Usuários."), 14);
    Aplica_Visual_Todos_Usuarios(tela, CB_Aplicar_a_Todos_Users_Efeitos_Visuais_Skin->isChecked(),
        CB_Aplicar_a_Todos_Users_Papel->isChecked(), CB_Aplicar_a_Todos_UsersImagemMenu->isChecked());
    Fecha_TEFAguardeProgres();
    QApplication::restoreOverrideCursor();
    // From now on the saved values are the base, so a further reading of the screen starts from
    // them and not from those first loaded.
    m_tela = tela;
    // Only the first CNPJ of an installation leads here: the value must be filled in and the flag
    // from loading still pending. The program is then ended after the message, so that it starts
    // again with the new configuration.
    if (!tela.valor(QStringLiteral("C_CGC")).isEmpty() && tela.cnpjInicialPendente) {
        ExibeMsg(QStringLiteral("O CNPJ inicial foi configurado com sucesso.||O sistema será fechado para que se "
                                "carregue as configurações corretamente.||Abra o sistema novamente após isso."),
            QStringLiteral("CONFIGURAÇÃO INICIAL"), MsgInformacao);
        plataforma::encerrarPrograma(0);
    }
    return true;
}

void TF_ConfigPrincipal::precoPorFilialClick(bool marcado)
{
    // Only ticking the box asks for confirmation; unticking it is accepted at once and no prices
    // are touched.
    if (!marcado)
        return;
    auto* caixa = m_controles.controle<QCheckBox>(QStringLiteral("cbPrecoPorFilial"));
    const int filial = sessao().iCodigoFilial;
    // The technician's authorisation is requested only after a yes, since a different answer
    // already decides the condition. The branch number is padded to three digits, so 7 appears as
    // 007.
    if (ExibeMsg(
            QStringLiteral("Atenção! Ao acionar essa opção, o sistema permitirá cadastrar preços exclusivos para a "
                           "seguinte filial:||")
                + QString::number(filial).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
                + Nome_Filial(filial)
                + QStringLiteral(
                    "||Ao responder SIM, a configuração será ativada e o sistema lançará|automaticamente os "
                    "preços globais para esta filial.||Será necessária senha técnica para continuar. Deseja "
                    "Prosseguir?"),
            QStringLiteral("PREÇO POR FILIAL"), MsgPergunta)
            != RespSim
        || !Autoriza_Acesso_Tecnico(QStringLiteral("PREÇO POR FILIAL"))) {
        // setChecked does not raise `clicked`, so undoing the tick does not start this rule again.
        caixa->setChecked(false);
        return;
    }
    // The prices are copied at the moment of the click and not on saving. An empty return means
    // success; otherwise the returned text is shown for the support staff.
    const QString erro = Copia_Precos_Filial(filial);
    if (!erro.isEmpty())
        ExibeMsg(QStringLiteral("Ocorreu um erro ao inserir preços para a filial.||Contate o suporte e informe a "
                                "mensagem:||")
                + erro,
            QStringLiteral("Erro Preço por Filial"), MsgErro);
}

void TF_ConfigPrincipal::estoqueComprasClick(bool marcado)
{
    // Unticking needs no permission. When ticking is refused the box goes back to "N" through
    // m_controles, which does not count as a click and so does not repeat the request.
    if (marcado
        && !Autoriza_Acesso_Tecnico(QStringLiteral("Permitir escolher a filial de movimentação do estoque no compras.")
            + QString::number(sessao().iCodigoFilial) + QStringLiteral(" - ") + Nome_Filial(sessao().iCodigoFilial)))
        m_controles.definir(QStringLiteral("cbEstoqueCompras"), QStringLiteral("N"));
}

void TF_ConfigPrincipal::softwareHouseClick(bool marcado)
{
    if (!marcado)
        return;
    // Two conditions have to hold in turn: the technician's authorisation and then the pass
    // phrase, which is asked only if the first was given. Failing either one puts the box back to
    // "N".
    bool permitido
        = Autoriza_Acesso_Tecnico(QStringLiteral("Omitir dados da desenvolvedora do rodapé do pedido / orçamento"));
    if (permitido) {
        QString frase;
        Exibe_DialogoBox(QStringLiteral("Palavra Passe"),
            QStringLiteral("Informe a Palavra Passe (aniversário de seu primeiro filho) (DD/MM/AAAA) "), QString(), 10,
            QString(), false, false, QString(), frase);
        // The cancel flag is tested before the phrase, so a cancelled dialog counts as a refusal
        // whatever text it returned.
        permitido = !estadoInterface().bDialogoCancelado && Confere_Palavra_Passe_Dados_SW(frase);
    }
    if (!permitido)
        m_controles.definir(QStringLiteral("cbSoftwareHouse"), QStringLiteral("N"));
}

// When the layout has to be chosen at printing, the fixed layout makes no sense, so its list and
// label are disabled together. The selected entry is kept. Only C_ExigirLayoutImpressao is read,
// so calling this from the other boxes as well just repeats the same result.
void TF_ConfigPrincipal::aplicarLayoutDireto()
{
    const bool escolher = m_controles.valor(QStringLiteral("C_ExigirLayoutImpressao")) == QLatin1String("S");
    QWidget* lista = controle(QStringLiteral("C_LayoutImpressao"));
    lista->setEnabled(!escolher);
    if (auto* form = qobject_cast<QFormLayout*>(lista->parentWidget()->layout())) {
        if (QWidget* rotulo = form->labelForField(lista))
            rotulo->setEnabled(!escolher);
    }
}

void TF_ConfigPrincipal::aplicarDaruma()
{
    auto* modelo = m_controles.controle<QComboBox>(QStringLiteral("C_ImpressoraFiscal"));
    auto* porta = m_controles.controle<QComboBox>(QStringLiteral("C_PortaECF"));
    auto* velocidade = m_controles.controle<QComboBox>(QStringLiteral("cbVelocidade_ECF"));
    // Looks for the word anywhere in the model's name, regardless of case, so all matching models
    // of the list are treated alike.
    const bool daruma = modelo->currentText().toUpper().contains(QLatin1String("DARUMA"));
    if (daruma) {
        // Port and speed are set to fixed entries and then locked. Choosing another model later
        // unlocks both lists but does not bring back the earlier selections, so they stand on
        // entries 1 and 0 until the user changes them.
        porta->setCurrentIndex(1);
        velocidade->setCurrentIndex(0);
        LbPorta->setText(QStringLiteral("ECF Daruma: Não será usado esta porta aqui, más sempre a porta contida no "
                                        "DarumaFrameWork.xml"));
        LbVelocidade->setText(QStringLiteral("ECF Daruma: Não será usado esta velocidade aqui, más sempre a velocidade "
                                             "contida no DarumaFrameWork.xml"));
    }
    porta->setEnabled(!daruma);
    velocidade->setEnabled(!daruma);
    LbPorta->setVisible(daruma);
    LbVelocidade->setVisible(daruma);
}

// Rewrites the number in its formatted form when the field is left. It does not judge the number:
// that happens in perguntasAntesDeGravar.
void TF_ConfigPrincipal::cnpjSaida()
{
    auto* cnpj = m_controles.controle<QLineEdit>(QStringLiteral("C_CGC"));
    cnpj->setText(Formata_CPF_CNPJ(cnpj->text()));
}

// Opens the screen modally and returns true only if it was closed by a successful save. The flag
// must tell whether the call comes from the logon, since that decides if the CNPJ is checked.
bool Abre_Configuracao_Sistema(bool abertaPeloLogon)
{
    TF_ConfigPrincipal tela(abertaPeloLogon);
    return tela.exec() == QDialog::Accepted;
}

} // namespace pellurix
