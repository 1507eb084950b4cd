#pragma once

#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QString>
#include <QVariantList>
#include <functional>

// A stored service order as the lifecycle actions see it (status, edit flag, number, client), and the way
// each action writes: one unit of work whose status change is a compare-and-set, so an order changed on
// another workstation since it was read is refused instead of being written twice.
namespace pellurix {

struct TDescTransacao;
struct TIDDocVenda;

inline const QString kStatusAbertaOS = QStringLiteral("A");
inline const QString kStatusFechadaOS = QStringLiteral("F");
inline const QString kStatusQuitadaOS = QStringLiteral("Q");

struct SituacaoOS {
    bool existe = false;
    QString status;
    QString emEdicao; // upper-cased
    QString tipo;
    QString numero;
    int filial = 0;
    QString cliente; // VEN_ORCA.CLIENTE, for the audit lines
};

// The record the pickers and the print dispatcher pass around, for a stored order.
TIDDocVenda Identidade_OS(const QString& tipo, const QString& numero, int chave);

// With `daFilial` an order of another branch than the logged one reads as not stored (empty status).
SituacaoOS Le_Situacao_OS(int chave, bool daFilial);

// "<acao> O.S. / <number> - NOME : <client>", the audit line of the lifecycle actions.
QString Historico_Acao_OS(const QString& acao, const SituacaoOS& os);

// A refusal met inside the unit of work (the order is no longer in the status the action accepts, a
// receivable stands in the way): the unit rolls back and the box shows this text under its own title.
class RecusaOS : public Erro {
public:
    RecusaOS(const QString& texto, QString titulo, int tipo = MsgAviso)
        : Erro(texto)
        , m_titulo(std::move(titulo))
        , m_tipo(tipo)
    {
    }
    const QString& titulo() const { return m_titulo; }
    int tipo() const { return m_tipo; }

private:
    QString m_titulo;
    int m_tipo;
};

// Runs the writes in one unit of work and commits. A RecusaOS is shown as it is; any other failure as
// "<text>|A Transação será cancelada" under `tituloErro`. True when committed. The origins name the start and
// the commit in the transaction log.
bool Executa_Acao_OS(const QString& tituloErro, const std::function<void(TDescTransacao&)>& trabalho,
    const QString& origem = {}, const QString& origemCommit = {});

// Inside the unit: "update VEN_BASIC set <atribuicoes> where CHAVE_TABELA = ? and STATUS = <de>", the
// assignments' values first. When no row changed (the status moved on meanwhile) raises what `recusa` makes
// of the status the order has now.
void Muda_Status_OS(int chave, const QString& de, const QString& atribuicoes, const QVariantList& valores,
    const std::function<RecusaOS(const QString& statusAtual)>& recusa, TDescTransacao& transacao);

// "Status da O.S. "<status>" inválido para <acao>.|Status permitido para <acaoPermitida> é "<permitido>" (<its
// name>)."
RecusaOS Recusa_Status_OS(
    const QString& status, const QString& acao, const QString& acaoPermitida, const QString& permitido);

} // namespace pellurix
