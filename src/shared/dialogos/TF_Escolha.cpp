/*
 * Shows a list of texts as radio buttons and returns the position of the one chosen. The
 * constructor gives each button its list index as id, which lets escolher, itemEscolhido and
 * pedido() share one numbering through m_botoes. The two functions at the end run the dialog with
 * fixed options and translate that index for their callers.
 */
#include "shared/dialogos/TF_Escolha.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellurix {

TF_Escolha::TF_Escolha(
    const QString& nome, const QString& titulo, const QString& grupo, const QStringList& itens, QWidget* pai)
    : FormularioBase(nome, QStringLiteral("CADASTRO"), pai)
    , m_itens(itens)
{
    setWindowTitle(titulo);
    Grupo = new QGroupBox(grupo, this);
    Grupo->setObjectName(QStringLiteral("Grupo"));
    m_botoes = new QButtonGroup(this);
    auto* coluna = new QVBoxLayout(Grupo);
    for (int i = 0; i < itens.size(); ++i) {
        auto* radio = new QRadioButton(itens[i], Grupo);
        m_botoes->addButton(radio, i);
        coluna->addWidget(radio);
    }
    BtnOK = new QPushButton(QStringLiteral("Confirmar F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grupo);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    // Needs the buttons and their group in place, so it comes last. With an empty list it finds no
    // button and nothing is chosen.
    escolher(0);
}

// Returns -1 when no button is checked, as QButtonGroup does.
int TF_Escolha::itemEscolhido() const
{
    return m_botoes->checkedId();
}

void TF_Escolha::escolher(int item)
{
    // An index without a button is ignored and the earlier choice stays: after the constructor,
    // escolher(5) on a two-item list leaves item 0 checked.
    if (QAbstractButton* b = m_botoes->button(item)) {
        b->setChecked(true);
        b->setFocus(Qt::OtherFocusReason);
    }
}

PedidoEntrada TF_Escolha::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = Grupo->title();
    p.opcoes = m_itens;
    p.indice = itemEscolhido();
    return p;
}

bool TF_Escolha::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(
        evento, [this] { accept(); }, [] { return true; });
}

// The return value is true on cancel as well, so callers recognise a cancel by the empty
// resultado.
bool Escolhe_Tipo_Documento(int inicial, QString& resultado)
{
    resultado.clear();
    TF_Escolha dialogo(QStringLiteral("F_DialogTipoDoc"), QStringLiteral("Tipo de Documento"),
        QStringLiteral("Documento a Consultar "), { QStringLiteral("&Pedido"), QStringLiteral("&Ordem de Serviço") });
    // Replaces the choice of item 0 made by the constructor, provided inicial is 0 or 1.
    dialogo.escolher(inicial);
    if (Executa_Dialogo(dialogo) == QDialog::Accepted) {
        // These indexes follow the order of the options passed above; reordering the list means
        // changing them too.
        if (dialogo.itemEscolhido() == 0)
            resultado = QStringLiteral("PED");
        else if (dialogo.itemEscolhido() == 1)
            resultado = QStringLiteral("OS");
    }
    return true;
}

int Pergunta_Saida_Sistema()
{
    TF_Escolha dialogo(QStringLiteral("F_SairSistema"), QStringLiteral("Sair do sistema"),
        QStringLiteral(" O que deseja fazer ? "),
        { QStringLiteral("&Sair do Pellurix e retornar ao Windows"), QStringLiteral("Efetuar &Logon no Pellurix") });
    if (Executa_Dialogo(dialogo) != QDialog::Accepted)
        return -1;
    return dialogo.itemEscolhido();
}

} // namespace pellurix
