/*
 * Collects three code ranges (product group, supplier, price group) and a freight percentage and
 * passes them to Muda_Frete. campoCodigo builds the code rows, with lambdas that keep each name in
 * step with its code and open the look-up. The texts are gathered only when BtnGravarClick runs,
 * and a false result from Muda_Frete sends the focus to the first range with an empty end.
 */
#include "registry/products/forms/TF_MudaFrete.h"

#include "registry/products/MudancaFrete.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace pellurix {

namespace {

// What differs between the kinds of code. prefixo is put before CODIGO to name the field wanted
// from the look-up, for example TabForneceConsCODIGO. Lambdas keep copies of a Par, so its
// pointers must be to text that stays alive, such as literals.
struct Par {
    const char* tabela;
    const char* consulta;
    const char* prefixo;
};

using AoEnter = std::function<void(QWidget*, std::function<void()>)>;

// A code edit with its read-only name and its look-up button: the name follows the code when it is left, Enter
// on an unknown code and the button open the look-up.

QLineEdit* campoCodigo(
    QWidget* pai, const AoEnter& aoEnter, QFormLayout* form, const QString& rotulo, const Par& par, bool final)
{
    const QString tabela = QString::fromLatin1(par.tabela);
    auto* codigo = new QLineEdit(pai);
    auto* nome = new QLineEdit(pai);
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    auto* botao = new QPushButton(QStringLiteral("..."), pai);
    // The lambda outlives this call, so it holds the widget pointers and the table name by copy.
    // An empty code clears the name without a table search.
    const auto mostrarNome = [codigo, nome, tabela] {
        const QString c = codigo->text().trimmed();
        nome->setText(
            c.isEmpty() ? QString() : MostraCampo_Txt(tabela, QStringLiteral("CODIGO"), c, QStringLiteral("NOME")));
    };
    const auto consultar = [codigo, mostrarNome, par] {
        const QString campo = QString::fromLatin1(par.prefixo) + QStringLiteral("CODIGO");
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(par.consulta), {}, { campo } });
        if (r.resultado == ResultadoOK)
            codigo->setText(r.campos.value(campo).toString());
        // setText does not emit editingFinished, so the name has to be refreshed by hand. After a
        // cancelled look-up this just shows the name of the code still in the edit.
        mostrarNome();
    };
    QObject::connect(codigo, &QLineEdit::editingFinished, pai, mostrarNome);
    aoEnter(codigo, [nome, mostrarNome, consultar] {
        // Enter comes before the code is left: the name is still the one of the code before.
        mostrarNome();
        // An empty name counts as an unknown code, so Enter on an empty code opens the look-up
        // too.
        if (nome->text().isEmpty())
            consultar();
    });
    QObject::connect(botao, &QPushButton::clicked, pai, consultar);
    // The final end of a range starts from MostraCampo_Max and the initial end from
    // MostraCampo_Min, so an untouched range runs from one to the other.
    codigo->setText(
        final ? MostraCampo_Max(tabela, QStringLiteral("CODIGO")) : MostraCampo_Min(tabela, QStringLiteral("CODIGO")));
    mostrarNome();
    auto* linha = new QHBoxLayout;
    linha->addWidget(codigo);
    linha->addWidget(botao);
    linha->addWidget(nome, 1);
    form->addRow(rotulo, linha);
    return codigo;
}

} // namespace

TF_MudaFrete::TF_MudaFrete(QWidget* pai)
    : FormularioBase(QStringLiteral("F_MudaFrete"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Mudar valor frete"));
    auto* form = new QFormLayout(this);
    // campoCodigo is a free function and reaches aoEnterNoCampo of this form through the lambda.
    // It calls it at once and does not keep it, so a local is enough.
    const AoEnter aoEnter
        = [this](QWidget* campo, std::function<void()> acao) { aoEnterNoCampo(campo, std::move(acao)); };
    const Par grupo { "GR_PROD", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons" };
    const Par fornecedor { "FORNECE", "TF_Cons_Fornece", "TabForneceCons" };
    const Par preco { "GR_PRECO", "TF_Cons_GruposDePreco", "TabGr_PcoCons" };
    C_Grupo = campoCodigo(this, aoEnter, form, QStringLiteral("Gr. de prod inicial"), grupo, false);
    C_GrupoFinal = campoCodigo(this, aoEnter, form, QStringLiteral("Gr. de prod final"), grupo, true);
    C_For = campoCodigo(this, aoEnter, form, QStringLiteral("Fornecedor inicial"), fornecedor, false);
    C_ForFinal = campoCodigo(this, aoEnter, form, QStringLiteral("Fornecedor final"), fornecedor, true);
    C_Preco = campoCodigo(this, aoEnter, form, QStringLiteral("Gr. de preço inicial"), preco, false);
    C_PrecoFinal = campoCodigo(this, aoEnter, form, QStringLiteral("Gr. de preço final"), preco, true);
    C_Frete = new QLineEdit(this);
    C_Frete->setMaxLength(15);
    form->addRow(QStringLiteral("Perc. Frete %"), C_Frete);
    BtnGravar = new QPushButton(QStringLiteral("&Confirmar"), this);
    connect(BtnGravar, &QPushButton::clicked, this, &TF_MudaFrete::BtnGravarClick);
    form->addRow(BtnGravar);
}

void TF_MudaFrete::BtnGravarClick()
{
    const FaixasFrete faixas { C_Grupo->text(), C_GrupoFinal->text(), C_For->text(), C_ForFinal->text(),
        C_Preco->text(), C_PrecoFinal->text(), C_Frete->text() };
    if (Muda_Frete(faixas))
        return;
    // The focus goes to the initial edit of the first incomplete pair, even if the empty one is
    // the final edit: with C_For at 1 and C_ForFinal blank, C_For gets it. When the ranges are all
    // filled in, the focus is left alone.
    if (C_Grupo->text().trimmed().isEmpty() || C_GrupoFinal->text().trimmed().isEmpty())
        C_Grupo->setFocus();
    else if (C_For->text().trimmed().isEmpty() || C_ForFinal->text().trimmed().isEmpty())
        C_For->setFocus();
    else if (C_Preco->text().trimmed().isEmpty() || C_PrecoFinal->text().trimmed().isEmpty())
        C_Preco->setFocus();
}

bool TF_MudaFrete::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

} // namespace pellurix
