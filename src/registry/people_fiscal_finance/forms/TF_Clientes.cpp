/*
 * Keeps the client register: browsing by name, adding, changing, deleting, approving, blocking and
 * switching a client between person and company. Tables of member pointers tie the edits to the
 * fields of RegistroCliente; mostrar writes a record to the screen and keeps it in m_carregado,
 * and lido lays the screen over that copy. Saving runs a chain of checks on the result, writes it,
 * reloads the browsing list and may hand the client to an open order screen. Address and CNPJ
 * searches fill the same edits through two overlay panels, which take the keys first while they
 * wait for an answer.
 */
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"

#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "registry/people_fiscal_finance/forms/PainelConsultaCnpj.h"
#include "registry/people_fiscal_finance/forms/TFAjusteCliente.h"
#include "registry/people_fiscal_finance/forms/TF_Cliente_Info_Comerc.h"
#include "registry/people_fiscal_finance/forms/TF_TermosTerceiros.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/forms/Componentes.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/seguranca/JanelasAcesso.h"
#include "shared/texto/Texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Start of the window title; the client's name is added behind it as it is typed or shown.
const QString kTituloClientes = QStringLiteral("Cadastro de clientes (F_Clientes) ");
const QString kAtencao = QStringLiteral("ATENÇÃO");
const QString kPadrao = QStringLiteral(u"O Cliente de código \"1\" é default (padrão) do sistema e não pode ser "
                                       u"excluido / alterado");

enum class Caixa { Maiuscula, Minuscula, Data, Valor };

// The text fields of the tab "Básico": control, label, field of the record, most characters, kind, and the
// row and column of the grid.
struct CampoTela {
    const char* nome;
    const char* rotulo;
    // The member pointer lets one loop copy in either direction, as lido, mostrar and
    // preencherDigitado do, so a new row in the table is picked up by them without further code.
    QString RegistroCliente::*campo;
    int tamanho;
    Caixa caixa;
    // The column counts pairs of label and control: column 1 takes cells 2 and 3 of the grid.
    int linha, coluna;
};

// The control names double as keys, and many methods ask for an edit by its literal name, so a
// name changed here has to change there too. Rows missing from this table are used by the dates,
// the amounts and the controls placed one by one in the constructor.
const CampoTela kCampos[] = {
    { "C_CPF_CGC", "CPF / CNPJ *", &RegistroCliente::cgcCpf, 18, Caixa::Maiuscula, 0, 0 },
    { "C_Nome", "Razão Social *", &RegistroCliente::nome, 50, Caixa::Maiuscula, 1, 0 },
    { "C_NomeFantasia", "Nome fantasia", &RegistroCliente::nomeFantasia, 40, Caixa::Maiuscula, 1, 1 },
    { "C_Cep", "CEP *", &RegistroCliente::cep, 9, Caixa::Maiuscula, 2, 0 },
    { "C_Endereco", "End. Principal *", &RegistroCliente::endereco, 50, Caixa::Maiuscula, 3, 0 },
    { "C_numero", "Número *", &RegistroCliente::numero, 10, Caixa::Maiuscula, 3, 1 },
    { "C_complemento", "Complemento", &RegistroCliente::complemento, 50, Caixa::Maiuscula, 4, 0 },
    { "C_Bairro", "Bairro *", &RegistroCliente::bairro, 30, Caixa::Maiuscula, 4, 1 },
    { "C_CodigoCidade", "Cód Cidade *", &RegistroCliente::codigoCidade, 7, Caixa::Maiuscula, 5, 0 },
    { "C_Cidade", "Cidade *", &RegistroCliente::cidade, 40, Caixa::Maiuscula, 5, 1 },
    { "C_Estado", "UF *", &RegistroCliente::estado, 2, Caixa::Maiuscula, 6, 0 },
    { "C_InscEst_RG", "Insc. Est. *", &RegistroCliente::inscEstRg, 25, Caixa::Maiuscula, 6, 1 },
    { "C_Fone1", "Telefone 1", &RegistroCliente::fone1, 14, Caixa::Maiuscula, 7, 0 },
    { "C_Fone2", "Telefone 2", &RegistroCliente::fone2, 14, Caixa::Maiuscula, 7, 1 },
    { "C_Fax", "Celular", &RegistroCliente::fax, 14, Caixa::Maiuscula, 8, 0 },
    { "C_RG", "RG", &RegistroCliente::rg, 25, Caixa::Maiuscula, 8, 1 },
    { "C_Email1", "e-mail 1", &RegistroCliente::email1, 50, Caixa::Minuscula, 9, 0 },
    { "C_Email2", "e-mail 2", &RegistroCliente::email2, 50, Caixa::Minuscula, 9, 1 },
    { "C_NomeContato", "Nome Contato", &RegistroCliente::nomeContato, 40, Caixa::Maiuscula, 10, 0 },
    { "C_OBS", "OBS Resumid.", &RegistroCliente::obs, 80, Caixa::Maiuscula, 10, 1 },
    { "C_Grupo", "Grupo", &RegistroCliente::codigoGrupo, 12, Caixa::Maiuscula, 11, 0 },
    { "C_Cons1", "Pesquisa 1", &RegistroCliente::pesquisa1, 30, Caixa::Maiuscula, 12, 0 },
    { "C_Cons2", "Pesquisa 2", &RegistroCliente::pesquisa2, 30, Caixa::Maiuscula, 12, 1 },
    { "C_Entr_Endereco", "Entrega: endereço", &RegistroCliente::entrEndereco, 50, Caixa::Maiuscula, 14, 0 },
    { "C_Entr_Numero", "Número", &RegistroCliente::entrNumero, 10, Caixa::Maiuscula, 14, 1 },
    { "C_Entr_Complemento", "Complemento", &RegistroCliente::entrComplemento, 50, Caixa::Maiuscula, 15, 0 },
    { "C_Entr_Bairro", "Bairro", &RegistroCliente::entrBairro, 30, Caixa::Maiuscula, 15, 1 },
    { "C_Entr_Cidade", "Cidade", &RegistroCliente::entrCidade, 40, Caixa::Maiuscula, 16, 0 },
    { "C_Entr_UF", "UF", &RegistroCliente::entrUf, 2, Caixa::Maiuscula, 16, 1 },
    { "C_Entr_CEP", "CEP", &RegistroCliente::entrCep, 9, Caixa::Maiuscula, 17, 0 },
};

// Dates and amounts, shown as text.
struct CampoData {
    const char* nome;
    const char* rotulo;
    QDate RegistroCliente::*campo;
    int linha, coluna;
};
// Kept apart from the text fields because these are converted both ways: dataTexto writes them,
// and lido parses them back from the masked text.
const CampoData kDatas[] = {
    { "C_Cadastro", "Data cadastro", &RegistroCliente::dataCadastro, 0, 1 },
    { "C_UltimoContato", "Último contato", &RegistroCliente::ultimoContato, 2, 1 },
    { "C_DataAniver", "Data de Aniver.", &RegistroCliente::dataAniver, 11, 1 },
    { "C_UltCompra", "Dt Última Compra", &RegistroCliente::dataUltimaCompra, 13, 0 },
};
struct CampoValor {
    const char* nome;
    const char* rotulo;
    Decimal RegistroCliente::*campo;
    int linha, coluna;
};
const CampoValor kValores[] = {
    { "C_VlrUltCompra", "Vr Última Compra", &RegistroCliente::vrUltimaCompra, 13, 1 },
    { "C_LimiteChequePre", "Limite Cheq-Pré", &RegistroCliente::limiteCheqPre, 17, 1 },
    { "C_Limite", "Créd. Bol./Acum/NP", &RegistroCliente::limiteCredito, 18, 0 },
};

// An invalid date shows as an empty field, not as zeros.
QString dataTexto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valorTextoClientes(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}

DefinicaoCadastro definicaoClientes()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Clientes");
    d.formulario = QStringLiteral("F_Clientes");
    d.titulo = kTituloClientes;
    d.tabela = QStringLiteral("CLIENTES");
    d.colunaChave = QStringLiteral("CODIGO_CLIENTE");
    d.chave = { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("C_Codigo"), QStringLiteral("Código Cliente"),
        TipoCampo::Inteiro, 10, {} };
    d.colunaNome = QStringLiteral("NOME");
    // The same client that kPadrao names; BtnEditarClick and BtnExcluirClick refuse it through
    // Cliente_Padrao.
    d.chavePadrao = QStringLiteral("1");
    // The handlers below spell their rights out in full with this prefix, such as CLI_NOVO and
    // CLI_EDIT.
    d.prefixoDireitos = QStringLiteral("CLI");
    return d;
}
} // namespace

