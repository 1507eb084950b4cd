/*
 * Gathers a price readjustment from the user and passes it to Reajusta_Precos. The id of the
 * chosen radio button, 0 to 5, steers the form: it decides whether a code is asked for, which
 * search opens, which table supplies the name and which scope goes into the request. Ids 1 to 4
 * work with a code, while 0 (general) and 5 (currency) do without one. BtnOKClick reads the boxes
 * as they stand at that moment and closes the form only when the readjustment reports success.
 */
#include "registry/products/forms/TF_ProReaj.h"

#include "registry/products/ReajustePrecos.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pellurix {

namespace {

// The table each scope's code names (scopes 1 to 4).
const char* tabelaDoEscopo(int escopo)
{
    // The empty first entry lets the scope number serve as index: 2 gives "GR_PROD". Scopes 0 and
    // 5 have no table and give an empty text.
    static const char* tabelas[] = { "", "FORNECE", "GR_PROD", "SUBG_PR", "PRODUTOS" };
    return escopo >= 1 && escopo <= 4 ? tabelas[escopo] : "";
}

} // namespace

TF_ProReaj::TF_ProReaj(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ProReaj"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Reajuste Preço (%)"));
    auto* grupoEscopo = new QGroupBox(QStringLiteral("Reajuste Por :"), this);
    auto* grade = new QGridLayout(grupoEscopo);
    ReajustePor = new QButtonGroup(this);
    const QStringList itens { QStringLiteral("0&1 - Geral"), QStringLiteral("0&2 - Fornecedor"),
        QStringLiteral("0&3 - Grupo"), QStringLiteral("0&4 - Sub Grupo"), QStringLiteral("0&5 - Produto"),
        QStringLiteral("0&6 - Moeda") };
    // The button id is the loop index, one less than the digit in the caption: "03 - Grupo" has id
    // 2. The grid fills downwards in columns of three, so index 4 lands in row 1, column 1.
    for (int i = 0; i < itens.size(); ++i) {
        auto* rb = new QRadioButton(itens[i], grupoEscopo);
        ReajustePor->addButton(rb, i);
        grade->addWidget(rb, i % 3, i / 3);
    }
    ReajustePor->button(0)->setChecked(true);
    connect(ReajustePor, &QButtonGroup::idClicked, this, &TF_ProReaj::ReajustePorClick);
    CheckVenda = new QCheckBox(QStringLiteral("F4 - Reajustar - Preço de Venda ?"), this);
    CheckCusto = new QCheckBox(QStringLiteral("F3 - Reajustar - Preço de Custo ?"), this);
    GB_Codigo = new QGroupBox(this);
    C_Codigo = new QLineEdit(GB_Codigo);
    C_Codigo->setObjectName(QStringLiteral("C_Codigo"));
    // editingFinished comes with Enter as well as with loss of focus, so both run the code check.
    connect(C_Codigo, &QLineEdit::editingFinished, this, &TF_ProReaj::C_CodigoExit);
    C_Nome = new QLineEdit(GB_Codigo);
    // The name is not typed; it is filled in from the table of the chosen scope.
    C_Nome->setEnabled(false);
    BtnCodigo = new QPushButton(QStringLiteral("F8"), this);
    connect(BtnCodigo, &QPushButton::clicked, this, &TF_ProReaj::BtnCodigoClick);
    auto* codigo = new QFormLayout(GB_Codigo);
    codigo->addRow(QStringLiteral("Código"), C_Codigo);
    codigo->addRow(QStringLiteral("Nome"), C_Nome);
    RealEdit_Percentual = new QLineEdit(QStringLiteral("0,000"), this);
    RealEdit_Percentual->setObjectName(QStringLiteral("RealEdit_Percentual"));
    L_Status = new QLabel(QStringLiteral("Posicionado para reajustar valores ..."), this);
    L_Itens = new QLabel(QStringLiteral("000000"), this);
    BtnOK = new QPushButton(QStringLiteral("OK F12"), this);
    connect(BtnOK, &QPushButton::clicked, this, &TF_ProReaj::BtnOKClick);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(GB_Codigo);
    linhaCodigo->addWidget(BtnCodigo);
    auto* percentual = new QHBoxLayout;
    percentual->addWidget(new QLabel(QStringLiteral("&Perc. Reajuste"), this));
    percentual->addWidget(RealEdit_Percentual);
    percentual->addWidget(new QLabel(QStringLiteral("%"), this));
    auto* itensGrupo = new QGroupBox(QStringLiteral("Ítens Reajustados"), this);
    (new QHBoxLayout(itensGrupo))->addWidget(L_Itens);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupoEscopo);
    layout->addWidget(CheckVenda);
    layout->addWidget(CheckCusto);
    layout->addLayout(linhaCodigo);
    layout->addLayout(percentual);
    layout->addWidget(L_Status);
    layout->addWidget(itensGrupo);
    layout->addLayout(botoes);
    // setChecked above does not emit idClicked, so the first state of the code group and of the
    // percentage has to be set by hand.
    ReajustePorClick();
}

