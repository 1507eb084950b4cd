/*
 * Searches clients and shows, for the current row, the amount overdue and whether the client is
 * blocked. Typing and the filter command each turn the text, the search column and the options
 * into a step that executarPasso runs on the model; aoMoverLinha has to follow, so that the two
 * labels match the new rows. Overdue amounts live in one cache, filled in batches as rows arrive
 * and shared by the cell painter and the labels. The search column is read from the configuration
 * on the first show and saved again on destruction.
 */
#include "registry/people_fiscal_finance/forms/TF_Cons_Clientes.h"

#include "registry/people_fiscal_finance/ConsultaClientes.h"
#include "shared/config/Configuracao.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pellurix {

namespace {
// Every column of the client, in the order of the table, under the name the register gives it; the ones a user
// searches by keep their width before any row is read.
const struct {
    const char* campo;
    const char* titulo;
    int largura;
} kColunasGrade[] = { { "NOME", "Nome", 30 }, { "NOME_FANTASIA", "Nome fantasia", 20 }, { "CGC_CPF", "CNPJ / CPF", 15 },
    { "INSC_EST_RG", "Insc. Est.", 12 }, { "PESQUISA1", "Pesquisa1", 12 }, { "PESQUISA2", "Pesquisa2", 12 },
    { "FONE1", "Fone1", 11 }, { "FONE2", "Fone2", 11 }, { "FAX", "Fone3", 11 }, { "ENDERECO", "Endereço", 25 },
    { "CIDADE", "Cidade", 15 }, { "BAIRRO", "Bairro", 15 }, { "DATA_ULTIMA_COMPRA", "Última compra", 0 },
    { "VR_ULTIMA_COMPRA", "Vr última compra", 0 }, { "LIMITE_CHEQ_PRE", "Limite cheque pré", 0 },
    { "DATA_CADASTRO", "Cadastro", 8 }, { "QUEM_CADASTROU", "Cadastrou", 0 }, { "QUEM_BLOQUEOU_CAD", "Bloqueou", 0 },
    { "LIMITE_CREDITO", "Limite crédito", 0 }, { "DATA_ANIVER", "Aniversário", 0 }, { "BONUS_CLIENTE", "Bônus", 0 },
    { "CODIGO_CLIENTE", "Código", 0 }, { "QUEM_APROVOU_CAD", "Aprovou", 0 }, { "FILIAL", "Filial", 0 },
    { "PESSOA", "Pessoa", 0 }, { "CHEQ_SEM_FUNDOS", "Cheque sem fundos", 0 }, { "ESTADO", "UF", 0 },
    { "CEP", "CEP", 8 }, { "ETIQUETA_AUTOMATICA", "Etiqueta automática", 0 }, { "CODIGO_GRUPO", "Grupo", 0 },
    { "ULTIMO_CONTATO", "Último contato", 0 }, { "EMAIL1", "E-mail1", 20 }, { "EMAIL2", "E-mail2", 20 },
    { "RG", "RG", 12 }, { "ENTR_ENDERECO", "Endereço de entrega", 25 }, { "ENTR_CIDADE", "Cidade de entrega", 15 },
    { "ENTR_BAIRRO", "Bairro de entrega", 15 }, { "ENTR_UF", "UF de entrega", 0 }, { "ENTR_CEP", "CEP de entrega", 0 },
    { "DESATIVADO", "Bloqueado", 0 }, { "NUMERO", "Número", 0 }, { "COMPLEMENTO", "Complemento", 15 },
    { "CODIGO_CIDADE", "Cód. município", 0 }, { "CODIGO_PAIS", "Cód. país", 0 },
    { "ENTR_COMPLEMENTO", "Complemento de entrega", 15 }, { "ENTR_NUMERO", "Número de entrega", 0 },
    { "OBS", "Obs", 25 }, { "NOME_CONTATO", "Contato", 20 } };

// The extra condition goes between the base select and the order text, since SQL takes no further
// condition after an order clause.
DefinicaoConsultaCadastro definicaoClientesConsClientes()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_Clientes");
    d.titulo = QStringLiteral("Consultar clientes (F_Cons_Clientes)  ");
    // The list stays empty until the user searches.
    d.sql = kSqlBaseClientes + QStringLiteral(" And CODIGO_CLIENTE is null ") + kOrdemInicialClientes;
    // Titles hold accented letters such as "Endereço" and are decoded as UTF-8; the field names
    // are plain ASCII.
    for (const auto& c : kColunasGrade) {
        ColunaConsulta coluna { QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo) };
        coluna.largura = c.largura;
        d.colunas << coluna;
    }
    d.prefixo = QStringLiteral("TabClientesCons");
    d.rotuloBusca = QStringLiteral("&Digite iniciais do nome, ex:  ANA%MARIA ou código a pesquisar");
    // There are six options, matching the 0 to 5 that showEvent accepts for the saved column; a
    // change in their number has to be made there too.
    d.opcoes = { { QStringLiteral("NOME"), QStringLiteral("0&1 - Nome") },
        { QStringLiteral("NOME_FANTASIA"), QStringLiteral("0&2 - Nome fantasia") },
        { QStringLiteral("CGC_CPF"), QStringLiteral("0&3 - CNPJ - CPF") },
        { QStringLiteral("PESQUISA1"), QStringLiteral("0&4 - Pesquisa1") },
        { QStringLiteral("FONE1"), QStringLiteral("0&5 - Fone1") },
        { QStringLiteral("FONE2"), QStringLiteral("0&6 - Fone2") } };
    d.legendaOk = QStringLiteral("&OK - ENTER");
    d.abreAoMostrar = true;
    return d;
}

