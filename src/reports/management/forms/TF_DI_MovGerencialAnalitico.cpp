/*
 * Lists the cash movement of a period, for all accounts or for a single one. The choice of type
 * decides whether the account fields are enabled and whether an account goes into the query.
 * AtualizaTabCaixa checks the fields, loads the rows into linhasAtuais, prepares the two header
 * labels and writes the audit line, in that order; atualiza then returns the labels. A failure at
 * any of these steps stops the output.
 */
#include "reports/management/forms/TF_DI_MovGerencialAnalitico.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/management/MovimentoGerencial.h"
#include "reports/management/PeriodoGerencial.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellurix::relatorios {
namespace {

// Also the title of the box for a missing account, not just of the date errors.
const QString kTituloDataMovimento = QStringLiteral("ERRO DATA INTERVALO");
const QString kTituloMovimento = QStringLiteral("MOVIMENTO GERENCIAL ANALÍTICO");

} // namespace

TF_DI_MovGerencialAnalitico::TF_DI_MovGerencialAnalitico(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_MovGerencialAnalitico"),
        QStringLiteral("Movimento gerencial analítico (F_DI_MovGerencialAnalitico)"), QStringLiteral("DIALOGO_IMPRESSAO"),
        pai)
{
    using namespace financeiro;
    auto* grupoTipo = new QGroupBox(QStringLiteral("Tipo de Movimento"), this);
    auto* linhasTipo = new QVBoxLayout(grupoTipo);
    TipoMovimento = new QButtonGroup(this);
    TipoMovimento->setObjectName(QStringLiteral("TipoMovimento"));
    const QStringList itens { QStringLiteral("Movimento Caixa (Todas as Contas)"),
        QStringLiteral("Movimento Geral (Uma conta)") };
    // The index becomes the button id, and checkedId() and idClicked give it back as a Tipo. The
    // order of itens must therefore follow the enum: 0 for the cash movement, 1 for a single
    // account.
    for (int i = 0; i < itens.size(); ++i) {
        auto* opcao = new QRadioButton(itens.at(i), grupoTipo);
        opcao->setObjectName(QStringLiteral("TipoMovimento%1").arg(i));
        TipoMovimento->addButton(opcao, i);
        linhasTipo->addWidget(opcao);
    }
    filtros->addWidget(grupoTipo, 0, 0, 1, 4);
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 1, 0, 1, 4);
    L_NroConta = new QLabel(QStringLiteral("Conta de caixa"), this);
    C_NroConta = novoEdit("C_NroConta", this);
    C_NroContaNome = novoEdit("C_NroContaNome", this);
    // The name is filled in by the search only; it cannot be typed and is skipped by the keyboard.
    C_NroContaNome->setReadOnly(true);
    C_NroContaNome->setFocusPolicy(Qt::NoFocus);
    BtnFind = novoBotao("BtnFind", this);
    BtnFind->setFocusPolicy(Qt::NoFocus);
    BtnFind->setFixedWidth(32);
    C_NroConta->setMaximumWidth(90);
    filtros->addWidget(L_NroConta, 2, 0);
    filtros->addWidget(C_NroConta, 2, 1);
    filtros->addWidget(C_NroContaNome, 2, 2);
    filtros->addWidget(BtnFind, 2, 3);
    filtros->setColumnStretch(2, 1);
    connect(BtnFind, &QPushButton::clicked, this, &TF_DI_MovGerencialAnalitico::BtnFindClick);
    // Enter in the account field does the same as the button: it looks up the name, or opens the
    // search if there is none.
    aoEnterNoCampo(C_NroConta, [this] { BtnFindClick(); });
    connect(TipoMovimento, &QButtonGroup::idClicked, this, [this](int id) { selecionaTipo(Tipo(id)); });
    // idClicked reports clicks, not a setChecked made by code, so the starting state has to be
    // applied by a direct call. This must come after the account widgets exist, as it enables or
    // disables them.
    selecionaTipo(MovimentoGeral);
    listaLayouts(QStringLiteral("Balancete_Gerencial_Analitico"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Email F6"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    f6Exporta = true;
}

void TF_DI_MovGerencialAnalitico::selecionaTipo(Tipo tipo)
{
    TipoMovimento->button(tipo)->setChecked(true);
    // The element type is spelled out because the three pointers have different classes and could
    // not be deduced to one.
    for (QWidget* w : std::initializer_list<QWidget*> { L_NroConta, C_NroConta, BtnFind })
        w->setEnabled(tipo == MovimentoGeral);
}

// Tries the typed number first and returns without a dialog when it has a name. A blank or
// non-numeric text skips the lookup and goes straight to the search.
void TF_DI_MovGerencialAnalitico::BtnFindClick()
{
    const QString numero = C_NroConta->text().trimmed();
    // The name is looked up with the number bound; a number that is no account opens the chart of accounts.
    const QString nome = Codigo_Inteiro(numero)
        ? MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), numero, QStringLiteral("NOME"))
        : QString();
    if (!nome.isEmpty()) {
        C_NroContaNome->setText(nome);
        return;
    }
    // The two field names are those read back from r.campos below, so the request and the reading
    // must change together.
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_ContasCaixa"), {},
        { QStringLiteral("TabContasConsCONTA"), QStringLiteral("TabContasConsNOME") } });
    // Leaving the search without a choice keeps the number and the name as they were.
    if (r.resultado != ResultadoOK)
        return;
    C_NroConta->setText(r.campos.value(QStringLiteral("TabContasConsCONTA")).toString().trimmed());
    C_NroContaNome->setText(r.campos.value(QStringLiteral("TabContasConsNOME")).toString().trimmed());
}