int TF_ProReaj::escopo() const
{
    // Stays within 0 to 5, since the group is exclusive and its first button is checked on
    // construction.
    return ReajustePor->checkedId();
}

void TF_ProReaj::ReajustePorClick()
{
    const int e = escopo();
    const bool comCodigo = e >= 1 && e <= 4;
    // Disabling the group disables the code and name boxes inside it; the search button lies
    // outside and needs its own call.
    GB_Codigo->setEnabled(comCodigo);
    BtnCodigo->setEnabled(comCodigo);
    // For scope 5 the box holds a currency rate instead of a percentage and starts from
    // Taxa_Moeda_Externa. Each click on a choice overwrites what was typed here.
    RealEdit_Percentual->setText(
        e == 5 ? formatarComMascara(Taxa_Moeda_Externa(), QStringLiteral("0.000")) : QStringLiteral("0,000"));
}

// Opens the search that fits the scope and takes over the chosen code. Each branch leaves codigo
// empty when nothing was picked, and that one test after the switch keeps the boxes as they were.
void TF_ProReaj::BtnCodigoClick()
{
    QString codigo;
    switch (escopo()) {
    case 1: {
        // A negative answer means no choice; 0 is accepted and becomes the code "0".
        const int fornecedor = Consulta_Fornecedor();
        if (fornecedor >= 0)
            codigo = QString::number(fornecedor);
        break;
    }
    case 2: {
        // The field name requested here must be the same as the key read from the answer below.
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta {
            QStringLiteral("TF_Cons_GruposDeProdutos"), {}, { QStringLiteral("TabGr_ProdConsCODIGO") } });
        if (r.resultado == ResultadoOK)
            codigo = r.campos.value(QStringLiteral("TabGr_ProdConsCODIGO")).toString();
        break;
    }
    case 3: {
        // These two boxes are not shown. They only receive the code and the name that the search
        // writes into QLineEdit pointers.
        QLineEdit nome;
        QLineEdit escolhido;
        if (Consulta_SubGrupo_Produtos(&escolhido, &nome) > 0)
            codigo = escolhido.text();
        break;
    }
    case 4:
        Consulta_Produto(codigo);
        break;
    default:
        // Needed for the F8 key, which calls this method even when the button is disabled for
        // scopes 0 and 5.
        return;
    }
    if (codigo.isEmpty())
        return;
    C_Codigo->setText(codigo);
    // The name is read back by code, so a searched and a typed code get it in the same way: scope
    // 3 reads NOME from SUBG_PR.
    C_Nome->setText(MostraCampo_Txt(
        QString::fromLatin1(tabelaDoEscopo(escopo())), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME")));
}

// Checks a typed code by looking up its name. An empty code, or one without a name in the scope's
// table, opens the search instead.
void TF_ProReaj::C_CodigoExit()
{
    const int e = escopo();
    if (e < 1 || e > 4)
        return;
    const QString codigo = C_Codigo->text().trimmed();
    const QString nome = codigo.isEmpty() ? QString()
                                          : MostraCampo_Txt(QString::fromLatin1(tabelaDoEscopo(e)),
                                              QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    if (nome.isEmpty()) {
        BtnCodigoClick();
        return;
    }
    C_Nome->setText(nome);
}

void TF_ProReaj::BtnOKClick()
{
    PedidoReajuste p;
    // The radio id is cast straight to the enum, so the order of the captions in the constructor
    // and the values of EscopoReajuste must change together.
    p.escopo = static_cast<EscopoReajuste>(escopo());
    p.codigo = C_Codigo->text();
    p.venda = CheckVenda->isChecked();
    p.custo = CheckCusto->isChecked();
    // Goes on as the typed text, unparsed; for scope 5 it is the new rate.
    p.percentual = RealEdit_Percentual->text();
    L_Status->setText(QStringLiteral("Corrigindo valores"));
    // On false the form stays open with its entries kept and the status back at its starting text,
    // ready for another try.
    if (!Reajusta_Precos(p)) {
        L_Status->setText(QStringLiteral("Posicionado para reajustar valores ..."));
        return;
    }
    L_Status->setText(QStringLiteral("Finalizado com sucesso."));
    accept();
}

// F3 and F4 flip the two price check boxes, as their captions announce; F8 and F12 do the same as
// their buttons.
bool TF_ProReaj::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F12:
        BtnOKClick();
        return true;
    case Qt::Key_F3:
        CheckCusto->toggle();
        return true;
    case Qt::Key_F4:
        CheckVenda->toggle();
        return true;
    case Qt::Key_F8:
        BtnCodigoClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