// Builds the pages from the field tables, adds the controls that need special treatment, and
// connects the handlers only once the controls exist. It ends by locking and clearing the form and
// showing the first client of the browsing list.
TF_Clientes::TF_Clientes(QWidget* pai)
    : TF_CadastroPadrao(definicaoClientes(), pai)
{
    Paginas = new QTabWidget(GrupoCampos);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    auto* basico = new QWidget;
    auto* grade = new QGridLayout(basico);
    grade->setVerticalSpacing(3);
    // Turns a logical column into its two cells: row 5, column 1 puts the label in cell 2 and the
    // control in cell 3.
    const auto colocar = [grade](int linha, int coluna, const QString& rotulo, QWidget* controle) {
        grade->addWidget(new QLabel(rotulo), linha, coluna * 2);
        grade->addWidget(controle, linha, coluna * 2 + 1);
    };
    for (const CampoTela& c : kCampos) {
        auto* e = new TEditRegras(basico);
        e->setObjectName(QLatin1String(c.nome));
        e->setMaxLength(c.tamanho);
        e->definirCaixa(c.caixa == Caixa::Minuscula ? CaixaEdit::Minusculas : CaixaEdit::Maiusculas);
        // Being in m_edits is what makes an edit take part in the common clearing, locking and
        // disconnecting loops.
        m_edits.insert(QLatin1String(c.nome), e);
        colocar(c.linha, c.coluna, QString::fromUtf8(c.rotulo), e);
    }
    for (const CampoData& c : kDatas) {
        auto* e = new TEditRegras(basico);
        e->setObjectName(QLatin1String(c.nome));
        // The mask leaves its own characters in the field, so lido and the date check in
        // BtnGravarClick read it through textoSistema.
        e->definirMascara(QStringLiteral("!99/99/9999;1;_"));
        m_edits.insert(QLatin1String(c.nome), e);
        colocar(c.linha, c.coluna, QString::fromUtf8(c.rotulo), e);
    }
    for (const CampoValor& c : kValores) {
        auto* e = new TEditRegras(basico);
        e->setObjectName(QLatin1String(c.nome));
        e->definirFiltro(Filtro_Caractere_Valor);
        e->setAlignment(Qt::AlignRight);
        m_edits.insert(QLatin1String(c.nome), e);
        colocar(c.linha, c.coluna, QString::fromUtf8(c.rotulo), e);
    }
    // These casts hold because the three loops above create TEditRegras objects. C_NomeGrupo,
    // added later, is a plain QLineEdit and must not be cast this way.
    static_cast<TEditRegras*>(edit(QStringLiteral("C_numero")))->restringirA(QStringLiteral("0123456789"));
    static_cast<TEditRegras*>(edit(QStringLiteral("C_Cep")))->definirMascara(QStringLiteral("99999-999;1;_"));
    static_cast<TEditRegras*>(edit(QStringLiteral("C_Entr_CEP")))->definirMascara(QStringLiteral("99999-999;1;_"));
    static_cast<TEditRegras*>(edit(QStringLiteral("C_CodigoCidade")))->restringirA(QStringLiteral("0123456789"));
    edit(QStringLiteral("C_CodigoCidade"))->setToolTip(QStringLiteral("Código IBGE da Cidade"));
    edit(QStringLiteral("C_InscEst_RG"))->setToolTip(QStringLiteral("Informar em caso de pessoa jurídica"));
    for (const char* somenteLeitura : { "C_UltCompra", "C_VlrUltCompra" })
        edit(QLatin1String(somenteLeitura))->setReadOnly(true);

    // The CNPJ look-up over outside services, beside the document.
    btnCNPJ = new QToolButton(basico);
    btnCNPJ->setObjectName(QStringLiteral("btnCNPJ"));
    btnCNPJ->setText(QStringLiteral("Consultar CNPJ"));
    // Without focus on click, the button does not take it from the edit being typed in, so that
    // edit's exit check is not set off by pressing the button.
    btnCNPJ->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(btnCNPJ, 0, 2);
    cbConsultaCNPJ = new QComboBox(basico);
    cbConsultaCNPJ->setObjectName(QStringLiteral("cbConsultaCNPJ"));
    cbConsultaCNPJ->addItems({ QStringLiteral("Clique para Opções de Consulta de CNPJ"),
        QStringLiteral("1 - DFX Receita Federal"), QStringLiteral("2 - DFX Brasil API"),
        QStringLiteral("3 - DFX CNPJ WS"), QStringLiteral("4 - Direta Brasil API") });
    cbConsultaCNPJ->setToolTip(QStringLiteral("Serviços de terceiros de consulta de CNPJ.|Atenção: não nos "
                                              "responsabilizamos quando estes serviços de terceiros estiverem fora do "
                                              "ar;|os dados sempre podem ser obtidos no site do SINTEGRA ou pelo CEP "
                                              "do cliente.")
                                   .replace(QLatin1Char('|'), QLatin1Char('\n')));
    // The filter keeps typed letters from moving the choice, which would otherwise start a search
    // for a service nobody picked.
    cbConsultaCNPJ->installEventFilter(this);
    grade->addWidget(cbConsultaCNPJ, 0, 3);
    // The button only opens the list. Outside editing HabilitaEdit has disabled the list, and the
    // click does nothing.
    connect(btnCNPJ, &QToolButton::clicked, this, [this] {
        if (cbConsultaCNPJ->isEnabled()) {
            cbConsultaCNPJ->setFocus();
            cbConsultaCNPJ->showPopup();
        }
    });
    // activated comes from a choice by the user, not from setCurrentIndex, so putting the list
    // back to its first entry does not start another look-up.
    connect(cbConsultaCNPJ, &QComboBox::activated, this, [this](int indice) { cbConsultaCNPJSelect(indice); });

    auto* cep = new QToolButton(basico);
    cep->setObjectName(QStringLiteral("BtnBuscaCep"));
    cep->setText(QStringLiteral("Buscar CEP"));
    cep->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(cep, 2, 4);
    auto* f5 = new QToolButton(basico);
    f5->setObjectName(QStringLiteral("SpeedButtonCodigoCidade"));
    f5->setText(QStringLiteral("F5"));
    f5->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(f5, 5, 4);
    cbIsentoIE = new QCheckBox(QStringLiteral("Isento de IE"), basico);
    cbIsentoIE->setObjectName(QStringLiteral("cbIsentoIE"));
    grade->addWidget(cbIsentoIE, 6, 4);
    auto* nomeGrupo = new QLineEdit(basico);
    nomeGrupo->setObjectName(QStringLiteral("C_NomeGrupo"));
    nomeGrupo->setReadOnly(true);
    // Added to m_edits so that it is cleared with the others; HabilitaEdit names it among the
    // fields that stay read-only.
    m_edits.insert(QStringLiteral("C_NomeGrupo"), nomeGrupo);
    grade->addWidget(nomeGrupo, 11, 4);
    C_Desat = new QCheckBox(QStringLiteral("Cliente desativado"), basico);
    C_Desat->setObjectName(QStringLiteral("C_Desat"));
    grade->addWidget(C_Desat, 18, 2);
    cbISSRetido = new QCheckBox(QStringLiteral("ISSQN Retido na Fonte"), basico);
    cbISSRetido->setObjectName(QStringLiteral("cbISSRetido"));
    grade->addWidget(cbISSRetido, 18, 3);
    cbIndFinal = new QComboBox(basico);
    cbIndFinal->setObjectName(QStringLiteral("cbIndFinal"));
    // The position in this list is the value kept in indicadorFinal (0, 1 or 2): lido and mostrar
    // use the index itself, so entries must not be reordered.
    cbIndFinal->addItems({ QStringLiteral(u"Revenda / Industrialização / Remessa / Outros"),
        QStringLiteral("Consumidor Final"), QStringLiteral("Decidir Depois") });
    colocar(19, 0, QStringLiteral("Tipo de Cliente - NF-e"), cbIndFinal);
    CB_OutrasFuncoes = new QComboBox(basico);
    CB_OutrasFuncoes->setObjectName(QStringLiteral("CB_OutrasFuncoes"));
    // CB_OutrasFuncoesSelect picks the function by position, counting from 0: "01-Aprovar
    // Cadastro" is case 0. Order here and cases there change together.
    CB_OutrasFuncoes->addItems({ QStringLiteral("01-Aprovar Cadastro"),
        QStringLiteral("02-Bloquear Cadastro (para qualquer tipo de venda)"),
        QStringLiteral(u"03-Informações Comerciais"), QStringLiteral("04-Alterar Natureza PJ para PF ou PF para PJ"),
        QStringLiteral("05-Tabela DBF (Abrir no Excel)"), QStringLiteral("06-Limpar Clientes Duplicados") });
    CB_OutrasFuncoes->setCurrentIndex(-1);
    colocar(19, 1, QStringLiteral(u"Outras Funções"), CB_OutrasFuncoes);
    C_Inform_Comple = new QPlainTextEdit(basico);
    C_Inform_Comple->setObjectName(QStringLiteral("C_Inform_Comple"));
    // Tab leaves the memo for the next field, so it cannot be typed into the text.
    C_Inform_Comple->setTabChangesFocus(true);
    C_Inform_Comple->setMaximumHeight(60);
    grade->addWidget(new QLabel(QStringLiteral(u"Informações Complementares")), 20, 0);
    grade->addWidget(C_Inform_Comple, 20, 1, 1, 4);
    auto* legenda = new QLabel(QStringLiteral(u"* Campos obrigatórios para NF-e"), basico);
    grade->addWidget(legenda, 21, 0, 1, 2);
    Adiciona_Pagina_Rolavel(Paginas, basico, QStringLiteral(u"Básico"));

    auto* descontos = new QWidget;
    auto* layoutDescontos = new QVBoxLayout(descontos);
    C_Descontos = new QTableWidget(0, 3, descontos);
    C_Descontos->setObjectName(QStringLiteral("C_Descontos"));
    C_Descontos->setHorizontalHeaderLabels(
        { QStringLiteral(u"Código"), QStringLiteral(u"Descrição"), QStringLiteral("Desconto %") });
    C_Descontos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layoutDescontos->addWidget(C_Descontos);
    auto* botoesDescontos = new QHBoxLayout;
    // Makes one button of the discounts page and files it in m_botoesDescontos, so that
    // habilitarDescontos can switch the whole row together.
    const auto botao = [&](const char* nome, const char* legenda, std::function<void()> acao) {
        auto* b = new QToolButton(descontos);
        b->setObjectName(QLatin1String(nome));
        b->setText(QString::fromUtf8(legenda));
        connect(b, &QToolButton::clicked, this, std::move(acao));
        botoesDescontos->addWidget(b);
        m_botoesDescontos << b;
    };
    // The new row has no cell items yet; lido reads such cells as empty text.
    botao("BtnNovoItem", "&Novo Ítem", [this] { C_Descontos->insertRow(C_Descontos->rowCount()); });
    botao("BtnExcluirItem", "&Excluir Ítem", [this] {
        // Without a current row the index is -1 and nothing is removed.
        if (C_Descontos->currentRow() >= 0)
            C_Descontos->removeRow(C_Descontos->currentRow());
    });
    botao("BtnIncluirTodos", "Incluir todos", [this] { IncluirTodosDescontos(); });
    botao("BtnExcluirTodos", "Excluir todos", [this] { C_Descontos->setRowCount(0); });
    botoesDescontos->addStretch();
    layoutDescontos->addLayout(botoesDescontos);
    Adiciona_Pagina_Rolavel(Paginas, descontos, QStringLiteral("Descontos"));
    // The cast is unchecked: it needs the base class to have given GrupoCampos a form layout.
    static_cast<QFormLayout*>(GrupoCampos->layout())->addRow(Paginas);

    // The address found by the web search, edited before it is taken.
    PainelEndereco = new QFrame(this);
    PainelEndereco->setObjectName(QStringLiteral("PainelEndereco"));
    PainelEndereco->setFrameShape(QFrame::Box);
    PainelEndereco->setAutoFillBackground(true);
    auto* painel = new QFormLayout(PainelEndereco);
    painel->addRow(new QLabel(QStringLiteral(u"Editar informações do Endereço")));
    // The names are the keys of m_painel, and the lengths match those of the page's fields, so an
    // address that fits here fits there.
    for (const auto& [nome, rotulo, tamanho] : { std::tuple { "Logradouro", "Endereço", 50 },
             std::tuple { "Bairro", "Bairro", 30 }, std::tuple { "Cidade", "Cidade", 40 }, std::tuple { "UF", "UF", 2 },
             std::tuple { "IBGE", "Cód. IBGE", 7 }, std::tuple { "CEP", "CEP", 9 } }) {
        auto* e = new QLineEdit(PainelEndereco);
        e->setMaxLength(tamanho);
        e->setObjectName(QStringLiteral("Painel") + QLatin1String(nome));
        m_painel.insert(QLatin1String(nome), e);
        painel->addRow(QString::fromUtf8(rotulo), e);
    }
    // The state is taken as the search returned it and is not typed here.
    m_painel.value(QStringLiteral("UF"))->setReadOnly(true);
    auto* okPainel = new QPushButton(QStringLiteral("&OK - F12"), PainelEndereco);
    auto* cancelaPainel = new QPushButton(QStringLiteral("Cance&lar - ESC"), PainelEndereco);
    painel->addRow(okPainel, cancelaPainel);
    connect(okPainel, &QPushButton::clicked, this, [this] { confirmarPainelEndereco(); });
    connect(cancelaPainel, &QPushButton::clicked, this, [this] { fecharPainelEndereco(); });
    PainelEndereco->hide();

    // The panel only reports what the user pressed; the look-ups and the filling of fields happen
    // in the slots of this form.
    pnConsultaCNPJ = new PainelConsultaCnpj(this);
    connect(pnConsultaCNPJ, &PainelConsultaCnpj::confirmado, this, [this] { btCNPJOkClick(); });
    connect(pnConsultaCNPJ, &PainelConsultaCnpj::cancelado, this, [this] { btCNPJCancelarClick(); });
    connect(pnConsultaCNPJ, &PainelConsultaCnpj::atualizarCaptcha, this, [this] { LabAtualizarCaptchaClick(); });

    // editingFinished comes on Enter as well as on loss of focus, so these exit methods may run
    // while the cursor stays in the field. Text set by code does not raise it.
    connect(edit(QStringLiteral("C_CPF_CGC")), &QLineEdit::editingFinished, this, [this] { C_CPF_CGCExit(); });
    connect(edit(QStringLiteral("C_Cep")), &QLineEdit::editingFinished, this, [this] { C_CepExit(); });
    connect(
        edit(QStringLiteral("C_CodigoCidade")), &QLineEdit::editingFinished, this, [this] { C_CodigoCidadeExit(); });
    connect(cep, &QToolButton::clicked, this, [this] { BtnBuscaCepClick(); });
    connect(f5, &QToolButton::clicked, this, [this] { SpeedButtonCodigoCidadeClick(); });
    // textChanged also fires for text set by code, so the title follows a loaded client as well as
    // a typed name.
    connect(edit(QStringLiteral("C_Nome")), &QLineEdit::textChanged, this,
        [this](const QString& nome) { setWindowTitle(kTituloClientes + nome); });
    // textEdited reacts to typing alone. The text set by the check box below does not come back
    // here and change the box again.
    connect(edit(QStringLiteral("C_InscEst_RG")), &QLineEdit::textEdited, this,
        [this](const QString& ie) { cbIsentoIE->setChecked(ie == QLatin1String("ISENTO")); });
    connect(cbIsentoIE, &QCheckBox::clicked, this, [this](bool marcado) {
        QLineEdit* ie = edit(QStringLiteral("C_InscEst_RG"));
        // Unticking brings back the registration the client was loaded with, which is empty for a
        // new client because BtnNovoClick resets m_carregado.
        ie->setText(marcado ? QStringLiteral("ISENTO") : m_carregado.inscEstRg);
        ie->setReadOnly(marcado);
    });
    connect(cbIndFinal, &QComboBox::activated, this, [this](int indice) {
        // The first type needs a state registration; blanks alone do not count. Without one the
        // choice falls to entry 1, "Consumidor Final".
        if (indice == 0 && edit(QStringLiteral("C_InscEst_RG"))->text().trimmed().isEmpty()) {
            ExibeMsg(QStringLiteral(u"O destinatário selecionado não possui Inscrição Estadual,|portanto não pode "
                                    u"ser considerado Revenda / Industrialização / Remessa."),
                QStringLiteral(u"DESTINATÁRIO NÃO É CONTRIBUINTE"), MsgErro);
            cbIndFinal->setCurrentIndex(1);
        }
    });
    connect(CB_OutrasFuncoes, &QComboBox::activated, this, [this](int indice) { CB_OutrasFuncoesSelect(indice); });
    // On Enter a known group code just gets its name. An empty or unknown code opens the look-up,
    // and closing that leaves both group fields as they were.
    aoEnterNoCampo(edit(QStringLiteral("C_Grupo")), [this] {
        const QString codigo = edit(QStringLiteral("C_Grupo"))->text().trimmed();
        const QString nome = codigo.isEmpty()
            ? QString()
            : MostraCampo_Txt(QStringLiteral("GR_CLI"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
        if (!nome.isEmpty()) {
            edit(QStringLiteral("C_NomeGrupo"))->setText(nome);
            return;
        }
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_GruposDeClientes"), {},
            { QStringLiteral("TabGr_CliConsCODIGO"), QStringLiteral("TabGr_CliConsNOME") } });
        if (r.resultado == ResultadoOK) {
            edit(QStringLiteral("C_Grupo"))->setText(r.campos.value(QStringLiteral("TabGr_CliConsCODIGO")).toString());
            edit(QStringLiteral("C_NomeGrupo"))
                ->setText(r.campos.value(QStringLiteral("TabGr_CliConsNOME")).toString());
        }
    });

    // No fixed size: the window opens at what its pages ask for, bounded by the screen (a fixed 980 wide hid the
    // right column of the "Básico" page behind a scroll bar at 1366 x 768).
    HabilitaEdit(QStringLiteral("D"));
    LimpaCampos();
    definirModo({});
    carregarNavegacao();
    // With no clients at all the form stays empty and m_posicao keeps its initial value.
    if (!m_navegacao.isEmpty()) {
        m_posicao = 0;
        Navegar(m_navegacao.first().first);
    }
}

