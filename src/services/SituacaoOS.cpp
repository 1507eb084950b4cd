/*
 * Reads a service order's header into a snapshot and runs the writes that move the order to
 * another status. An action hands its work to Executa_Acao_OS, which opens the unit of work;
 * inside it Trava_OS locks the order, comparing it with the snapshot when one is given, and
 * Grava_Status_OS writes through the handle that the lock returned. Refusals travel as exceptions,
 * so they skip the commit and become message boxes only at the outer level.
 */
#include "services/SituacaoOS.h"

#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>

namespace pellurix {

TIDDocVenda Identidade_OS(const QString& tipo, const QString& numero, int chave)
{
    TIDDocVenda documento;
    documento.TIPO_DOC = tipo;
    documento.NR_PED_ORC_OS = numero;
    documento.CHAVE_TABELA = QString::number(chave);
    return documento;
}

SituacaoOS Le_Situacao_OS(int chave, bool daFilial)
{
    // The left join lets an order without a VEN_ORCA row still read as existing.
    QString sql = QStringLiteral("select VB.STATUS, VB.EM_EDICAO, VB.TIPO_DOC, VB.NR_PED_ORC_OS, VB.FILIAL, VO.CLIENTE "
                                 "from VEN_BASIC VB left join VEN_ORCA VO on VO.CHAVE_TABELA = VB.CHAVE_TABELA "
                                 "where VB.CHAVE_TABELA = ?");
    QVariantList valores { chave };
    if (daFilial) {
        // The condition and its value are added together because the placeholders bind by
        // position.
        sql += QStringLiteral(" and VB.FILIAL = ?");
        valores << sessao().iCodigoFilial;
    }
    SituacaoOS os;
    QSqlQuery q = Executa_Select(sql, valores);
    if (!q.next())
        return os;
    os.existe = true;
    os.status = textoDoCampo(q, 0).trimmed();
    os.emEdicao = textoDoCampo(q, 1).trimmed().toUpper();
    os.tipo = textoDoCampo(q, 2).trimmed();
    os.numero = textoDoCampo(q, 3).trimmed();
    os.filial = q.value(4).toInt();
    os.cliente = textoDoCampo(q, 5).trimmed();
    return os;
}

QString Historico_Acao_OS(const QString& acao, const SituacaoOS& os)
{
    return acao + QStringLiteral(" O.S. / ") + os.numero + QStringLiteral(" - NOME : ") + os.cliente;
}

bool Executa_Acao_OS(const QString& tituloErro, const std::function<void(TDescTransacao&)>& trabalho,
    const QString& origem, const QString& origemCommit)
{
    try {
        // A unit that met another workstation's lock (a sale of the same parts, a closing of the same order) is
        // rolled back and runs again, as the order save does, instead of showing a raw deadlock.
        Repete_Se_Conflito([&] {
            // Built inside the lambda so that each attempt gets a fresh unit. The work can run
            // more than once, so whatever it changes outside the transaction must bear repeating.
            UnidadeDeTrabalho unidade(origem);
            trabalho(unidade);
            if (origemCommit.isEmpty())
                unidade.commit();
            else
                unidade.commit(origemCommit);
        });
        return true;
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const RecusaOS& recusa) {
        // The unit was already destroyed while the exception unwound, so the box does not hold the
        // order's locks while it waits for the user. The specific handlers must stay above the one
        // for std::exception, which would otherwise catch the refusals derived from it and add the
        // cancellation text.
        ExibeMsg(recusa.mensagem(), recusa.titulo(), recusa.tipo());
        return false;
    } catch (const VendaRecusada& recusa) {
        ExibeMsg(recusa.mensagem(), QStringLiteral("ATENÇÃO"), MsgAviso);
        return false;
    } catch (const DuplicataBaixadaNaoSai& recusa) {
        ExibeMsg(recusa.mensagem(), QStringLiteral("ATENÇÃO"), MsgAviso);
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), tituloErro, MsgErro);
        return false;
    }
}

VendaGuardada Trava_OS(
    int chave, MudancaVenda mudanca, const std::optional<SituacaoOS>& vista, TDescTransacao& transacao)
{
    VendaVista visto;
    visto.naTela = false;
    if (vista) {
        // The expected state comes from the status read earlier, not from a new query; reading it
        // again here would hide a change made in between.
        visto.estado = Estado_Venda(EspecieVenda::OrdemServico, vista->status, QStringLiteral("N"));
        visto.tipo = vista->tipo;
        visto.numero = vista->numero;
    }
    return Trava_Venda_Guardada(transacao, chave, mudanca, visto);
}

void Grava_Status_OS(const VendaGuardada& os, MudancaVenda mudanca, const QString& atribuicoes,
    const QVariantList& valores, TDescTransacao& transacao)
{
    // The new status is derived from the locked state and the change, so callers cannot pass one
    // that disagrees. It goes into the text without a placeholder, so the first value still
    // belongs to the first "?" of the assignments.
    QString todas = QStringLiteral("STATUS = '%1'").arg(Status_Venda(Estado_Apos_Mudanca(os, mudanca)));
    if (!atribuicoes.isEmpty())
        todas += QStringLiteral(", ") + atribuicoes;
    Grava_Mudanca_Venda(transacao, os, todas, valores);
}

VendaGuardada Muda_Status_OS(int chave, MudancaVenda mudanca, const QString& atribuicoes, const QVariantList& valores,
    const std::optional<SituacaoOS>& vista, TDescTransacao& transacao)
{
    // The handle is taken before the write, so the caller receives the order as it stood when
    // locked.
    const VendaGuardada os = Trava_OS(chave, mudanca, vista, transacao);
    Grava_Status_OS(os, mudanca, atribuicoes, valores, transacao);
    return os;
}

RecusaOS Recusa_Status_OS(
    const QString& status, const QString& acao, const QString& acaoPermitida, const QString& permitido)
{
    // Anything other than "A" or "F" is named "Quitada", so the permitted status has to be one of
    // the three constants.
    const QString nome = permitido == kStatusAbertaOS ? QStringLiteral("em aberto")
        : permitido == kStatusFechadaOS               ? QStringLiteral("Fechada")
                                                      : QStringLiteral("Quitada");
    return RecusaOS(QStringLiteral("Status da O.S. \"%1\" inválido para %2.|Status permitido para %3 é \"%4\" (%5).")
                        .arg(status, acao, acaoPermitida, permitido, nome),
        QStringLiteral("ATENÇÃO"));
}

} // namespace pellurix
