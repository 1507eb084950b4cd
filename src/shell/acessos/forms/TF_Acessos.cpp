/*
 * Shows the rights of one user as ticked lists and hands the ticks to Confirma_Acessos for saving.
 * The constructor builds one widget for each list of m_modelo, and the first showEvent loads the
 * user's ticks. From then on the current ticks live in the widgets: listas() lays them over a copy
 * of m_modelo, and mostrar() writes a set of lists back to the screen. The toggle and the import
 * work as such a round trip, pairing lists and rows by position.
 */
#include "shell/acessos/forms/TF_Acessos.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/forms/janelas/Glifos.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kHabilitar = QStringLiteral("    Habilitar     Tudo - F8");
const QString kDesabilitar = QStringLiteral("    Desabilitar     Tudo - F8");
} // namespace

TF_Acessos::TF_Acessos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Acessos"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Liberar acesso (F_Acessos)"));
    // Read once, so the opener must set sUsuarioAcessos before it constructs the form. An empty or
    // non-numeric text gives 0.
    m_usuario = alvoAcessos().sUsuarioAcessos.trimmed().toInt();

    P_NomeUsuario = new QLabel(this);
    P_NomeUsuario->setObjectName(QStringLiteral("P_NomeUsuario"));
    QFont fonte = P_NomeUsuario->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 2);
    P_NomeUsuario->setFont(fonte);
    RgStatus = new QComboBox(this);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    // The order must match Indice_Status_Usuario and Letra_Status_Usuario, which work with the
    // positions 0, 1 and 2.
    RgStatus->addItems({ QStringLiteral("Normal"), QStringLiteral("Principal"), QStringLiteral("Desativado") });
    RgStatus->setCurrentIndex(Indice_Status_Usuario(Status_Usuario(m_usuario)));

    PaginaControle1 = new QTabWidget(this);
    PaginaControle1->setObjectName(QStringLiteral("PaginaControle1"));
    // The qualifier is needed because the member function of the same name hides the free one
    // inside this class; the same goes for Carrega_Acessos and Marca_Tudo below.
    m_modelo = pellurix::Gera_Acessos();
    QString abaAtual;
    QGridLayout* grade = nullptr;
    int posicao = 0;
    for (const ListaAcessos& l : m_modelo) {
        // abaAtual starts empty, so the first list opens a page and grade is set before it is
        // used.
        if (l.aba != abaAtual) {
            abaAtual = l.aba;
            auto* rolagem = new QScrollArea(PaginaControle1);
            rolagem->setWidgetResizable(true);
            auto* pagina = new QWidget(rolagem);
            grade = new QGridLayout(pagina);
            rolagem->setWidget(pagina);
            PaginaControle1->addTab(rolagem, l.aba);
            posicao = 0;
        }
        auto* grupo = new QGroupBox(l.grupo);
        auto* caixa = new QVBoxLayout(grupo);
        auto* lista = new QListWidget(grupo);
        lista->setObjectName(l.nome);
        lista->setFont(QFont(QStringLiteral("Courier New"), 9));
        lista->setMinimumHeight(110);
        caixa->addWidget(lista);
        // Two lists to a row: the fifth list of a page has position 4 and goes to row 2, column 0.
        grade->addWidget(grupo, posicao / 2, posicao % 2);
        ++posicao;
        // Appended in the order of m_modelo, so that m_widgets[i] shows list i. mostrar() and
        // listas() rely on this.
        m_widgets << lista;
    }
    Desenha_Abas_Skin(PaginaControle1);

    BtnOK = new QPushButton(QStringLiteral("Confirmar F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnImportar = new QPushButton(QStringLiteral("Importar F7"), this);
    BtnImportar->setToolTip(QStringLiteral("Importar Acessos de outro usuário - F7"));
    BtnHabilitar = new QPushButton(QStringLiteral("Habilit. Todos"), this);
    BtnHabilitar->setToolTip(QStringLiteral("Habilitar Todos Acessos"));
    Glifo_Opcional(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Opcional(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them, such
    // as the confirmation.
    for (QPushButton* b : { BtnOK, BtnCancelar, BtnImportar, BtnHabilitar })
        b->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TF_Acessos::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnImportar, &QPushButton::clicked, this, &TF_Acessos::BtnImportarClick);
    connect(BtnHabilitar, &QPushButton::clicked, this, [this] { Marca_Tudo(); });

    auto* topo = new QHBoxLayout;
    topo->addWidget(P_NomeUsuario, 1);
    topo->addWidget(new QLabel(QStringLiteral("Status usuário"), this));
    topo->addWidget(RgStatus);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnHabilitar);
    botoes->addWidget(BtnImportar);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(PaginaControle1, 1);
    layout->addLayout(botoes);
    resize(1000, 680);
}

void TF_Acessos::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    PaginaControle1->setCurrentIndex(0);
    // Pads the code to three digits: 7 shows as "007", while 1234 stays whole.
    P_NomeUsuario->setText(QString::number(m_usuario).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
        + MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(m_usuario), QStringLiteral("NOME")));
    // Loads on the first show alone, so ticks changed by the user survive when the form is hidden
    // and shown again.
    if (!m_gerado)
        Gera_Acessos();
}