// Hiding the dialog moves the focus out of an edit: its exit rules must not run on a screen half gone.
TF_Clientes::~TF_Clientes()
{
    for (QLineEdit* e : std::as_const(m_edits))
        e->disconnect(this);
}

void TF_Clientes::showEvent(QShowEvent* evento)
{
    TF_CadastroPadrao::showEvent(evento);
    // Emptied at each showing, so a code found there afterwards comes from a save made since then.
    // BtnGravarClick fills it.
    Codigo_Cliente_Retorno().clear();
    Paginas->setCurrentIndex(0);
    if (bAbrirEmInsercao) {
        // Reset before the insertion starts: the form can be shown more than once, and a later
        // showing must not begin another new client.
        bAbrirEmInsercao = false;
        BtnNovoClick();
        // BtnNovoClick stops short when the right is missing, so the typed data goes in only if
        // editing really began. It is dropped in either case.
        if (m_digitado && estado() == EstadoCadastro::Editando)
            preencherDigitado(*m_digitado);
        m_digitado.reset();
    }
}

// Only notes the request; showEvent carries it out, so this has to be called before the form is
// shown.
void TF_Clientes::abrirEmInsercao(const RegistroCliente& digitado)
{
    bAbrirEmInsercao = true;
    m_digitado = digitado;
}

