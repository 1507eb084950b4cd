/*
 * Keeps a timestamp in VEN_NF while a cancellation event is on its way and settles the marks left
 * behind. The order is register, send, then forget once the cancellation is stored. The sweep
 * takes the notes for which that last step never came, has the callback consult each one and then
 * reads VEN_BASIC again to decide whether the mark may go. Each mark is written or cleared in a
 * unit of work committed at once.
 */
#include "shared/fiscal/CancelamentoEnviado.h"

#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ConsultaChaveNF.h"

#include <QDateTime>
#include <QList>
#include <QSqlQuery>

namespace pellurix {

namespace {

struct Marca {
    CancelamentoEnviado nota;
    QDateTime enviado;
};

// Cleared only while it is the mark read: an event sent again meanwhile keeps its own.
void esquecer(qint64 chaveTabela, const QVariant& enviado)
{
    // Both handlers are empty so that a failed clear does not stop the sweep from reaching the
    // remaining notes.
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Cancelamento da nota concluído"));
        QString sql = QStringLiteral("UPDATE VEN_NF SET CANCELAMENTO_ENVIADO = NULL WHERE CHAVE_TABELA = ?");
        QVariantList valores { chaveTabela };
        // Esquece_Cancelamento_Enviado passes an invalid QVariant, which leaves the condition out
        // and clears whatever mark is there.
        if (enviado.isValid()) {
            sql += QStringLiteral(" AND CANCELAMENTO_ENVIADO = ?");
            valores << enviado;
        }
        RodaSqlGenerico(sql, unidade, valores);
        unidade.commit();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception&) {
    }
}

bool guardadaCancelada(qint64 chaveTabela)
{
    return Consulta_Valor_SQL(
               QStringLiteral("SELECT COALESCE(CANCELADO, 'N') FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveTabela })
               .toString()
               .trimmed()
        == QLatin1String("S");
}

} // namespace

void Registra_Cancelamento_Enviado(qint64 chaveTabela)
{
    UnidadeDeTrabalho unidade(QStringLiteral("Cancelamento da nota enviado"));
    RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET CANCELAMENTO_ENVIADO = ? WHERE CHAVE_TABELA = ?"), unidade,
        { plataforma::agora(), chaveTabela });
    unidade.commit();
}

void Esquece_Cancelamento_Enviado(qint64 chaveTabela)
{
    esquecer(chaveTabela, QVariant());
}

int Conclui_Cancelamentos_Enviados(
    const QString& tipoDoc, const std::function<QString(const CancelamentoEnviado&)>& consultar)
{
    // The rows are copied out before the loop because consultar and esquecer write to the database
    // while the notes are walked.
    QList<Marca> marcas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT N.CHAVE_TABELA, N.CHAVE_NFE, B.FILIAL, N.CANCELAMENTO_ENVIADO FROM VEN_NF N JOIN "
                       "VEN_BASIC B ON B.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.CANCELAMENTO_ENVIADO IS NOT NULL AND "
                       "B.TIPO_DOC = ? AND COALESCE(B.CANCELADO, 'N') <> 'S' AND TRIM(N.STATUS_NF) IN ('100', '150') "
                       "ORDER BY N.CHAVE_TABELA"),
        { tipoDoc });
    while (q.next())
        marcas << Marca { { q.value(0).toLongLong(), Chave_Acesso_Valida(q.value(1).toString()), q.value(2).toInt() },
            q.value(3).toDateTime() };
    int canceladas = 0;
    for (const Marca& m : marcas) {
        if (m.nota.chaveAcesso.isEmpty())
            continue;
        const QString situacao = consultar(m.nota);
        // Read only after consultar, which is what may store the cancellation: before it, no
        // selected row is 'S'. With an empty answer and the row still not 'S' the mark stays;
        // answered as authorised, it is cleared but not counted.
        const bool cancelada = guardadaCancelada(m.nota.chaveTabela);
        // Cancelled there and not stored so here (what goes with it could not follow yet): kept for the next time.
        if (!Status_Autorizada_Sefaz(situacao) && !cancelada)
            continue;
        esquecer(m.nota.chaveTabela, m.enviado);
        if (cancelada)
            ++canceladas;
    }
    return canceladas;
}

} // namespace pellurix