void TF_Acessos::Gera_Acessos()
{
    m_gerado = true;
    pellurix::Carrega_Acessos(m_modelo, m_usuario);
    mostrar(m_modelo);
}

// Starts from a copy and leaves m_modelo and m_usuario alone, so the ticks of another user can be
// shown while a save still goes to the edited one.
bool TF_Acessos::Carrega_Acessos(int usuario)
{
    QList<ListaAcessos> atuais = listas();
    pellurix::Carrega_Acessos(atuais, usuario);
    mostrar(atuais);
    return true;
}

// Rebuilds the rows of each widget in item order. Sorting or filtering a widget would break the
// match by row number that listas() uses to read the ticks back.
void TF_Acessos::mostrar(const QList<ListaAcessos>& listas)
{
    for (int i = 0; i < listas.size() && i < m_widgets.size(); ++i) {
        QListWidget* w = m_widgets[i];
        w->clear();
        for (const ItemAcesso& item : listas[i].itens) {
            // The constructor with a parent appends the row and gives its ownership to the widget,
            // so clear() deletes it at the next rebuild.
            auto* linha = new QListWidgetItem(item.texto, w);
            linha->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            linha->setCheckState(item.marcado ? Qt::Checked : Qt::Unchecked);
        }
    }
}

QList<ListaAcessos> TF_Acessos::listas() const
{
    QList<ListaAcessos> resultado = m_modelo;
    for (int i = 0; i < resultado.size() && i < m_widgets.size(); ++i) {
        QList<ItemAcesso>& itens = resultado[i].itens;
        // Before the first show the widgets are empty, the loop does nothing and the items keep
        // the flags of m_modelo.
        for (int j = 0; j < itens.size() && j < m_widgets[i]->count(); ++j)
            itens[j].marcado = m_widgets[i]->item(j)->checkState() == Qt::Checked;
    }
    return resultado;
}

QListWidget* TF_Acessos::lista(const QString& nome) const
{
    for (QListWidget* w : m_widgets) {
        if (w->objectName() == nome)
            return w;
    }
    return nullptr;
}

bool TF_Acessos::Marca_Tudo()
{
    const bool marcar = !BtnHabilitar->text().toUpper().contains(QStringLiteral("DESABILITAR"));
    QList<ListaAcessos> atuais = listas();
    pellurix::Marca_Tudo(atuais, marcar);
    mostrar(atuais);
    BtnHabilitar->setText(marcar ? kDesabilitar : kHabilitar);
    return marcar;
}

void TF_Acessos::Habilita_Controles(bool habilitar)
{
    for (QListWidget* w : m_widgets)
        w->setEnabled(habilitar);
    RgStatus->setEnabled(habilitar);
    PaginaControle1->setEnabled(habilitar);
}

void TF_Acessos::BtnOKClick()
{
    // F12 calls this method directly, without the button, so the disabled state has to be checked
    // here.
    if (!BtnOK->isEnabled())
        return;
    Habilita_Controles(false);
    const bool gravou = Confirma_Acessos(m_usuario, Letra_Status_Usuario(RgStatus->currentIndex()), listas());
    Habilita_Controles(true);
    if (gravou)
        accept();
}

void TF_Acessos::BtnImportarClick()
{
    if (!BtnImportar->isEnabled())
        return;
    // A result of zero or below ends the import with ticks and caption unchanged.
    const int outro = Consulta_Funcionario(nullptr, nullptr);
    if (outro <= 0)
        return;
    // Setting this caption makes Marca_Tudo untick everything and leave the toggle offering to
    // enable. The other user's ticks are then loaded over the empty lists. The status combo isn't
    // touched, and the database stays as it was until the confirmation.
    BtnHabilitar->setText(kDesabilitar);
    Marca_Tudo();
    Carrega_Acessos(outro);
    ExibeMsg(QStringLiteral("Acessos importados com sucesso !"), QStringLiteral("IMPORTAR ACESSOS"), MsgInformacao);
}

// The four keys give true even when a disabled button kept the action from running; other keys
// give false.
bool TF_Acessos::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        BtnOKClick();
        return true;
    case Qt::Key_Escape:
        if (BtnCancelar->isEnabled())
            reject();
        return true;
    case Qt::Key_F7:
        BtnImportarClick();
        return true;
    case Qt::Key_F8:
        Marca_Tudo();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