// Only what was typed replaces the new client's defaults; the document is checked when the user leaves it.
void TF_Clientes::preencherDigitado(const RegistroCliente& digitado)
{
    for (const CampoTela& c : kCampos) {
        const QString valor = (digitado.*(c.campo)).trimmed();
        // A blank value is skipped, which keeps defaults such as group 1 set by LimpaCampos.
        if (!valor.isEmpty())
            edit(QLatin1String(c.nome))->setText(valor);
    }
    // The loop has already copied the document as typed; this replaces it with the punctuated form
    // when there is one.
    if (const QString documento = Formata_CPF_CNPJ(digitado.cgcCpf); !documento.isEmpty())
        edit(QStringLiteral("C_CPF_CGC"))->setText(documento);
    if (digitado.dataAniver.isValid())
        edit(QStringLiteral("C_DataAniver"))->setText(dataTexto(digitado.dataAniver));
    // Setting the text does not raise editingFinished, so the person type has to be worked out
    // here.
    mostrarTipoPessoa();
}

// The list is a snapshot, in order of name, of the codes that the browsing keys walk through.
// m_posicao is an index into it, so after a reload the index may mean another client; saving and
// deleting set it anew.
void TF_Clientes::carregarNavegacao()
{
    m_navegacao.clear();
    QSqlQuery q = Executa_Select(QStringLiteral("Select Codigo_Cliente, Nome From Clientes Order By Nome"));
    while (q.next())
        m_navegacao << std::pair { q.value(0).toLongLong(), q.value(1).toString() };
}

void TF_Clientes::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // Paginas is null until the constructor has created it, and the page controls do not exist
    // before that.
    if (!Paginas)
        return;
    // Everything is emptied first and the defaults are written over it, so the order matters.
    // m_carregado is not touched here: BtnNovoClick resets it on its own.
    for (QLineEdit* e : std::as_const(m_edits))
        e->clear();
    for (const CampoValor& c : kValores)
        edit(QLatin1String(c.nome))->setText(QStringLiteral("0,00"));
    // A client starts in group 1. Code and name are written together, without a query.
    edit(QStringLiteral("C_Grupo"))->setText(QStringLiteral("1"));
    edit(QStringLiteral("C_NomeGrupo"))->setText(QStringLiteral("DIVERSOS"));
    C_Descontos->setRowCount(0);
    C_Inform_Comple->clear();
    cbISSRetido->setChecked(false);
    C_Desat->setChecked(false);
    cbIsentoIE->setChecked(false);
    cbIndFinal->setCurrentIndex(0);
}

void TF_Clientes::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    if (!Paginas)
        return;
    // "A" opens the fields and any other value locks them; the code here passes "D" for that.
    const bool editavel = modo == QLatin1String("A");
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        // Purchase data and the group's name are never typed, so they stay locked even while the
        // rest is open.
        const bool fixo = it.key() == QLatin1String("C_UltCompra") || it.key() == QLatin1String("C_VlrUltCompra")
            || it.key() == QLatin1String("C_NomeGrupo");
        it.value()->setReadOnly(!editavel || fixo);
    }
    C_Inform_Comple->setReadOnly(!editavel);
    for (QWidget* w : std::initializer_list<QWidget*> { C_Desat, cbISSRetido, cbIsentoIE, cbIndFinal, cbConsultaCNPJ })
        w->setEnabled(editavel);
    C_Descontos->setEditTriggers(editavel ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Only locking is done here. BtnNovoClick and BtnEditarClick switch the discount buttons on
    // themselves.
    if (!editavel)
        habilitarDescontos(false);
}

void TF_Clientes::habilitarDescontos(bool habilitar)
{
    for (QToolButton* b : std::as_const(m_botoesDescontos))
        b->setEnabled(habilitar);
}

// Gives the record as the screen stands, checking nothing. Changes made to the result do not reach
// the controls, so callers write back what the user should see.
RegistroCliente TF_Clientes::lido() const
{
    // Starting from the loaded record keeps the values of fields that have no control on the form.
    RegistroCliente r = m_carregado;
    r.codigo = texto(QStringLiteral("C_Codigo")).trimmed();
    // A new client takes the type worked out from the document. An existing one keeps its stored
    // type whatever was typed; that change goes through mudarPessoa.
    r.pessoa = r.codigo.isEmpty() ? sTipoPessoa : m_carregado.pessoa;
    for (const CampoTela& c : kCampos)
        r.*(c.campo) = edit(QLatin1String(c.nome))->text();
    // A date that cannot be parsed becomes an invalid one without a message; BtnGravarClick tells
    // the user about it separately.
    for (const CampoData& c : kDatas)
        r.*(c.campo) = lerData(static_cast<TEditRegras*>(edit(QLatin1String(c.nome)))->textoSistema().trimmed())
                           .value_or(QDate());
    // An amount that cannot be read falls back to the default Decimal, so a half-typed value
    // raises no error here.
    for (const CampoValor& c : kValores)
        r.*(c.campo) = lerNumero(Limpa_Valor_Monetario(edit(QLatin1String(c.nome))->text())).value_or(Decimal());
    r.desativado = C_Desat->isChecked();
    r.issRetido = cbISSRetido->isChecked();
    r.indicadorFinal = cbIndFinal->currentIndex();
    r.informComple = C_Inform_Comple->toPlainText();
    // The discounts are rebuilt from the grid, so rows removed on screen are gone from the record
    // as well.
    r.descontos.clear();
    for (int i = 0; i < C_Descontos->rowCount(); ++i) {
        const auto celula = [this, i](int coluna) {
            const QTableWidgetItem* item = C_Descontos->item(i, coluna);
            // A row just added by the user has no items in its cells; they read as empty text, and
            // the group code then becomes 0.
            return item ? item->text() : QString();
        };
        r.descontos << DescontoCliente { celula(0).trimmed().toLongLong(), celula(1),
            lerNumero(celula(2)).value_or(Decimal()) };
    }
    return r;
}

