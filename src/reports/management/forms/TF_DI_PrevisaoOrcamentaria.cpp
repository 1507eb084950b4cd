/*
 * Collects a period and five typed amounts, computes the budget forecast from them and gives the
 * result to the layout. One table describes the amount fields: the constructor creates the edits
 * from it and Imprime_Grafico reads them back in the same order. The result is kept in m_previsao,
 * because the layout receives only a pointer to it.
 */
#include "reports/management/forms/TF_DI_PrevisaoOrcamentaria.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/management/PeriodoGerencial.h"
#include "reports/management/forms/LayoutsGerenciais.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

namespace pellurix::relatorios {
namespace {

// One typed amount. The pointer to member lets a loop create and read the form's public fields
// without naming each one.
struct CampoPrevisao {
    QLineEdit* TF_DI_PrevisaoOrcamentaria::*edit;
    const char* nome;
    // UTF-8 text, shown beside the field and quoted in the error box when the amount cannot be
    // read.
    const char* rotulo;
};

// The order is part of the contract: the amounts are passed by position to ValoresInformados,
// which expects cash, sales forecast, expenses, rents and payroll. Swapping two rows would compile
// and put amounts under the wrong heading.
const CampoPrevisao kCamposPrevisao[] = {
    { &TF_DI_PrevisaoOrcamentaria::C_Caixa, "C_Caixa", "Valor em dinheiro (Caixa)" },
    { &TF_DI_PrevisaoOrcamentaria::C_Previsao, "C_Previsao", "Previsão de vendas" },
    { &TF_DI_PrevisaoOrcamentaria::C_Despesas, "C_Despesas", "Despesas diversas" },
    { &TF_DI_PrevisaoOrcamentaria::C_Alugueis, "C_Alugueis", "Aluguéis" },
    { &TF_DI_PrevisaoOrcamentaria::C_Folha, "C_Folha", "Total da folha de pagamento" },
};

} // namespace

TF_DI_PrevisaoOrcamentaria::TF_DI_PrevisaoOrcamentaria(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_PrevisaoOrcamentaria"),
        QStringLiteral("Previsão orçamentária (F_DI_PrevisaoOrcamentaria)"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    const CamposPeriodo periodo = Cria_Campos_Periodo(
        this, QStringLiteral("dd/MM/yy"), [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    auto* grupo = new QGroupBox(QStringLiteral(" Valores a serem informados "), this);
    auto* grade = new QGridLayout(grupo);
    int linha = 0;
    for (const CampoPrevisao& c : kCamposPrevisao) {
        QLineEdit* edit = financeiro::novoEdit(c.nome, grupo);
        edit->setMaxLength(15);
        this->*c.edit = edit;
        grade->addWidget(new QLabel(QString::fromUtf8(c.rotulo), grupo), linha, 0);
        // The row advances only here, after the label has used it, so both land on the same line.
        grade->addWidget(edit, linha++, 1);
    }
    filtros->addWidget(grupo, 1, 0, 1, 4);
    listaLayouts(QStringLiteral("Previsao_orcamentaria"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    BT_ImpModoTexto = new QPushButton(QStringLiteral("Imprimir TXT"), this);
    BT_ImpModoTexto->setObjectName(QStringLiteral("BT_ImpModoTexto"));
    BT_ImpModoTexto->setEnabled(false);
    filtros->addWidget(BT_ImpModoTexto, 2, 3);
}

// Computes and stores the forecast but prints nothing itself; true tells atualiza that m_previsao
// is current.
bool TF_DI_PrevisaoOrcamentaria::Imprime_Grafico()
{
    const std::optional<Periodo> periodo
        = Le_Periodo_Gerencial(C_DataIni->text(), C_DataFim->text(), QStringLiteral("ERRO DATA INTERVALO"));
    if (!periodo)
        return false;
    // A typed amount that cannot be read stops the output: a silent zero would print a wrong balance.
    Decimal valores[std::size(kCamposPrevisao)];
    // Stops at the first unreadable amount, with the focus on its field, so one box appears at a
    // time. A blank field is accepted as 0.
    for (size_t i = 0; i < std::size(kCamposPrevisao); ++i) {
        QLineEdit* edit = this->*kCamposPrevisao[i].edit;
        const std::optional<Decimal> valor = Le_Valor_Informado(edit->text());
        if (!valor) {
            ExibeMsg(QStringLiteral("O valor informado em \"") + QString::fromUtf8(kCamposPrevisao[i].rotulo)
                    + QStringLiteral("\" não é um valor válido: [") + edit->text() + QStringLiteral("].|")
                    + QStringLiteral("Informe o valor como 1.500,00 ou 1500,00."),
                QStringLiteral("ERRO VALOR INFORMADO"), MsgErro);
            edit->setFocus();
            return false;
        }
        valores[i] = *valor;
    }
    // Reached only with a valid period and five readable amounts, so a refusal above leaves the
    // previous forecast untouched.
    m_previsao = Calcula_Previsao_Orcamentaria(
        *periodo, ValoresInformados { valores[0], valores[1], valores[2], valores[3], valores[4] });
    // The forecast still goes out when its audit line could not be written (the box has said so).
    Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO DE PREVISÃO ORÇAMENTÁRIA"));
    return true;
}

std::optional<DadosLayout> TF_DI_PrevisaoOrcamentaria::atualiza(SaidaRelatorio)
{
    if (!Imprime_Grafico())
        return std::nullopt;
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Titulo"),
        QStringLiteral("(Período : ") + C_DataIni->text() + QStringLiteral(" a ") + C_DataFim->text()
            + QStringLiteral(")."));
    // Converted to the exact pointer-to-const type the layout casts to; a plain &m_previsao would
    // make that cast throw. Pointing at the member, not at a local, keeps the figures alive after
    // this returns.
    dados.documento = DocumentoPrevisao(&m_previsao);
    return dados;
}

} // namespace pellurix::relatorios
