#pragma once

#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/VendaGuardada.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// A stored service order as the lifecycle actions see it (status, edit flag, number, client), and the way
// each action writes: one unit of work whose status change goes through the order's door, so an order changed on
// another workstation since it was read is refused, naming what it did, instead of being written twice.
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

// Inside the unit: the order's header taken by its door (locked, its state read from the stored row), `mudanca`
// allowed from that state by the table, and the state it leaves written with the other assignments ("DATA_FECHAMENTO
// = ?, ..."; their values in `valores`) and the next count of changes. `vista`: what the action read before its
// question (its status; std::nullopt when it read nothing): an order another workstation changed since is refused
// naming what it did ("A O.S. OS01-1 foi fechada em outra estação depois de escolhida nesta tela."); nothing is
// written. The refusal is a VendaRecusada.
VendaGuardada Muda_Status_OS(int chave, MudancaVenda mudanca, const QString& atribuicoes, const QVariantList& valores,
    const std::optional<SituacaoOS>& vista, TDescTransacao& transacao);
// Its two halves, for an action that reads the locked order before it writes: the door, then the write.
VendaGuardada Trava_OS(
    int chave, MudancaVenda mudanca, const std::optional<SituacaoOS>& vista, TDescTransacao& transacao);
void Grava_Status_OS(const VendaGuardada& os, MudancaVenda mudanca, const QString& atribuicoes,
    const QVariantList& valores, TDescTransacao& transacao);

// "Status da O.S. "<status>" inválido para <acao>.|Status permitido para <acaoPermitida> é "<permitido>" (<its
// name>)."
RecusaOS Recusa_Status_OS(
    const QString& status, const QString& acao, const QString& acaoPermitida, const QString& permitido);

} // namespace pellurix