// Each refusal returns before the query, with the focus on the field to correct.
bool TF_DI_MovGerencialAnalitico::AtualizaTabCaixa()
{
    const std::optional<Periodo> periodo
        = Le_Periodo_Gerencial(C_DataIni->text(), C_DataFim->text(), kTituloDataMovimento);
    if (!periodo) {
        C_DataIni->setFocus();
        return false;
    }
    const bool umaConta = TipoMovimento->checkedId() == MovimentoGeral;
    // Stays empty for the cash movement, which is how the query is told not to limit itself to one
    // account.
    std::optional<qint64> conta;
    if (umaConta) {
        if (C_NroConta->text().trimmed().isEmpty()) {
            ExibeMsg(QStringLiteral("A conta de caixa deve ser informada"), kTituloDataMovimento, MsgErro);
            C_NroConta->setFocus();
            return false;
        }
        if (!Confere_Codigo_Inteiro(C_NroConta->text(), QStringLiteral("Conta de caixa"))) {
            C_NroConta->setFocus();
            return false;
        }
        conta = Codigo_Inteiro(C_NroConta->text());
    }
    // The rows are replaced before the test for emptiness, so after a period without entries
    // linhasAtuais no longer holds the earlier result.
    linhasAtuais = Le_Linhas(Consulta_Movimento_Gerencial(*periodo, conta));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), kTituloMovimento, MsgErro);
        return false;
    }
    // Starts from blank so that nothing of a previous output remains among the labels.
    m_textos = {};
    m_textos.rotulos.insert(QStringLiteral("C_Periodo"),
        QStringLiteral("Período : ") + C_DataIni->text() + QStringLiteral(" a ") + C_DataFim->text()
            + QLatin1Char('.'));
    // Account 12 named Loja gives "Conta : 12 - Loja"; the cash movement prints "Conta : Todas".
    m_textos.rotulos.insert(QStringLiteral("C_Conta"),
        umaConta ? QStringLiteral("Conta : ") + C_NroConta->text().trimmed() + QStringLiteral(" - ")
                + C_NroContaNome->text()
                 : QStringLiteral("Conta : Todas"));
    // The result of the audit is the result of the refresh: when it returns false, there is no
    // output although rows were found.
    return Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE MOVIMENTO GERENCIAL ANALÍTICO"));
}

std::optional<DadosLayout> TF_DI_MovGerencialAnalitico::atualiza(SaidaRelatorio)
{
    if (!AtualizaTabCaixa())
        return std::nullopt;
    // Holds labels and no document; the rows to lay out are those left in linhasAtuais.
    return m_textos;
}

} // namespace pellurix::relatorios