void TF_Clientes::mostrar(const RegistroCliente& r)
{
    // The copy is what lido builds on and where the exemption check box finds the former state
    // registration.
    m_carregado = r;
    // The type comes from the stored record here, not from the document as in mostrarTipoPessoa.
    sTipoPessoa = r.pessoa;
    definirTexto(QStringLiteral("C_Codigo"), r.codigo);
    for (const CampoTela& c : kCampos)
        edit(QLatin1String(c.nome))->setText(r.*(c.campo));
    // A document that cannot be formatted is shown as it was stored, not blanked.
    edit(QStringLiteral("C_CPF_CGC"))
        ->setText(Formata_CPF_CNPJ(r.cgcCpf).isEmpty() ? r.cgcCpf : Formata_CPF_CNPJ(r.cgcCpf));
    for (const CampoData& c : kDatas)
        edit(QLatin1String(c.nome))->setText(dataTexto(r.*(c.campo)));
    for (const CampoValor& c : kValores)
        edit(QLatin1String(c.nome))->setText(valorTextoClientes(r.*(c.campo)));
    // The record passes only the group's code to the screen, so the name is looked up at each
    // showing.
    edit(QStringLiteral("C_NomeGrupo"))
        ->setText(MostraCampo_Txt(
            QStringLiteral("GR_CLI"), QStringLiteral("CODIGO"), r.codigoGrupo.trimmed(), QStringLiteral("NOME")));
    C_Desat->setChecked(r.desativado);
    cbISSRetido->setChecked(r.issRetido);
    cbIndFinal->setCurrentIndex(r.indicadorFinal);
    C_Inform_Comple->setPlainText(r.informComple);
    C_Descontos->setRowCount(0);
    for (const DescontoCliente& d : r.descontos) {
        const int linha = C_Descontos->rowCount();
        C_Descontos->insertRow(linha);
        // Group 12 shows as 000012. The zeros are lost again when lido turns the cell into a
        // number.
        C_Descontos->setItem(linha, 0, new QTableWidgetItem(Completa_Zeros_Esquerda(QString::number(d.grupo), 6)));
        C_Descontos->setItem(linha, 1, new QTableWidgetItem(d.nomeGrupo));
        // The decimal point becomes a comma, the form in which IncluirTodosDescontos fills this
        // column too.
        C_Descontos->setItem(
            linha, 2, new QTableWidgetItem(d.percentual.toString(3).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    CB_OutrasFuncoes->setCurrentIndex(-1);
    // Set directly because an unchanged name raises no textChanged, and the title could still read
    // NOVO CLIENTE.
    setWindowTitle(kTituloClientes + r.nome);
}

// Reads the client afresh from the database. For a code that is not found the screen and the state
// stay as they were. m_posicao is left alone, so the caller keeps it in line.
void TF_Clientes::Navegar(qint64 codigo)
{
    const std::optional<RegistroCliente> r = Le_Cliente(codigo);
    if (!r)
        return;
    mostrar(*r);
    definirEstado(EstadoCadastro::Navegando);
}

// True only when nothing is being edited and the list has entries. teclasProprias needs the second
// part before it clamps an index to the list.
bool TF_Clientes::tentaNavegar()
{
    if (estado() == EstadoCadastro::Editando) {
        ExibeMsg(QStringLiteral("Para navegar você deve gravar primeiro."), QStringLiteral("ERRO AO NAVEGAR"), MsgErro);
        return false;
    }
    return !m_navegacao.isEmpty();
}

// Keys go first to the CNPJ panel while it waits for another try, then to the address panel, and
// only then to browsing. True means the key was used up.
bool TF_Clientes::teclasProprias(QKeyEvent* evento)
{
    // While the panel waits, F12 and Enter send its answer and do not reach the form's own
    // commands; other keys are reported as not handled.
    if (pnConsultaCNPJ->retentativa()) {
        switch (evento->key()) {
        case Qt::Key_Escape:
            btCNPJCancelarClick();
            return true;
        case Qt::Key_F12:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            btCNPJOkClick();
            return true;
        default:
            return false;
        }
    }
    // The address panel takes just Esc and F12; other keys go on to the code below.
    if (PainelEndereco->isVisible()) {
        if (evento->key() == Qt::Key_Escape) {
            fecharPainelEndereco();
            return true;
        }
        if (evento->key() == Qt::Key_F12) {
            confirmarPainelEndereco();
            return true;
        }
    }
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    // The target may lie one step outside the list; the clamp below brings it back. With 50
    // clients, PageUp on the first gives -1 and then 0, and PageDown on the last gives 50 and then
    // 49.
    int destino = -1;
    if (evento->key() == Qt::Key_PageUp)
        destino = m_posicao - 1;
    else if (evento->key() == Qt::Key_PageDown)
        destino = m_posicao + 1;
    else if (ctrl && evento->key() == Qt::Key_Home)
        destino = 0;
    else if (ctrl && evento->key() == Qt::Key_End)
        destino = int(m_navegacao.size()) - 1;
    else if (evento->key() == Qt::Key_F5) {
        SpeedButtonCodigoCidadeClick();
        return true;
    } else
        return TF_CadastroPadrao::teclasProprias(evento);
    if (tentaNavegar()) {
        m_posicao = std::clamp(destino, 0, int(m_navegacao.size()) - 1);
        Navegar(m_navegacao.at(m_posicao).first);
    }
    // The key counts as used even when browsing was refused, so it is not handled a second time.
    return true;
}

void TF_Clientes::BtnNovoClick()
{
    Paginas->setCurrentIndex(0);
    if (!Verifica_Acesso(QStringLiteral("CLI_NOVO"), true))
        return;
    // Hidden until the document proves to be a CNPJ; mostrarTipoPessoa brings it back.
    cbIsentoIE->hide();
    LimpaCampos();
    // Without this reset lido would carry values of the client shown before into the new one, in
    // fields that have no control.
    m_carregado = RegistroCliente();
    HabilitaEdit(QStringLiteral("A"));
    habilitarDescontos(true);
    definirEstado(EstadoCadastro::Editando);
    // Comes after LimpaCampos, which would empty the date again.
    edit(QStringLiteral("C_Cadastro"))->setText(dataTexto(plataforma::hoje()));
    definirModo(QStringLiteral("INSERCAO"));
    // A new client counts as a person until a CNPJ is entered.
    sTipoPessoa = QStringLiteral("F");
    setWindowTitle(kTituloClientes + QStringLiteral("NOVO CLIENTE"));
    edit(QStringLiteral("C_CPF_CGC"))->setFocus();
}

void TF_Clientes::BtnEditarClick()
{
    // The default client is refused before the right is checked, so this message appears whatever
    // rights the user has.
    if (Cliente_Padrao(texto(QStringLiteral("C_Codigo")))) {
        ExibeMsg(kPadrao + QLatin1Char('.'), kAtencao, MsgErro);
        return;
    }
    Paginas->setCurrentIndex(0);
    if (!Verifica_Acesso(QStringLiteral("CLI_EDIT"), true))
        return;
    HabilitaEdit(QStringLiteral("A"));
    habilitarDescontos(true);
    definirEstado(EstadoCadastro::Editando);
    definirModo(QStringLiteral("EDICAO"));
    // HabilitaEdit has just opened every ordinary field; the registration of an exempt client is
    // locked again, as ticking the box does.
    edit(QStringLiteral("C_InscEst_RG"))->setReadOnly(cbIsentoIE->isChecked());
    edit(QStringLiteral("C_CPF_CGC"))->setFocus();
}

void TF_Clientes::BtnCancelarClick()
{
    // Reading the client at the current position again throws away what was typed. With no valid
    // position the form goes back to empty and idle.
    if (m_posicao >= 0 && m_posicao < m_navegacao.size())
        Navegar(m_navegacao.at(m_posicao).first);
    else {
        LimpaCampos();
        definirEstado(EstadoCadastro::Ocioso);
    }
    // Called once the form has left editing, so only its first part runs: it works out the person
    // type and shows or hides the exemption box without checking the document.
    C_CPF_CGCExit();
    if (cbIsentoIE->isVisible())
        cbIsentoIE->setChecked(edit(QStringLiteral("C_InscEst_RG"))->text() == QLatin1String("ISENTO"));
    // Done last so that the loaded client ends up locked.
    HabilitaEdit(QStringLiteral("D"));
    definirModo({});
}

void TF_Clientes::BtnConsultarClick()
{
    Paginas->setCurrentIndex(0);
    const QString campo = QStringLiteral("TabClientesConsCODIGO_CLIENTE");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Clientes"), {}, { campo } });
    if (r.resultado != ResultadoOK)
        return;
    const qint64 codigo = r.campos.value(campo).toLongLong();
    // Cleared before reading: if the picked client cannot be read, the screen stays empty and does
    // not show the former one.
    LimpaCampos();
    Navegar(codigo);
    // Moves the browsing position to the picked client. One that is missing from the snapshot
    // leaves the position where it was.
    for (int i = 0; i < m_navegacao.size(); ++i)
        if (m_navegacao.at(i).first == codigo)
            m_posicao = i;
    // Shows or hides the exemption box to suit the document just loaded; no editing is going on,
    // so nothing is checked.
    C_CPF_CGCExit();
    HabilitaEdit(QStringLiteral("D"));
}

// Anything not recognised as a CNPJ, an empty field included, counts as a person. The exemption
// from state registration is offered to companies alone, so for a person the box is hidden and
// unticked.
void TF_Clientes::mostrarTipoPessoa()
{
    const bool cnpj = Tipo_Pessoa(edit(QStringLiteral("C_CPF_CGC"))->text()) == QLatin1String("J");
    sTipoPessoa = cnpj ? QStringLiteral("J") : QStringLiteral("F");
    cbIsentoIE->setVisible(cnpj);
    if (!cnpj)
        cbIsentoIE->setChecked(false);
}

void TF_Clientes::C_CPF_CGCExit()
{
    QLineEdit* documento = edit(QStringLiteral("C_CPF_CGC"));
    mostrarTipoPessoa();
    // The person type is refreshed in any state, but checking and reformatting belong to editing.
    if (estado() != EstadoCadastro::Editando)
        return;
    if (!documento->text().trimmed().isEmpty()) {
        const QString formatado = Formata_CPF_CNPJ(documento->text());
        if (!formatado.isEmpty())
            documento->setText(formatado);
    }
    // An invalid document draws the focus back to the field, and the search for a repeated one is
    // not reached.
    if (!Valida_CPF_CNPJ_Cliente(documento->text())) {
        documento->setFocus();
        return;
    }
    RegistroCliente r = lido();
    // For an existing client lido returns the stored type; the check for a repeated document has
    // to go by the one just typed.
    r.pessoa = sTipoPessoa;
    if (const auto aviso = Confere_Documento_Repetido_Ao_Sair(r)) {
        // Emptied before the message, so that leaving the field again while the box is open does
        // not find the same document once more.
        documento->clear();
        avisar(*aviso);
    }
}

void TF_Clientes::C_CepExit()
{
    const QStringList cidade = Busca_Cidade_Pelo_CEP(edit(QStringLiteral("C_Cep"))->text());
    // A found city has three parts: code, name and state. With any other answer the fields keep
    // their contents.
    if (cidade.size() == 3) {
        edit(QStringLiteral("C_CodigoCidade"))->setText(cidade.at(0));
        edit(QStringLiteral("C_Cidade"))->setText(cidade.at(1));
        edit(QStringLiteral("C_Estado"))->setText(cidade.at(2));
    }
}

void TF_Clientes::C_CodigoCidadeExit()
{
    // While a client is merely being browsed, leaving the field must not rewrite city and state.
    if (estado() == EstadoCadastro::Navegando)
        return;
    const QStringList cidade = Busca_Cidade_Pelo_Codigo(edit(QStringLiteral("C_CodigoCidade"))->text());
    if (cidade.size() == 3) {
        edit(QStringLiteral("C_Cidade"))->setText(cidade.at(1));
        edit(QStringLiteral("C_Estado"))->setText(cidade.at(2));
    }
}

// Tries the CEP service first. An address found there opens the panel for editing; otherwise the
// look-up used on leaving the field is tried, and the user hears of a failure only if the city is
// still blank after that.
void TF_Clientes::BtnBuscaCepClick()
{
    const QString cep = edit(QStringLiteral("C_Cep"))->text();
    const ResultadoBuscaCep r = servicoCep().buscar(cep);
    if (r.situacao == ResultadoBuscaCep::Encontrado) {
        abrirPainelEndereco(r.endereco);
        return;
    }
    C_CepExit();
    if (edit(QStringLiteral("C_Cidade"))->text().trimmed().isEmpty()) {
        // The service's own error is added to the text only for a failed call, not for a CEP it
        // did not know.
        const QString falha = r.situacao == ResultadoBuscaCep::Falha ? QStringLiteral("||") + r.erro : QString();
        ExibeMsg(QStringLiteral("O Cep: ") + cep
                + QStringLiteral(u" não foi encontrado. Verifique as informações digitadas e tente novamente") + falha,
            QStringLiteral("Consulta de CEP"), MsgInformacao);
    }
}

void TF_Clientes::abrirPainelEndereco(const EnderecoCep& e)
{
    // The service's texts are put in capitals, as the address fields of the page are.
    m_painel.value(QStringLiteral("Logradouro"))->setText(e.logradouro.toUpper());
    m_painel.value(QStringLiteral("Bairro"))->setText(e.bairro.toUpper());
    m_painel.value(QStringLiteral("Cidade"))->setText(e.cidade.toUpper());
    m_painel.value(QStringLiteral("UF"))->setText(e.uf.toUpper());
    m_painel.value(QStringLiteral("IBGE"))->setText(e.ibge);
    m_painel.value(QStringLiteral("CEP"))->setText(e.cep);
    // The search yields no house number. It starts at 0, and confirming the panel selects it for
    // typing over.
    edit(QStringLiteral("C_numero"))->setText(QStringLiteral("0"));
    // Hidden while the panel lies over the page; fecharPainelEndereco shows it again, so the panel
    // must be closed through that method.
    cbIndFinal->hide();
    PainelEndereco->move(171, 57);
    PainelEndereco->adjustSize();
    PainelEndereco->show();
    PainelEndereco->raise();
    m_painel.value(QStringLiteral("Logradouro"))->setFocus();
}

// Copies the edited address to the page, cutting each text to the field's length. The CEP on the
// page stays as it was typed. It runs from the panel's button, from F12 and from the save command
// while the panel is open.
void TF_Clientes::confirmarPainelEndereco()
{
    const auto copiar = [this](const char* painel, const char* campo, int tamanho) {
        edit(QLatin1String(campo))->setText(m_painel.value(QLatin1String(painel))->text().left(tamanho));
    };
    copiar("Logradouro", "C_Endereco", 50);
    copiar("Bairro", "C_Bairro", 30);
    copiar("Cidade", "C_Cidade", 40);
    copiar("UF", "C_Estado", 2);
    copiar("IBGE", "C_CodigoCidade", 7);
    fecharPainelEndereco();
    edit(QStringLiteral("C_numero"))->setFocus();
    edit(QStringLiteral("C_numero"))->selectAll();
}

void TF_Clientes::fecharPainelEndereco()
{
    PainelEndereco->hide();
    cbIndFinal->show();
}

void TF_Clientes::SpeedButtonCodigoCidadeClick()
{
    const QString codigo = QStringLiteral("CdsCidadesCODIGO_MUNICIPIO_NFE");
    const QString nome = QStringLiteral("CdsCidadesNOME_MUNICIPIO");
    const QString uf = QStringLiteral("CdsCidadesUF_SIGLA");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Cidades"), {}, { codigo, nome, uf } });
    // Remembered for cidadeEscolhida, since this slot itself returns nothing.
    m_cidadeEscolhida = r.resultado == ResultadoOK;
    if (m_cidadeEscolhida) {
        edit(QStringLiteral("C_Cidade"))->setText(r.campos.value(nome).toString());
        edit(QStringLiteral("C_CodigoCidade"))->setText(r.campos.value(codigo).toString());
        // The city names its state: the user need not type it again.
        if (const QString sigla = r.campos.value(uf).toString().trimmed(); !sigla.isEmpty())
            edit(QStringLiteral("C_Estado"))->setText(sigla);
    }
    // The focus goes to the state whether or not a city was picked.
    edit(QStringLiteral("C_Estado"))->setFocus();
}

// Lets the save command ask for a city in the middle of its checks and learn whether one was
// picked.
bool TF_Clientes::cidadeEscolhida()
{
    SpeedButtonCodigoCidadeClick();
    return m_cidadeEscolhida;
}

// Saves in three stages: the checks on the record read from the screen, the delivery address
// question, and the write. A check that fails returns with the form still editing, so nothing
// typed is lost. After a good save the form is locked and the list and the client are read again.
void TF_Clientes::BtnGravarClick()
{
    // With the address panel open, saving only confirms the panel. The client is written when the
    // command is given again.
    if (PainelEndereco->isVisible()) {
        confirmarPainelEndereco();
        return;
    }
    RegistroCliente r = lido();
    // The fields the warnings speak of are on the first page, so it is brought forward before the
    // message.
    const auto falhou = [this](const Aviso& aviso) {
        Paginas->setCurrentIndex(0);
        avisar(aviso);
    };
    // The call may fill in the record, which is why number and city code go back to the screen
    // below. Its warning does not stop the save.
    if (const auto aviso = Completa_Codigo_Cidade(r))
        avisar(*aviso);
    edit(QStringLiteral("C_numero"))->setText(r.numero);
    edit(QStringLiteral("C_CodigoCidade"))->setText(r.codigoCidade);
    if (const auto aviso = Confere_Documento_Obrigatorio(r))
        return falhou(*aviso);
    if (!Valida_CPF_CNPJ_Cliente(r.cgcCpf)) {
        Paginas->setCurrentIndex(0);
        edit(QStringLiteral("C_CPF_CGC"))->setFocus();
        return;
    }
    const SituacaoCidade cidade = Confere_Codigo_Cidade(r);
    // Only an empty or mismatched city code is stopped here; the user gets the chance to pick a
    // city at once, and giving that up ends the save.
    if (cidade == SituacaoCidade::Vazia || cidade == SituacaoCidade::NaoConfere) {
        falhou(Aviso_Codigo_Cidade(cidade));
        if (!cidadeEscolhida())
            return;
        // The pick changed the controls, not this record, so the screen is read once more before
        // going on.
        r = lido();
    }
    edit(QStringLiteral("C_Cidade"))->setText(r.cidade);
    // A registration is checked only for a company that has one filled in, against its document
    // and state.
    if (sTipoPessoa == QLatin1String("J") && !r.inscEstRg.trimmed().isEmpty()
        && !Valida_Inscricao_Estadual(r.cgcCpf, r.inscEstRg, r.estado)) {
        return falhou(Aviso { QStringLiteral("Preencha corretamente a Inscr. Estadual"),
            QStringLiteral("ERRO INSC. ESTADUAL"), MsgErro, QStringLiteral("C_InscEst_RG") });
    }
    // A record without a code is an insertion. The type is set here, after the last reading of the
    // screen, which could have replaced the record.
    const bool novo = r.codigo.isEmpty();
    if (novo)
        r.pessoa = sTipoPessoa;
    // std::function gives both checks one type, so that a single loop can run them. Duplicates
    // come first, and the first warning ends the save.
    for (const auto& confere : { std::function([&] { return Confere_Duplicidade_Cliente(r, novo); }),
             std::function([&] { return Confere_Nome_Cliente(r); }) })
        if (const auto aviso = confere())
            return falhou(*aviso);
    for (const CampoData& c : kDatas) {
        const QString digitado = static_cast<TEditRegras*>(edit(QLatin1String(c.nome)))->textoSistema();
        // An untouched mask holds no digits and passes. A date such as "12/__/____" holds digits
        // but cannot be parsed, so the user is told. The loop itself does not end the save.
        if (!Somente_Digitos(digitado).isEmpty() && !lerData(digitado.trimmed()))
            ExibeMsg(QStringLiteral("Data incorreta."), QStringLiteral("ERRO"), MsgErro);
    }
    if (const auto aviso = Confere_Grupo_Cliente(r))
        return falhou(*aviso);
    // The question appears only when the two addresses differ and the setting for quick
    // registration is off. With the setting on, the address is copied unasked; answering no keeps
    // the separate delivery address.
    if (!Endereco_Entrega_Igual(r)
        && (Agilizar_Cadastro_Como_Delivery()
            || ExibeMsg(QStringLiteral(u"Pode gravar endereço de entrega como sendo igual ao endereço de cobrança?"),
                   QStringLiteral("CADASTRO DE CLIENTE"), MsgPergunta)
                == RespSim))
        Copia_Endereco_Entrega(r);
    try {
        Grava_Cliente(r);
    } catch (const ErroQuemCadastrou& erro) {
        ExibeMsg(QString::fromUtf8(erro.what()) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CLIENTE - QUEM CADASTROU"), MsgErro);
    } catch (const AbortoSilencioso&) {
        // Ends without another message and leaves the form in editing, with the typed data in
        // place.
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR CLIENTE"), MsgErro);
        return;
    }
    HabilitaEdit(QStringLiteral("D"));
    definirModo({});
    // A new client or a changed name shifts places in the list, so it is rebuilt and the position
    // found again by code.
    carregarNavegacao();
    for (int i = 0; i < m_navegacao.size(); ++i)
        if (m_navegacao.at(i).first == r.codigo.toLongLong())
            m_posicao = i;
    Navegar(r.codigo.toLongLong());
    Paginas->setCurrentIndex(0);
    // Tells whoever opened the form which client was saved; it has to be set before
    // enviarAoPedido, which may clear it.
    Codigo_Cliente_Retorno() = r.codigo;
    enviarAoPedido();
}

// The client just saved goes to the order being typed, when the order screen is open: without a question
// when the setting speeds up the register, else as the user answers; "Não" keeps the register open.
void TF_Clientes::enviarAoPedido()
{
    // Looks among the open windows for a visible one with the order screen's name, leaving out
    // this form. Without one the register simply stays open.
    QWidget* pedido = nullptr;
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela != this && janela->objectName() == kTelaPedido && janela->isVisible())
            pedido = janela;
    }
    if (!pedido)
        return;
    if (!Agilizar_Cadastro_Como_Delivery()
        && ExibeMsg(QStringLiteral("Deseja enviar os dados cadastrais deste cliente para |o Pedido/Orçamento que "
                                   "você está fazendo ?"),
               QStringLiteral("DADOS DO CLIENTE"), MsgPergunta)
            == RespNao) {
        // After "Não" the code is withdrawn, so it is no longer offered as this form's result.
        Codigo_Cliente_Retorno().clear();
        return;
    }
    // The order window comes to the front before this one closes, so the user lands there.
    pedido->raise();
    pedido->activateWindow();
    close();
}

void TF_Clientes::BtnExcluirClick()
{
    if (Cliente_Padrao(texto(QStringLiteral("C_Codigo")))) {
        ExibeMsg(kPadrao, kAtencao, MsgErro);
        return;
    }
    if (!Verifica_Acesso(QStringLiteral("CLI_EXC"), true))
        return;
    const RegistroCliente r = lido();
    // Reasons that forbid deletion are looked for before the user is asked, so nobody confirms a
    // deletion that is then refused.
    if (const std::optional<Aviso> recusa = Verifica_Exclusao_Cliente(r.codigo)) {
        ExibeMsg(recusa->texto, recusa->titulo, recusa->tipo);
        return;
    }
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o cliente |") + r.nome + QLatin1Char('?'),
            QStringLiteral("EXCLUIR CLIENTE"), MsgPergunta)
        != RespSim)
        return;
    try {
        Exclui_Cliente(r);
    } catch (const AbortoSilencioso&) {
        // Nothing has been changed on the screen yet, so the client stays shown.
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(QStringLiteral("A seguinte mensagem ocorreu na tentativa de excluir o cliente: ") + textoDoErro(erro)
                + QStringLiteral(u"|Entre em contato com nosso suporte. A exclusão foi cancelada."),
            QStringLiteral("EXCLUIR CLIENTE"), MsgErro);
        return;
    }
    carregarNavegacao();
    // The same index now points at the next client by name. Deleting number 5 of 10 shows the
    // former number 6; deleting the last, index 9, moves to 8; deleting the sole client gives -1
    // and nothing is loaded.
    m_posicao = std::min(m_posicao, int(m_navegacao.size()) - 1);
    LimpaCampos();
    if (m_posicao >= 0)
        Navegar(m_navegacao.at(m_posicao).first);
    // Replaces the browsing state that Navegar has just set, so the order of these calls matters.
    definirEstado(EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
}

// One path for both actions; the flag chooses the right, the messages and the change made. The
// right and the client's present situation are checked before a password is asked for.
void TF_Clientes::aprovarBloquear(bool aprovar)
{
    if (!Verifica_Acesso(aprovar ? QStringLiteral("CLI_APROV") : QStringLiteral("CLI_BLOQ"), true))
        return;
    const RegistroCliente r = lido();
    if (const auto aviso = Situacao_Aprovacao(r, aprovar)) {
        avisar(*aviso);
        return;
    }
    if (!Efetuar_Logon(QStringLiteral(u"Senha do usuário principal do sistema : "), true, false))
        return;
    try {
        // The authoriser passed on is the one found in the session after the logon above, not the
        // user who is working at the form.
        Aprova_Bloqueia_Cliente(r.codigo, aprovar, sessao().iCodigoAutorizador);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            aprovar ? QStringLiteral("APROVAR CLIENTE") : QStringLiteral("BLOQUEAR CLIENTE"), MsgErro);
        return;
    }
    if (aprovar)
        ExibeMsg(
            QStringLiteral("O cliente foi aprovado com sucesso."), QStringLiteral("CLIENTE APROVADO"), MsgInformacao);
    else
        ExibeMsg(QStringLiteral("O cliente foi bloqueado para qualquer tipo de venda, mesmo a vista."),
            QStringLiteral("BLOQUEAR CLIENTE"), MsgInformacao);
    // Read again so that the screen and m_carregado hold the client as it now stands.
    Navegar(r.codigo.toLongLong());
}

