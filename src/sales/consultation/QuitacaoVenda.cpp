/*
 * Settles one order in two stages: checks that may talk to the user, then a short unit of work
 * that writes. The checks run from rights to document state to cash register, and the question to
 * the user comes last. The state read early serves only to refuse with a clear message; the
 * condition inside the UPDATE decides who settles. Messages about the result wait until the unit
 * has ended, so no dialog holds it open.
 */
#include "sales/consultation/QuitacaoVenda.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/MesaAberta.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kTituloErro = QStringLiteral("ERRO QUITAÇÃO DOCUMENTO");

// The settle wins only over a row that is still not settled: two workstations settling the same order
// leave one settlement and one refusal.
bool gravaQuitacao(const VendaAQuitar& venda, const LancamentoNoCaixa& caixa)
{
    UnidadeDeTrabalho unidade(QStringLiteral("QUITAR_PEDIDO"));
    caixa.tomar(unidade);
    // Declared outside the block because the transaction guard ends there, while the count is
    // still needed.
    int alteradas = 0;
    {
        const TransacaoEmUso emUso(unidade);
        // The NULL test is needed: in SQL, NULL <> 'Q' is not true, and an order with no status
        // could never be settled.
        QSqlQuery q = Cria_Query(QStringLiteral("UPDATE VEN_BASIC SET DATA_QUITACAO = ?, STATUS = 'Q' WHERE "
                                                "CHAVE_TABELA = ? AND (STATUS IS NULL OR STATUS <> 'Q')"));
        executar(q, { plataforma::hoje(), venda.chave });
        alteradas = q.numRowsAffected();
    }
    // Zero rows means the order is already settled or gone. Returning here skips both the audit
    // entry and the commit.
    if (alteradas != 1)
        return false;
    // Written with the same unit and before its commit, so the audit entry belongs to the
    // settlement it describes.
    Auditoria_Sistema(QStringLiteral("C"),
        QStringLiteral("QUITOU PEDIDO DE NR ") + venda.numero + QStringLiteral(" DO CLIENTE : ") + venda.cliente,
        unidade);
    unidade.commit();
    return true;
}

} // namespace

bool Quita_Documento_Venda(const VendaAQuitar& venda)
{
    if (venda.chave <= 0)
        return false;
    if (!Verifica_Acesso(QStringLiteral("VDA_RECEB"), true) || !Verifica_Acesso(QStringLiteral("VDA_QUITAR"), true)
        || !Verifica_Acesso(QStringLiteral("PED_CRIAR"), true))
        return false;
    // Read outside the unit of work, so the status may be out of date by the time the user
    // answers; gravaQuitacao tests it again.
    QSqlQuery atual = Executa_Select(
        QStringLiteral("SELECT TIPO_DOC, STATUS FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { venda.chave });
    if (!atual.next())
        return false;
    if (aparar(atual.value(0).toString()) == QLatin1String("ORC")) {
        ExibeMsg(QStringLiteral("ERRO! Não é permitido quitar (faturar) um orçamento, "),
            QStringLiteral("QUITAÇÃO DE VENDA (FATURAR)"), MsgErro);
        return false;
    }
    const QString jaQuitado = QStringLiteral("Pedido já foi quitado, impossível quitar novamente");
    if (aparar(atual.value(1).toString()) == QLatin1String("Q")) {
        ExibeMsg(jaQuitado, kTituloErro, MsgErro);
        return false;
    }
    if (Recusa_Quitacao_De_Mesa_Aberta(venda.chave, venda.numero, QStringLiteral("QUITAÇÃO DE VENDA (FATURAR)")))
        return false;
    if (!Verifica_Caixa_Aberto(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(plataforma::hoje());
    if (ExibeMsg(QStringLiteral("Deseja efetuar a quitação do documento Nr ") + venda.numero + QStringLiteral(" ?"),
            QStringLiteral("RECEBIMENTO DA VENDA"), MsgPergunta)
        != RespSim)
        return false;
    // Only filled in the handler and shown further down, once the unit of work has been unwound.
    QString falha;
    bool quitou = false;
    try {
        // Another workstation writing the order meanwhile wins: the unit runs again on the row as it left it.
        quitou = Repete_Se_Conflito([&] { return gravaQuitacao(venda, caixa); });
    } catch (const AbortoSilencioso&) {
        // Ends without a message, ahead of the general handler that would prepare one.
        return false;
    } catch (const std::exception& e) {
        falha = textoDoErro(e);
    }
    if (!falha.isEmpty()) {
        ExibeMsg(falha + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO QUITAR PEDIDO"), MsgErro);
        return false;
    }
    // No exception but no row changed: the order stopped being open after the first check.
    if (!quitou)
        ExibeMsg(jaQuitado, kTituloErro, MsgErro);
    return quitou;
}

} // namespace pellurix
