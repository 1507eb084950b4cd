// Closing the register day and the closing prints of the cash-movement screen.
#include "finance/cash/BobinaFechamento.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/forms/ImpressaoFechamento.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pellurix {

namespace {
// The printing flag leaves extra-cash movements out of the view while a closing print is produced; it is
// cleared, and the view rebuilt, however the print ends.
class ImpressaoEmCurso {
public:
    explicit ImpressaoEmCurso(TF_Caixa& tela)
        : m_tela(tela)
    {
        m_tela.CbEmitindoRelatFechamento->setChecked(true);
        m_tela.btnAtualizarClick();
    }
    ~ImpressaoEmCurso()
    {
        m_tela.CbEmitindoRelatFechamento->setChecked(false);
        try {
            m_tela.btnAtualizarClick();
        } catch (const std::exception&) {
            // the view is rebuilt by the next action; the print's own failure is what the user sees
        }
    }
    ImpressaoEmCurso(const ImpressaoEmCurso&) = delete;
    ImpressaoEmCurso& operator=(const ImpressaoEmCurso&) = delete;

private:
    TF_Caixa& m_tela;
};
} // namespace

void TF_Caixa::BtnFecharCaixaClick()
{
    if (!m_dia.data.isValid())
        return;
    if (Fecha_Caixa(m_dia) == ResultadoFechamento::Fechado) {
        m_aberto = false;
        aplicarAberto();
    }
    btnAtualizarClick();
}

void TF_Caixa::ImprimeFechamentoGrafico()
{
    if (!m_dia.data.isValid())
        return;
    const ImpressaoEmCurso impressao(*this);
    const ParametrosDemonstrativo p = parametros();
    const RelatorioBandas relatorio = Relatorio_Fechamento_Grafico(m_demonstrativo, { p.inicio, p.fim, m_aberto });
    Visualiza_Relatorio(relatorio, this);
}

void TF_Caixa::ImprimeFechamentoBobina()
{
    if (!m_dia.data.isValid())
        return;
    const ImpressaoEmCurso impressao(*this);
    const ParametrosDemonstrativo p = parametros();
    const QStringList linhas = Linhas_Bobina_Fechamento(m_demonstrativo.linhas,
        { p.inicio, p.fim, m_dia.turno, Nome_Funcionario(sessao().iCodigoUsuario), !p.resumido, Endereco_Web_Bobina(),
            plataforma::agora() });
    if (linhas.isEmpty())
        return;
    RelatorioTexto relatorio = Relatorio_Bobina_Fechamento(linhas);
    saidaRelatorioTexto().visualizar(relatorio);
}

} // namespace pellurix
