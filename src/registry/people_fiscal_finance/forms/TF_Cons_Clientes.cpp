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
const char* const kColunasGrade[] = { "NOME", "NOME_FANTASIA", "CGC_CPF", "INSC_EST_RG", "PESQUISA1", "PESQUISA2",
    "FONE1", "FONE2", "FAX", "ENDERECO", "CIDADE", "BAIRRO", "DATA_ULTIMA_COMPRA", "VR_ULTIMA_COMPRA",
    "LIMITE_CHEQ_PRE", "DATA_CADASTRO", "QUEM_CADASTROU", "QUEM_BLOQUEOU_CAD", "LIMITE_CREDITO", "DATA_ANIVER",
    "BONUS_CLIENTE", "CODIGO_CLIENTE", "QUEM_APROVOU_CAD", "FILIAL", "PESSOA", "CHEQ_SEM_FUNDOS", "ESTADO", "CEP",
    "ETIQUETA_AUTOMATICA", "CODIGO_GRUPO", "ULTIMO_CONTATO", "EMAIL1", "EMAIL2", "RG", "ENTR_ENDERECO", "ENTR_CIDADE",
    "ENTR_BAIRRO", "ENTR_UF", "ENTR_CEP", "DESATIVADO", "NUMERO", "COMPLEMENTO", "CODIGO_CIDADE", "CODIGO_PAIS",
    "ENTR_COMPLEMENTO", "ENTR_NUMERO", "OBS", "NOME_CONTATO" };

DefinicaoConsultaCadastro definicaoClientesConsClientes()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_Clientes");
    d.titulo = QStringLiteral("Consultar clientes (F_Cons_Clientes)  ");
    // The list stays empty until the user searches.
    d.sql = kSqlBaseClientes + QStringLiteral(" And CODIGO_CLIENTE is null ") + kOrdemInicialClientes;
    for (const char* coluna : kColunasGrade)
        d.colunas << ColunaConsulta { QString::fromLatin1(coluna), QString::fromLatin1(coluna) };
    d.prefixo = QStringLiteral("TabClientesCons");
    d.rotuloBusca = QStringLiteral("&Digite iniciais do nome, ex:  ANA%MARIA ou código a pesquisar");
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
    explicit DelegadoClientes(TF_Cons_Clientes& consulta)
        : DelegadoCelulaGrid(&consulta)
        , m_consulta(consulta)
    {
    }
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        ModeloConsulta& m = m_consulta.modelo();
        const int linha = indice.row();
        const bool alerta = m.texto(linha, QStringLiteral("DESATIVADO")) == QLatin1String("S")
            || m_consulta.atraso(m.texto(linha, QStringLiteral("CODIGO_CLIENTE"))) > Decimal(0);
        QStyleOptionViewItem cor(opcao);
        if (alerta)
            cor.palette.setColor(QPalette::Text, Qt::red);
        DelegadoCelulaGrid::paint(pintor, cor, indice);
    }

private:
    TF_Cons_Clientes& m_consulta;
};
} // namespace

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
    // The list opens empty: the names get their room before any row is read.
    DBGridConsultar->setColumnWidth(0, 280);
    DBGridConsultar->setColumnWidth(1, 200);
    resize(900, 520);

    // The overdue amounts of each packet of rows are read at once, not one query per drawn row.
    const auto lerAtrasos = [this](int de, int ate) {
        QStringList codigos;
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
    connect(C_Parcial, &QCheckBox::clicked, this, [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); });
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
        ConfigGrava(QStringLiteral("Clientes-Field_default"), QString::number(coluna()), QStringLiteral("N"));
    } catch (const std::exception&) {
        // Only a preference: a failure to keep it loses nothing else.
    }
}

int TF_Cons_Clientes::coluna() const
{
    return Opcoes->checkedId() < 0 ? 0 : Opcoes->checkedId();
}

void TF_Cons_Clientes::showEvent(QShowEvent* evento)
{
    if (!m_mostrada) {
        m_mostrada = true;
        const int salva = Le_Config(QStringLiteral("NUM"), QStringLiteral("Clientes-Field_default")).toInt();
        if (QAbstractButton* opcao = Opcoes->button(salva >= 0 && salva <= 5 ? salva : 0))
            opcao->setChecked(true);
    }
    TF_ConsultaCadastro::showEvent(evento);
}

void TF_Cons_Clientes::buscar(bool)
{
    executarPasso(Busca_Incremental_Clientes(Edit_Consultar_Grid->text(), coluna()));
    aoMoverLinha();
}

void TF_Cons_Clientes::BtnFiltrarClick()
{
    executarPasso(Filtro_Clientes(
        Edit_Consultar_Grid->text(), coluna(), C_Parcial->isChecked(), C_Desativado->isChecked(), m_ordem));
    aoMoverLinha();
    if (modelo().rowCount() == 0)
        ExibeMsg(
            QStringLiteral("Nada encontrado com este parametro !"), QStringLiteral("CONSULTAR CLIENTE"), MsgInformacao);
}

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
    if (codigo.isEmpty()) {
        lbStatusDividaCli->clear();
        lbClienteBloqueado->clear();
        return;
    }
    const Decimal devido = atraso(codigo);
    lbStatusDividaCli->setText(Texto_Divida_Cliente(codigo, devido));
    lbStatusDividaCli->setStyleSheet(devido > Decimal(0) ? QStringLiteral("color: red;") : QString());
    const bool desativado = modelo().texto(linha, QStringLiteral("DESATIVADO")) == QLatin1String("S");
    lbClienteBloqueado->setText(Texto_Cliente_Bloqueado(codigo, desativado));
    lbClienteBloqueado->setStyleSheet(desativado ? QStringLiteral("color: red;") : QString());
}

bool TF_Cons_Clientes::teclasProprias(QKeyEvent* evento)
{
    const Qt::KeyboardModifiers mods
        = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((evento->key() == Qt::Key_Space && mods == Qt::ControlModifier) || evento->key() == Qt::Key_F7) {
        BtnFiltrarClick();
        return true;
    }
    if (evento->key() == Qt::Key_F6) {
        C_Parcial->toggle();
        return true;
    }
    return TF_ConsultaCadastro::teclasProprias(evento);
}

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
