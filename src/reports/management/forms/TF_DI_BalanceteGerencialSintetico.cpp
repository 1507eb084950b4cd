/*
 * Reads a period and a branch range from the screen, computes the balance and hands it to the
 * graphic report or to the text printer. Both ways start with AtualizaBalancete, which checks the
 * fields and fills m_balancete. The graphic path passes on a pointer to that member, so the screen
 * must live, and the figures must not be recomputed, while a report is still being drawn from
 * them.
 */
#include "reports/management/forms/TF_DI_BalanceteGerencialSintetico.h"

#include "reports/frame/forms/CamposPeriodo.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/management/BalanceteTexto.h"
#include "reports/management/PeriodoGerencial.h"
#include "reports/management/forms/LayoutsGerenciais.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"

#include <QLineEdit>

namespace pellurix::relatorios {

TF_DI_BalanceteGerencialSintetico::TF_DI_BalanceteGerencialSintetico(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_BalanceteGerencialSintetico"),
        QStringLiteral("Balancete gerencial sintético (F_DI_BalanceteGerencialSintetico)"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    using namespace financeiro;
    const CamposPeriodo periodo = Cria_Campos_Periodo(this, QStringLiteral("dd/MM/yyyy"),
        [this](QWidget* w, std::function<bool()> v) { validarAoEnter(w, v); });
    C_DataIni = periodo.C_DataIni;
    C_DataFim = periodo.C_DataFim;
    filtros->addWidget(periodo.grupo, 0, 0, 1, 4);
    C_FilialIni = novoEdit("C_FilialIni", this);
    C_FilialFin = novoEdit("C_FilialFin", this);
    C_NomeFilialIni = novoEdit("C_NomeFilialIni", this);
    C_NomeFilialFin = novoEdit("C_NomeFilialFin", this);
    const DefinicaoSeletor filial = seletorFilial();
    adicionaSeletor(1, 0, QStringLiteral("Filial inicial"), C_FilialIni, C_NomeFilialIni,
        novoBotao("Btn_FilialIni", this), filial);
    adicionaSeletor(2, 0, QStringLiteral("Filial final"), C_FilialFin, C_NomeFilialFin,
        novoBotao("Btn_FilialFin", this), filial);
    // Both ends start at the session's branch, so the range opens as that single branch. The codes
    // are set before mostraNome is called on them.
    for (QLineEdit* codigo : { C_FilialIni, C_FilialFin })
        codigo->setText(QString::number(sessao().iCodigoFilial));
    mostraNome(C_FilialIni, C_NomeFilialIni, filial);
    mostraNome(C_FilialFin, C_NomeFilialFin, filial);
    listaLayouts(QStringLiteral("Balancete_Gerencial_Sintetico"));
    adicionaBotoes(QStringLiteral("&Visualizar - F8"), QStringLiteral("&Imprimir F12"), QStringLiteral("Email F6"),
        QStringLiteral("Exp. PDF"), QStringLiteral("&Fechar - ESC"));
    f6Exporta = true;
}

// Uses the dates as typed, not the converted period; the report subtitle and the e-mail
// description share this text.
QString TF_DI_BalanceteGerencialSintetico::periodoTexto() const
{
    return QStringLiteral("(Período : ") + C_DataIni->text() + QStringLiteral(" a ") + C_DataFim->text()
        + QStringLiteral(").");
}

bool TF_DI_BalanceteGerencialSintetico::AtualizaBalancete()
{
    // A date that does not convert has had its box; a blank one stops quietly.
    const std::optional<Periodo> periodo = Le_Periodo_Gerencial(C_DataIni->text(), C_DataFim->text());
    if (!periodo)
        return false;
    FiltroBalancete filtro { *periodo, std::nullopt };
    // The range counts only when both ends are filled. With one of them blank the filter keeps no
    // range, and the code that was typed is not checked.
    if (!C_FilialIni->text().trimmed().isEmpty() && !C_FilialFin->text().trimmed().isEmpty()) {
        if (!Confere_Codigo_Inteiro(C_FilialIni->text(), QStringLiteral("Filial inicial"))
            || !Confere_Codigo_Inteiro(C_FilialFin->text(), QStringLiteral("Filial final")))
            return false;
        // Both codes passed the check just above, which is what allows the optionals to be read
        // without a test.
        filtro.filiais = FaixaFiliais { *Codigo_Inteiro(C_FilialIni->text()), *Codigo_Inteiro(C_FilialFin->text()) };
    }
    // Assigned only after the checks have passed, so a refused period or branch leaves the figures
    // of the last refresh in place.
    m_balancete = Monta_Balancete_Gerencial(filtro);
    return true;
}

std::optional<DadosLayout> TF_DI_BalanceteGerencialSintetico::atualiza(SaidaRelatorio)
{
    if (!AtualizaBalancete())
        return std::nullopt;
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Titulo"), periodoTexto());
    // The explicit conversion matters: &m_balancete alone is a pointer to non-const, and the
    // layout's any_cast to DocumentoBalancete would fail on it.
    dados.documento = DocumentoBalancete(&m_balancete);
    return dados;
}

email::PedidoEmailRelatorio TF_DI_BalanceteGerencialSintetico::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido = TelaRelatorio::pedidoEmail(arquivo);
    pedido.descricao = periodoTexto();
    return pedido;
}

// Refreshes the figures first, so the dialog does not open at all when the fields are not usable.
void TF_DI_BalanceteGerencialSintetico::modoTexto()
{
    if (!AtualizaBalancete())
        return;
    Escolhe_Layout_Impressao(QStringLiteral("Caixa"), QStringLiteral("Imprimir"), QStringLiteral("O que deseja fazer?"),
        false, true, QStringLiteral("&Imprimir - F12"), QStringLiteral("&Visualizar - F8"));
    // The dialog leaves its answer in the current print state, so it has to be read after the call
    // above.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return;
    RelatorioTexto texto = Compoe_Balancete_Texto(m_balancete);
    // Any answer other than IMPRIMIR ends up here as a preview, CANCELAR having returned already.
    if (acao == QLatin1String("IMPRIMIR"))
        saidaRelatorioTexto().imprimir(texto);
    else
        saidaRelatorioTexto().visualizar(texto);
}

} // namespace pellurix::relatorios