void TF_Clientes::mudarPessoa()
{
    const QString titulo = QStringLiteral("ALTERAR NATUREZA PJ OU PF");
    // The change works on the record as loaded, so unsaved editing has to be finished first.
    if (estado() == EstadoCadastro::Editando) {
        ExibeMsg(
            QStringLiteral(u"Primeiramente você deve gravar seu trabalho clicando no botão gravar"), titulo, MsgErro);
        return;
    }
    if (!Verifica_Acesso(QStringLiteral("CLI_EDIT"), true))
        return;
    const RegistroCliente r = lido();
    // Only "F" leads to a company; any other stored type is treated as a company that becomes a
    // person.
    const bool paraJuridica = r.pessoa == QLatin1String("F");
    QString documento;
    Exibe_DialogoBox(paraJuridica ? QStringLiteral(u"ALTERANDO DE FISÍCA   PARA JURÍDICA")
                                  : QStringLiteral(u"ALTERANDO DE JURÍDICA PARA FISÍCA"),
        paraJuridica ? QStringLiteral("Informe o CNPJ a ser salvo para este cliente : ")
                     : QStringLiteral("Informe o CPF  a ser salvo para este cliente : "),
        {}, paraJuridica ? 18 : 14, paraJuridica ? Mascara_Edicao_CNPJ() : Mascara_Edicao_CPF(), false, false, {},
        documento);
    // A cancelled dialog or an answer without a document ends the change.
    if (Tipo_Pessoa(documento) != (paraJuridica ? QLatin1String("J") : QLatin1String("F"))
        || Somente_Digitos(documento).isEmpty() || !Valida_CPF_CNPJ_Cliente(documento))
        return;
    // Checked before the confirmation, so the user is not asked about a change that cannot be
    // made.
    if (Documento_Cliente_Existe(documento)) {
        ExibeMsg(QStringLiteral(u"O CPF/CNPJ informado já existe no banco de dados"),
            QStringLiteral("INFORMANDO CPF ou CNPJ"), MsgErro);
        return;
    }
    const QString pergunta = paraJuridica
        ? QStringLiteral(u"Este cliente está cadastrado como pessoa FÍSICA  , deseja mudar para JURÍDICA ? |lembrando "
                         u"que Nome Contato, OBS e complementos exclusívos de PF, e o CPF  serão excluídos")
        : QStringLiteral(u"Este cliente está cadastrado como pessoa JURÍDICA, deseja mudar para FÍSICA   ?|lembrando "
                         u"que Nome Contato, OBS e complementos exclusívos de PJ, e o CNPJ serão excluídos");
    if (ExibeMsg(pergunta, QStringLiteral(u"MUDANÇA DE NATUREZA DO CLIENTE"), MsgPergunta) != RespSim)
        return;
    const QString novoTipo = paraJuridica ? QStringLiteral("J") : QStringLiteral("F");
    try {
        Muda_Pessoa_Cliente(r, novoTipo, Formata_CPF_CNPJ(documento));
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
        return;
    }
    sTipoPessoa = novoTipo;
    // The form is emptied after the change; the client has to be opened again to be seen with the
    // new type.
    LimpaCampos();
    ExibeMsg(QStringLiteral(u"Alteração feita com sucesso"), QStringLiteral(u"ALTERAÇÃO DE NATUREZA"), MsgInformacao);
}