// Deactivated clients and clients who owe are drawn in the alert colour.
class DelegadoClientes : public DelegadoCelulaGrid {
public:
    // The look-up is also the delegate's QObject parent, so Qt deletes the delegate with it; the
    // view itself does not take ownership.
    explicit DelegadoClientes(TF_Cons_Clientes& consulta)
        : DelegadoCelulaGrid(&consulta)
        , m_consulta(consulta)
    {
    }
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        ModeloConsulta& m = m_consulta.modelo();
        const int linha = indice.row();
        // A blocked client is settled by the first test, so no debt is looked up for it here. For
        // the others atraso answers from its cache, which matters because painting runs cell by
        // cell.
        const bool alerta = m.texto(linha, QStringLiteral("DESATIVADO")) == QLatin1String("S")
            || m_consulta.atraso(m.texto(linha, QStringLiteral("CODIGO_CLIENTE"))) > Decimal(0);
        // The option arrives const, so the colour is set on a copy. Only the normal text colour
        // changes; the rest of the drawing stays with the base delegate.
        QStyleOptionViewItem cor(opcao);
        if (alerta)
            cor.palette.setColor(QPalette::Text, Qt::red);
        DelegadoCelulaGrid::paint(pintor, cor, indice);
    }

private:
    TF_Cons_Clientes& m_consulta;
};
} // namespace

