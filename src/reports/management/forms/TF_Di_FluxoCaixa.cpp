/*
 * Runs the cash flow screen: a month range goes in, a computed flow comes out as a document on one
 * fixed layout. The constructor proposes the months ending at the current one, and each of the two
 * buttons works out its own edit from the other. An output passes through atualiza, which checks
 * the range, computes the figures into m_fluxo, writes the audit line and only then hands over a
 * document that points at m_fluxo. An empty result at either check stops the output.
 */
#include "reports/management/forms/TF_Di_FluxoCaixa.h"

#include "platform/Relogio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/management/forms/LayoutsGerenciais.h"
#include "shared/datas/Datas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

QString mesAtualFluxo()
{
    return plataforma::hoje().toString(QStringLiteral("MM/yyyy"));
}

// Blanks removed, an empty month edit reads "/".
bool mesVazio(const QLineEdit* mes)
{
    return mes->text().remove(QLatin1Char(' ')) == QLatin1String("/");
}

} // namespace

TF_Di_FluxoCaixa::TF_Di_FluxoCaixa(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_Di_FluxoCaixa"), QStringLiteral("Relatório Fluxo de Caixa (F_Di_FluxoCaixa)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    using namespace financeiro;
    auto* grupo = new QGroupBox(QStringLiteral(" F3 - Intervalo de fluxo (Mês/Ano) "), this);
    auto* grade = new QGridLayout(grupo);
    C_DataIni = novoEdit("C_DataIni", grupo, QStringLiteral("99/9999;_"));
    C_DataFin = novoEdit("C_DataFin", grupo, QStringLiteral("99/9999;_"));
    C_DataFin->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    BtnDataIni = novoBotao("BtnDataIni", grupo);
    BtnDataIni->setToolTip(QStringLiteral("Preenche (mês/ano) inicial do relatório."));
    BtnDataFin = novoBotao("BtnDataFin", grupo);
    BtnDataFin->setToolTip(QStringLiteral("Preenche (mês/ano) final do relatório."));
    BtnDataIni->setFixedWidth(32);
    BtnDataFin->setFixedWidth(32);
    grade->addWidget(new QLabel(QStringLiteral("De"), grupo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(BtnDataIni, 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("até"), grupo), 0, 3);
    grade->addWidget(C_DataFin, 0, 4);
    grade->addWidget(BtnDataFin, 0, 5);
    filtros->addWidget(grupo, 0, 0, 1, 4);
    connect(BtnDataIni, &QPushButton::clicked, this, &TF_Di_FluxoCaixa::BtnDataIniClick);
    connect(BtnDataFin, &QPushButton::clicked, this, &TF_Di_FluxoCaixa::BtnDataFinClick);
    // The range counts both end months, hence kMesesFluxo - 1: with six months and today in
    // 04/2026 it opens as 11/2025 to 04/2026.
    C_DataIni->setText(Subtrai_Meses_MesAno(mesAtualFluxo(), kMesesFluxo - 1));
    C_DataFin->setText(mesAtualFluxo());
    // One fixed layout: no choice to show.
    listaLayouts(QStringLiteral("Fluxo_de_Caixa"));
    CB_NomeRelatorio->hide();
    // The label is found by its caption, so this text must match the one the base screen gives it,
    // or the label stays beside the hidden list.
    for (QLabel* rotulo : findChildren<QLabel*>())
        if (rotulo->text() == QStringLiteral("Nome do Relatório"))
            rotulo->hide();
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Imprimir F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar ESC"));
    BT_ModoGrafico->setToolTip(QStringLiteral("Imprimir Modo Gráfico F12"));
}

void TF_Di_FluxoCaixa::BtnDataIniClick()
{
    // An empty final month counts back from the current one, a valid one from itself; an invalid
    // one leaves the initial month as it was.
    if (mesVazio(C_DataFin))
        C_DataIni->setText(Subtrai_Meses_MesAno(mesAtualFluxo(), kMesesFluxo - 1));
    else if (Valida_MesAno(C_DataFin->text()))
        C_DataIni->setText(Subtrai_Meses_MesAno(C_DataFin->text().trimmed(), kMesesFluxo - 1));
}

void TF_Di_FluxoCaixa::BtnDataFinClick()
{
    // The mirror of BtnDataIniClick: 11/2025 as the initial month gives 04/2026 here.
    if (mesVazio(C_DataIni))
        C_DataFin->setText(Soma_Meses_MesAno(mesAtualFluxo(), kMesesFluxo - 1));
    else if (Valida_MesAno(C_DataIni->text()))
        C_DataFin->setText(Soma_Meses_MesAno(C_DataIni->text().trimmed(), kMesesFluxo - 1));
}

std::optional<DadosLayout> TF_Di_FluxoCaixa::atualiza(SaidaRelatorio)
{
    // Cleared first, so a refused range leaves no figures of an earlier output in fluxo().
    m_fluxo = {};
    QString inicial = C_DataIni->text();
    QString final = C_DataFin->text();
    // Both strings go back to the edits before the result is tested, so a refused range shows them
    // too.
    const bool valido = Valida_Intervalo_Fluxo(inicial, final);
    C_DataIni->setText(inicial);
    C_DataFin->setText(final);
    if (!valido)
        return std::nullopt;
    // Only the initial month is passed on; the final one has done its work in the check.
    m_fluxo = Monta_Fluxo_Caixa(inicial);
    // A failed audit line stops the output, though m_fluxo is already filled by then.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU RELATÓRIO FLUXO DE CAIXA")))
        return std::nullopt;
    DadosLayout dados;
    // The document gets the address of the member, which outlives this call; a local flow would be
    // gone when the document is drawn.
    dados.documento = DocumentoFluxo(&m_fluxo);
    return dados;
}

} // namespace pellurix::relatorios