void TF_Clientes::CB_OutrasFuncoesSelect(int indice)
{
    // The list goes back to no choice before the function runs, so the same entry can be picked
    // again. The chosen position is already held in the argument.
    CB_OutrasFuncoes->setCurrentIndex(-1);
    switch (indice) {
    case 0:
        aprovarBloquear(true);
        break;
    case 1:
        aprovarBloquear(false);
        break;
    case 2:
        // An empty code turns into client 0.
        Mostra_Informacoes_Comerciais(texto(QStringLiteral("C_Codigo")).trimmed().toInt());
        break;
    case 3:
        mudarPessoa();
        break;
    case 4:
        ExibeMsg(QStringLiteral("Implementado apenas de DB para DBF"), QStringLiteral("Tabela DBF"), MsgInformacao);
        break;
    case 5:
        limparDuplicados();
        break;
    default:
        ExibeMsg(QStringLiteral(u"Esta função ainda não está disponível nesta instalação."),
            QStringLiteral(u"Outras Funções"), MsgInformacao);
        break;
    }
}

// Merging duplicated clients rewrites sales and receivables: confirmed, then a principal user's password and
// the technician's authorisation.
void TF_Clientes::limparDuplicados()
{
    const QString titulo = QStringLiteral("EXCLUSÃO DE VÁRIOS CLIENTES EM MASSA");
    if (ExibeMsg(
            QStringLiteral(
                "ATENÇÃO !!! CONFIRMA EXCLUIR CLIENTES DUPLICADOS PELO CNPJ/CPF ?IMPORTANTE, esta rotina visa fazer "
                "uma limpeza no seu cadastro de clientes, vai excluir CLIENTES que estão com CNPJ ou CPF "
                "DUPLICADOS. Digamos também que tenha 3 clientes com mesmo CNPJ, esta rotina vai manter somente o "
                "cliente que comprou por último pressupondo que este seja o cadastro mais atualizado, os demais "
                "repetidos serão excluídos independente de qual cadastro foi feito primeiro. O Código de Cliente "
                "nas tabelas de vendas, contas a receber e outras, serão substituidos pelo código do cliente que "
                "comprou por último. Será gerado um arquivo com a listagem dos clientes excluídos para uma futura "
                "consulta.|"),
            titulo, MsgPergunta)
        != RespSim)
        return;
    // Cleared first so that an authoriser left from an earlier operation cannot be mistaken for
    // the one asked for now.
    sessao().iCodigoAutorizador = 0;
    if (!Solicita_Autorizacao(QStringLiteral("Senha de usuário pricipal"), QString(), QString(), false))
        return;
    if (!Verifica_Usuario_Principal(sessao().iCodigoAutorizador)) {
        ExibeMsg(
            QStringLiteral("Operação permitida somente ao usuário principal |MSG-17102017102915"), titulo, MsgErro);
        return;
    }
    if (!Pede_Autorizacao_Tecnica(QStringLiteral("EXCLUIR CLIENTES DUPLICADOS PELO CNPJ/CPF")))
        return;
    // The merge itself is done by this dialog; the present method only guards the way to it.
    TFAjusteCliente ajuste(window());
    ajuste.exec();
}