// m_ordem starts with the same order the initial statement uses, so a first Filtrar without any
// click on the options keeps it.
TF_Cons_Clientes::TF_Cons_Clientes(QWidget* pai)
    : TF_ConsultaCadastro(definicaoClientesConsClientes(), pai)
    , m_ordem(kOrdemInicialClientes)
{
    auto* linha = new QHBoxLayout;
    C_Parcial = new QCheckBox(QStringLiteral("F6 - Consulta parcial"), this);
    C_Parcial->setObjectName(QStringLiteral("C_Parcial"));
    C_Parcial->setChecked(true);
    C_Desativado = new QCheckBox(QStringLiteral("Mostrar cliente(s) bloqueado(s)"), this);
    C_Desativado->setObjectName(QStringLiteral("C_Desativado"));
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar - F7"), this);
    filtrar->setObjectName(QStringLiteral("BtnFiltrar"));
    // The button and both boxes refuse focus, so the search field keeps it while the user works
    // with the mouse.
    filtrar->setFocusPolicy(Qt::NoFocus);
    for (QAbstractButton* b : { static_cast<QAbstractButton*>(C_Parcial), static_cast<QAbstractButton*>(C_Desativado) })
        b->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(C_Parcial);
    linha->addWidget(C_Desativado);
    linha->addStretch();
    linha->addWidget(filtrar);
    corpo()->addLayout(linha);
    lbStatusDividaCli = new QLabel(this);
    lbStatusDividaCli->setObjectName(QStringLiteral("lbStatusDividaCli"));
    lbClienteBloqueado = new QLabel(this);
    lbClienteBloqueado->setObjectName(QStringLiteral("lbClienteBloqueado"));
    corpo()->addWidget(lbStatusDividaCli);
    corpo()->addWidget(lbClienteBloqueado);
    DBGridConsultar->setItemDelegate(new DelegadoClientes(*this));
    resize(900, 520);

    // The overdue amounts of each packet of rows are read at once, not one query per drawn row.
    const auto lerAtrasos = [this](int de, int ate) {
        QStringList codigos;
        // Codes already in the cache and rows without a code are skipped. After a reset to an
        // empty list the range is 0 to -1: the loop does not run, and no query is made.
        for (int linha = de; linha <= ate; ++linha) {
            const QString codigo = modelo().texto(linha, QStringLiteral("CODIGO_CLIENTE"));
            if (!codigo.isEmpty() && !m_atrasos.contains(codigo))
                codigos << codigo;
        }
        if (!codigos.isEmpty())
            m_atrasos.insert(Atrasos_Clientes(codigos));
    };
    connect(&modelo(), &QAbstractItemModel::rowsInserted, this,
        [lerAtrasos](const QModelIndex&, int de, int ate) { lerAtrasos(de, ate); });
    connect(&modelo(), &QAbstractItemModel::modelReset, this,
        [this, lerAtrasos] { lerAtrasos(0, modelo().rowCount() - 1); });
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_Clientes::BtnFiltrarClick);
    connect(C_Desativado, &QCheckBox::clicked, this, &TF_Cons_Clientes::BtnFiltrarClick);
    // Changing the partial search only gives the focus back; the new setting counts at the next
    // filter. The blocked clients box, by contrast, filters at once.
    connect(C_Parcial, &QCheckBox::clicked, this, [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); });
    // The new order is worked out from the option clicked and the order before it, and
    // BtnFiltrarClick is what uses it. The rows found under the former option are closed, and the
    // labels are then refreshed.
    connect(Opcoes, &QButtonGroup::idClicked, this, [this](int id) {
        m_ordem = Ordem_Coluna_Clientes(id, m_ordem);
        modelo().fechar();
        aoMoverLinha();
    });
}

TF_Cons_Clientes::~TF_Cons_Clientes()
{
    // The search column used last opens the next look-up of the branch.
    try {
        // An exception leaving a destructor would end the program, hence the try. The options can
        // still be read here, because the base class is destroyed only after this body.
        ConfigGrava(QStringLiteral("Clientes-Field_default"), QString::number(coluna()), QStringLiteral("N"));
    } catch (const std::exception&) {
        // Only a preference: a failure to keep it loses nothing else.
    }
}

// Qt gives -1 when no option is checked; that counts as column 0, the name.
int TF_Cons_Clientes::coluna() const
{
    return Opcoes->checkedId() < 0 ? 0 : Opcoes->checkedId();
}

void TF_Cons_Clientes::showEvent(QShowEvent* evento)
{
    // Only the first show restores the saved column, so hiding and showing the window again keeps
    // what the user picked meanwhile.
    if (!m_mostrada) {
        m_mostrada = true;
        // A missing or non-numeric value becomes 0 through toInt, and one out of range, such as 9,
        // also falls back to 0. setChecked does not emit idClicked, so restoring the option leaves
        // m_ordem and the model alone.
        const int salva = Le_Config(QStringLiteral("NUM"), QStringLiteral("Clientes-Field_default")).toInt();
        if (QAbstractButton* opcao = Opcoes->button(salva >= 0 && salva <= 5 ? salva : 0))
            opcao->setChecked(true);
    }
    TF_ConsultaCadastro::showEvent(evento);
}

