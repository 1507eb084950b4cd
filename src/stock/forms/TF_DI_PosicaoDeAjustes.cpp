/*
 * Runs the screen that reports stock adjustments for a period and a range of branches. The
 * constructor builds the filters and gives them starting values. monta then reads them back,
 * checks them, fetches the rows, passes the audit step and hands rows and period text to
 * layoutEscolhido. Any failed step ends in nullopt, which means no report. The remaining overrides
 * answer questions about the printer, file name, e-mail and keys.
 */
#include "stock/forms/TF_DI_PosicaoDeAjustes.h"

#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "stock/RelatoriosEstoque.h"
#include "stock/Transferencia.h"
#include "stock/forms/CamposFilial.h"
#include "stock/forms/LayoutsEstoque.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

using namespace estoque;

namespace {

QLineEdit* campoDIPosicaoDeAjustes(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// The text must match dd/MM/yyyy in full. A half-filled mask or an impossible day such as
// 31/02/2024 gives an invalid QDate, which monta tests before using it.
QDate dataDoCampo(const QLineEdit* edicao)
{
    return QDate::fromString(edicao->text(), QStringLiteral("dd/MM/yyyy"));
}

// Keeps "no branch" apart from a branch number: a code of 5 stays 5, while zero or a negative code
// becomes nullopt and leaves that end of the range open to Seleciona_Posicao_Ajustes.
std::optional<int> filial(const QLineEdit* edicao)
{
    const int codigo = Filial_Digitada(edicao->text());
    return codigo > 0 ? std::optional<int>(codigo) : std::nullopt;
}

} // namespace

TF_DI_PosicaoDeAjustes::TF_DI_PosicaoDeAjustes(QWidget* pai)
    : TelaRelatorioEstoque(QStringLiteral("F_DI_PosicaoDeAjustes"),
        QStringLiteral("Posição de ajustes no estoque (F_DI_PosicaoDeAjustes)"), pai)
{
    C_DataInicial = campoDIPosicaoDeAjustes("C_DataInicial", this);
    C_DataFinal = campoDIPosicaoDeAjustes("C_DataFinal", this);
    for (QLineEdit* d : { C_DataInicial, C_DataFinal })
        Definir_Mascara(d, QStringLiteral("99/99/9999;_"));
    C_FilialInicial = campoDIPosicaoDeAjustes("C_FilialInicial", this);
    C_NomeInicial = campoDIPosicaoDeAjustes("C_NomeInicial", this);
    C_FilialFinal = campoDIPosicaoDeAjustes("C_FilialFinal", this);
    C_NomeFinal = campoDIPosicaoDeAjustes("C_NomeFinal", this);
    auto* consultaInicial = new QPushButton(QStringLiteral("..."), this);
    auto* consultaFinal = new QPushButton(QStringLiteral("..."), this);
    filtros->addWidget(new QLabel(QStringLiteral("Data inicial"), this), 0, 0);
    filtros->addWidget(C_DataInicial, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Data final"), this), 0, 2);
    filtros->addWidget(C_DataFinal, 0, 3);
    adicionaFiltroFilial(
        1, QStringLiteral("Filial inicial"), C_FilialInicial, C_NomeInicial, consultaInicial, NomeDaFilial::Nome);
    adicionaFiltroFilial(
        2, QStringLiteral("Filial Final"), C_FilialFinal, C_NomeFinal, consultaFinal, NomeDaFilial::Nome);
    listaLayouts(QStringLiteral("posicao_de_ajustes_estoque"));
    adicionaBotoes(QStringLiteral("Visualizar F8"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"));
    const QDate hoje = plataforma::hoje();
    // The default period reaches 30 days back: opened on 31/03/2024, it starts at 01/03/2024. The
    // format has to stay the one dataDoCampo parses.
    C_DataInicial->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // Both ends start at the session's branch, so the untouched range covers that single branch.
    C_FilialInicial->setText(QString::number(sessao().iCodigoFilial));
    C_FilialFinal->setText(QString::number(sessao().iCodigoFilial));
}

QString TF_DI_PosicaoDeAjustes::periodo() const
{
    // Joins the dates as typed. The report and the e-mail description share this text, so a change
    // here shows in both.
    return QStringLiteral("Periodo : ") + C_DataInicial->text() + QStringLiteral(" á ") + C_DataFinal->text();
}

std::optional<RelatorioBandas> TF_DI_PosicaoDeAjustes::monta(SaidaRelatorio)
{
    // An empty or invalid date produces nothing, without a message of this screen.
    if (!dataDoCampo(C_DataInicial).isValid() || !dataDoCampo(C_DataFinal).isValid())
        return std::nullopt;
    const std::optional<int> inicial = filial(C_FilialInicial);
    const std::optional<int> final = filial(C_FilialFinal);
    // The refusal needs both ends filled in and a start above 20: 21 to 25 stops here, 18 to 25
    // goes on to the query.
    if (inicial && final && *inicial > 20) {
        ExibeMsg(
            QStringLiteral("A filial %1 não tem coluna de estoque: o estoque tem as filiais 1 a 20.").arg(*inicial),
            QStringLiteral("ERRO FILIAL"), MsgErro);
        return std::nullopt;
    }
    const QList<LinhaPosicaoAjuste> linhas
        = Seleciona_Posicao_Ajustes(dataDoCampo(C_DataInicial), dataDoCampo(C_DataFinal), inicial, final);
    // An empty result leaves before the audit call, so a search without rows is not recorded as an
    // issued report.
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Nenhum lançamento foi encontrado."), QStringLiteral("POSIÇÃO DE AJUSTES NO ESTOQUE"),
            MsgErro);
        return std::nullopt;
    }
    // Last gate before the layout: a false result abandons the report even though the rows are
    // ready.
    if (!Audita_Relatorio(
            QStringLiteral("EMITIU POSICAO DE AJUSTES NO ESTOQUE"), QStringLiteral("ERRO EMITIR RELATÓRIO")))
        return std::nullopt;
    return layoutEscolhido(linhas, periodo());
}

bool TF_DI_PosicaoDeAjustes::exigeImpressora(SaidaRelatorio saida) const
{
    return saida == SaidaRelatorio::Imprimir;
}

QString TF_DI_PosicaoDeAjustes::arquivoExportacao(FormatoExportacao formato) const
{
    // Any format other than PDF takes the .xls name.
    return formato == FormatoExportacao::PDF ? QStringLiteral("RelPosicaoAjustesEstoque.pdf")
                                             : QStringLiteral("RelPosicaoAjustesEstoque.xls");
}

email::PedidoEmailRelatorio TF_DI_PosicaoDeAjustes::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.arquivo = arquivo;
    // The period is read from the fields when this is called, not from a report built earlier.
    pedido.descricao = periodo();
    return pedido;
}

bool TF_DI_PosicaoDeAjustes::teclasProprias(QKeyEvent* evento)
{
    // The modifier is tested as a bit, so Ctrl+Shift+F counts too. F without Ctrl goes on to the
    // base class like other keys.
    if (evento->key() == Qt::Key_F && (evento->modifiers() & Qt::ControlModifier)) {
        Abre_Consulta_Produtos();
        return true;
    }
    return TelaRelatorioEstoque::teclasProprias(evento);
}

} // namespace pellurix