void TF_Clientes::IncluirTodosDescontos()
{
    // The grid is filled from scratch with each product group at zero, so percentages typed before
    // are replaced.
    C_Descontos->setRowCount(0);
    QSqlQuery q = Executa_Select(QStringLiteral(" select * from GR_PROD  order by CODIGO "));
    while (q.next()) {
        const int linha = C_Descontos->rowCount();
        C_Descontos->insertRow(linha);
        C_Descontos->setItem(
            linha, 0, new QTableWidgetItem(Completa_Zeros_Esquerda(q.value(QStringLiteral("CODIGO")).toString(), 6)));
        C_Descontos->setItem(linha, 1, new QTableWidgetItem(q.value(QStringLiteral("NOME")).toString()));
        C_Descontos->setItem(linha, 2, new QTableWidgetItem(QStringLiteral("0,000")));
    }
    // Puts the cursor on the first percentage, ready for typing.
    C_Descontos->setCurrentCell(0, 2);
}

bool TF_Clientes::eventFilter(QObject* objeto, QEvent* evento)
{
    // The look-up list takes no typed characters but Tab and Enter (its arrows still move).
    if (objeto == cbConsultaCNPJ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // Arrow keys produce no text and so pass through; a letter does, and returning true
        // swallows it before the list can jump to a matching entry.
        if (!tecla->text().isEmpty() && tecla->key() != Qt::Key_Tab && tecla->key() != Qt::Key_Return
            && tecla->key() != Qt::Key_Enter)
            return true;
    }
    return TF_CadastroPadrao::eventFilter(objeto, evento);
}

void TF_Clientes::cbConsultaCNPJSelect(int indice)
{
    // The entry's position is cast straight to the source, so the list built in the constructor
    // has to keep the order of that enumeration.
    const auto fonte = static_cast<FonteConsultaCnpj>(indice);
    // The list rests on its first entry after every choice.
    const auto repouso = qScopeGuard([this] { cbConsultaCNPJ->setCurrentIndex(0); });
    if (fonte == FonteConsultaCnpj::Nenhuma)
        return;
    const QString documento = edit(QStringLiteral("C_CPF_CGC"))->text();
    if (const auto recusa = Recusa_Documento_Consulta(documento)) {
        ExibeMsg(recusa->texto, recusa->titulo, recusa->tipo);
        return;
    }
    // A CPF ends here without a message. The terms are put to the user only once the document is
    // known to be a CNPJ, since the test stops at its first half.
    if (Tipo_Pessoa(documento) != QLatin1String("J") || !Aceita_Termos_Terceiros(this))
        return;
    if (fonte == FonteConsultaCnpj::DiretaBrasilApi)
        Consulta_CNPJ_BrasilAPI();
    else
        Consulta_CNPJ_Provedor(fonte);
}

// Puts the answer of either kind of look-up into the page. The listed fields are overwritten even
// by empty values. The second telephone is replaced only on request, so a look-up through a
// provider keeps the one already typed.
void TF_Clientes::preencherCnpj(const CamposCnpjCliente& c, bool comFone2)
{
    const std::pair<const char*, const QString*> campos[]
        = { { "C_Nome", &c.nome }, { "C_NomeFantasia", &c.nomeFantasia }, { "C_Endereco", &c.endereco },
              { "C_numero", &c.numero }, { "C_Bairro", &c.bairro }, { "C_complemento", &c.complemento },
              { "C_Cidade", &c.cidade }, { "C_Estado", &c.uf }, { "C_Cep", &c.cep },
              { "C_CodigoCidade", &c.codigoCidade }, { "C_Fone1", &c.fone1 }, { "C_Email1", &c.email1 } };
    for (const auto& [nome, valor] : campos)
        edit(QLatin1String(nome))->setText(*valor);
    if (comFone2)
        edit(QStringLiteral("C_Fone2"))->setText(c.fone2);
}

// The direct look-up needs no captcha, so the panel serves only as a waiting notice. The call
// blocks until it returns, and the cursor and the panel are put right before any message appears.
void TF_Clientes::Consulta_CNPJ_BrasilAPI()
{
    TConsultaCNPJ consulta;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pnConsultaCNPJ->mostrarAguarde(99);
    // Two kinds of failure are kept apart: falha holds a thrown error, while lido staying false
    // means an answer came without usable data, and its text is then shown.
    std::optional<MensagemCnpj> falha;
    bool lido = false;
    try {
        lido = consulta.ConsultaCNPJ(edit(QStringLiteral("C_CPF_CGC"))->text(), QStringLiteral("BRASILAPI"));
    } catch (const std::exception& erro) {
        falha = Mensagem_Falha_Cnpj(EtapaCnpj::Direta, textoDoErro(erro));
    }
    QGuiApplication::restoreOverrideCursor();
    pnConsultaCNPJ->fechar();
    if (falha)
        ExibeMsg(falha->texto, falha->titulo, falha->tipo);
    else if (!lido)
        ExibeMsg(QStringLiteral("Não foi possível realizar a consulta por CNPJ.||Retorno:|") + consulta.response,
            QStringLiteral("Erro Consulta CNPJ"), MsgAviso);
    else
        preencherCnpj(Campos_Cliente(consulta), true);
}

// Sets the wait cursor and leaves it to consultarNoProvedor to take it off. Qt stacks override
// cursors, so each call must set it exactly once. The provider chosen here also serves a later try
// with a captcha.
void TF_Clientes::Consulta_CNPJ_Provedor(FonteConsultaCnpj fonte)
{
    DfxConsultaCNPJ.Provedor = Provedor_Da_Fonte(fonte);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pnConsultaCNPJ->mostrarAguarde(99);
    consultarNoProvedor({}, false, EtapaCnpj::Provedor);
}

void TF_Clientes::btCNPJOkClick()
{
    const QString captcha = pnConsultaCNPJ->edCaptcha->text();
    // Refused before the cursor and the panel change, so the user can go straight on typing.
    if (captcha.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("É necessário digitar o captcha."), kAtencao, MsgAviso);
        pnConsultaCNPJ->edCaptcha->setFocus();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The waiting notice is put where the panel already stands, so it does not jump.
    pnConsultaCNPJ->mostrarAguarde(pnConsultaCNPJ->y(), pnConsultaCNPJ->x());
    DfxConsultaCNPJ.PesquisarIBGE = true;
    consultarNoProvedor(captcha, true, EtapaCnpj::Captcha);
}

// The shared end of the first try and of the try with a captcha; both callers have set the wait
// cursor, and each path here restores it once. The stage only selects the wording of the error.
void TF_Clientes::consultarNoProvedor(const QString& captcha, bool removerEspacosDuplos, EtapaCnpj etapa)
{
    try {
        const bool lido
            = DfxConsultaCNPJ.Consulta(edit(QStringLiteral("C_CPF_CGC"))->text(), captcha, removerEspacosDuplos);
        QGuiApplication::restoreOverrideCursor();
        // A reply without an error closes the panel even if it brought no data; in that case the
        // fields are left as they are.
        pnConsultaCNPJ->fechar();
        if (lido) {
            preencherCnpj(Campos_Cliente(DfxConsultaCNPJ), false);
            edit(QStringLiteral("C_Nome"))->setFocus();
        }
    } catch (const std::exception& erro) {
        // The panel stays open to try again.
        QGuiApplication::restoreOverrideCursor();
        // Comes before the message, so that the panel is ready for another try once the box is
        // closed. From here on teclasProprias sends Esc, F12 and Enter to the panel.
        pnConsultaCNPJ->mostrarRetentativa();
        const MensagemCnpj m = Mensagem_Falha_Cnpj(etapa, textoDoErro(erro));
        ExibeMsg(m.texto, m.titulo, m.tipo);
    }
}

void TF_Clientes::btCNPJCancelarClick()
{
    // The focus is moved first, so it is no longer inside the panel when that closes.
    edit(QStringLiteral("C_Nome"))->setFocus();
    pnConsultaCNPJ->fechar();
}

// Fetches a new image from the provider, writes it to a file in the system folder and has the
// panel show that file. An error closes the panel, so the look-up has to be started again from the
// list.
void TF_Clientes::LabAtualizarCaptchaClick()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray imagem;
    try {
        DfxConsultaCNPJ.Captcha(imagem);
    } catch (const std::exception& erro) {
        QGuiApplication::restoreOverrideCursor();
        pnConsultaCNPJ->fechar();
        const MensagemCnpj m = Mensagem_Falha_Cnpj(EtapaCnpj::ImagemCaptcha, textoDoErro(erro));
        ExibeMsg(m.texto, m.titulo, m.tipo);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    const QString arquivo = QDir(sessao().sPastaSistema).filePath(QStringLiteral("captch.png"));
    QFile saida(arquivo);
    // The image is shown only if every byte was written, and the file is closed first so that the
    // data is on disk when the panel reads it.
    if (saida.open(QIODevice::WriteOnly) && saida.write(imagem) == imagem.size()) {
        saida.close();
        pnConsultaCNPJ->mostrarImagem(arquivo);
    }
    // What was typed belonged to the former image, so the field starts empty for the new one.
    pnConsultaCNPJ->edCaptcha->clear();
    pnConsultaCNPJ->edCaptcha->setFocus();
}

} // namespace pellurix