// The argument is ignored: Busca_Incremental_Clientes decides from the text and the column what
// step to run. The two check boxes and m_ordem play no part here, only in BtnFiltrarClick.
void TF_Cons_Clientes::buscar(bool)
{
    executarPasso(Busca_Incremental_Clientes(Edit_Consultar_Grid->text(), coluna()));
    aoMoverLinha();
}

// Reached from the button, the blocked clients box, F7, Ctrl+Space and Enter on an empty list. The
// labels are refreshed before the message, so they are already up to date while it is open.
void TF_Cons_Clientes::BtnFiltrarClick()
{
    executarPasso(Filtro_Clientes(
        Edit_Consultar_Grid->text(), coluna(), C_Parcial->isChecked(), C_Desativado->isChecked(), m_ordem));
    aoMoverLinha();
    if (modelo().rowCount() == 0)
        ExibeMsg(
            QStringLiteral("Nada encontrado com este parametro !"), QStringLiteral("CONSULTAR CLIENTE"), MsgInformacao);
}

// Answers from the cache and queries only a code that no batch has brought. Entries are not
// dropped while the look-up lives, so a payment made meanwhile does not show until it is opened
// anew. An empty code gives zero without a query.
Decimal TF_Cons_Clientes::atraso(const QString& codigo)
{
    if (codigo.isEmpty())
        return Decimal(0);
    auto it = m_atrasos.constFind(codigo);
    if (it == m_atrasos.constEnd())
        it = m_atrasos.insert(codigo, TotDuplic_EmAtraso(codigo));
    return *it;
}

void TF_Cons_Clientes::aoMoverLinha()
{
    const int linha = linhaAtual();
    const QString codigo = linha < 0 ? QString() : modelo().texto(linha, QStringLiteral("CODIGO_CLIENTE"));
    // With no current row, or a row without a code, both labels are emptied so that nothing of the
    // previous client remains.
    if (codigo.isEmpty()) {
        lbStatusDividaCli->clear();
        lbClienteBloqueado->clear();
        return;
    }
    const Decimal devido = atraso(codigo);
    lbStatusDividaCli->setText(Texto_Divida_Cliente(codigo, devido));
    // An empty style sheet takes away the red left by the client shown before.
    lbStatusDividaCli->setStyleSheet(devido > Decimal(0) ? QStringLiteral("color: red;") : QString());
    const bool desativado = modelo().texto(linha, QStringLiteral("DESATIVADO")) == QLatin1String("S");
    lbClienteBloqueado->setText(Texto_Cliente_Bloqueado(codigo, desativado));
    lbClienteBloqueado->setStyleSheet(desativado ? QStringLiteral("color: red;") : QString());
}

bool TF_Cons_Clientes::teclasProprias(QKeyEvent* evento)
{
    // Masking leaves out flags such as the keypad one, so Ctrl+Space is compared on Shift, Ctrl
    // and Alt alone. F7 and F6 are taken with any modifier.
    const Qt::KeyboardModifiers mods
        = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((evento->key() == Qt::Key_Space && mods == Qt::ControlModifier) || evento->key() == Qt::Key_F7) {
        BtnFiltrarClick();
        return true;
    }
    if (evento->key() == Qt::Key_F6) {
        // toggle does not emit clicked, so the handler that moves the focus does not run for the
        // key.
        C_Parcial->toggle();
        return true;
    }
    return TF_ConsultaCadastro::teclasProprias(evento);
}

// Returning true consumes the Enter, so the base class does not also treat it as a choice. With
// rows in the list the key goes on to the base class.
bool TF_Cons_Clientes::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == Edit_Consultar_Grid && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Enter on an empty list filters instead of choosing.
        if (enter && modelo().rowCount() == 0) {
            BtnFiltrarClick();
            return true;
        }
    }
    return TF_ConsultaCadastro::eventFilter(alvo, evento);
}

} // namespace pellurix
