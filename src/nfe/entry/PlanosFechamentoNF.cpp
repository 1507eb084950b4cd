/*
 * Edits the note's payment plans from the closing page's grid actions. Each action first asks
 * PodeAlterarPlanos and leaves the rows alone when it refuses. A plan code, picked in the look-up
 * or typed, is turned into a full row by one shared fill step, while instalments go through a
 * dialog and a confirmation before GeraParcelasNF runs. Rows are changed in memory, in
 * nota.planos.
 */
#include "nfe/entry/PlanosFechamentoNF.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "nfe/entry/FechamentoNF.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix::nfe {

namespace {
QString nomePlano(int codigo)
{
    if (codigo <= 0)
        return {};
    return MostraCampo_Txt(
        QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo), QStringLiteral("NOME"))
        .trimmed();
}

// The plan look-up: the chosen code, 0 when cancelled.
int consultaPlano()
{
    const QString campo = QStringLiteral("TabPlanos_PgConsCODIGO_PLANO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_PlanosDePagamentos"), {}, { campo } });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toInt() : 0;
}

// The row `linha` of the grid; one past the last appends a row.
PlanoNF* linhaDaGrade(NotaEntrada& nota, int linha)
{
    // With two rows, linha 2 appends and returns the new row, while 3 or -1 gives null. The
    // pointer aims into the list, so it must not be kept across a later append or removal.
    if (linha == nota.planos.size())
        nota.planos.append(PlanoNF {});
    return linha >= 0 && linha < nota.planos.size() ? &nota.planos[linha] : nullptr;
}

void preencher(NotaEntrada& nota, PlanoNF& plano, int codigo, const QDate& hoje)
{
    plano.CodigoPlano = codigo;
    plano.NomePlano = nomePlano(codigo);
    plano.Vencimento = hoje;
    // Takes the whole net total whatever the other rows already hold, so a second filled row does
    // not share the amount.
    plano.Valor = Arredonda_Casas(2, nota.totais.totalLiq);
    nota.bPlanoAlterado = true;
}
} // namespace

bool PesquisaPlanoClick(NotaEntrada& nota, int linha, const QDate& hoje)
{
    if (!PodeAlterarPlanos(nota))
        return false;
    // Checked before the look-up opens, so no choice is asked for a row that does not exist.
    if (linha >= 0 && linha >= nota.planos.size())
        return false;
    const int codigo = consultaPlano();
    if (codigo <= 0)
        return false;
    // The row is appended only once a plan is chosen, so cancelling leaves no blank row behind.
    if (linha < 0) {
        nota.planos.append(PlanoNF {});
        linha = int(nota.planos.size()) - 1;
    }
    preencher(nota, nota.planos[linha], codigo, hoje);
    return true;
}

bool B_Excluir_planoClick(NotaEntrada& nota, int linha)
{
    if (!PodeAlterarPlanos(nota) || linha < 0 || linha >= nota.planos.size())
        return false;
    nota.planos.removeAt(linha);
    nota.bPlanoAlterado = true;
    return true;
}

bool Codigo_Plano_Digitado(NotaEntrada& nota, int linha, const QString& codigo, const QDate& hoje)
{
    if (!PodeAlterarPlanos(nota))
        return false;
    PlanoNF* plano = linhaDaGrade(nota, linha);
    if (!plano)
        return false;
    // Text that is not a number converts to 0 and ends in the emptied row; only a blank code opens
    // the look-up.
    int numero = codigo.trimmed().toInt();
    if (codigo.trimmed().isEmpty())
        numero = consultaPlano();
    // A non-empty name is the proof that the plan exists, so a plan registered with a blank name
    // counts as unknown.
    if (numero > 0 && !nomePlano(numero).isEmpty()) {
        preencher(nota, *plano, numero, hoje);
        return true;
    }
    // Unknown code, or the look-up cancelled: the row is emptied.
    *plano = PlanoNF {};
    // Set here too because the row was cleared, although the result is false.
    nota.bPlanoAlterado = true;
    return false;
}

bool B_Gerar_parcelaClick(NotaEntrada& nota, const QDate& hoje)
{
    if (!PodeAlterarPlanos(nota))
        return false;
    PreenchimentoParcelas preenchimento;
    preenchimento.total = formatarComMascara(nota.totais.totalLiq, QStringLiteral("0.00"));
    preenchimento.valorEntrada = QStringLiteral("0,00");
    const std::optional<RespostaParcelasNF> resposta
        = Le_Resposta_Parcelas(Dialogo_Gerar_Parcelas(false, preenchimento), hoje);
    if (!resposta)
        return false;
    // Asked after the dialog's answer is read, so the question can describe that answer; anything
    // but yes leaves the present rows in place.
    if (ExibeMsg(Pergunta_Gerar_Parcelas(*resposta), QStringLiteral("GERAR PARCELAS"), MsgPergunta) != RespSim)
        return false;
    return GeraParcelasNF(nota, *resposta, hoje);
}

} // namespace pellurix::nfe
