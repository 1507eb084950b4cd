#pragma once

#include "shared/core/Erros.h"
#include "shared/estados/EstadosDocumentos.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

// A sales document as it is stored when a change of it starts (a save, a closing, a settlement or its cancellation,
// a cancellation, a return, a note made from it): its header row locked for the unit of work, the count of its
// changes and its state. The change is decided from this, never from what a screen loaded: a screen or an action
// whose copy is older than it, or a change its state does not allow (EstadosDocumentos), is refused in words, naming
// what happened, and nothing is written.
namespace pellurix {

struct TDescTransacao;

struct VendaGuardada {
    qint64 chave = 0;
    QString tipo; // TIPO_DOC
    QString numero; // NR_PED_ORC_OS
    int filial = 0;
    int versao = 0; // VERSAO: the changes of its header so far
    EspecieVenda especie = EspecieVenda::Pedido;
    EstadoVenda estado = EstadoVenda::Fechada;
    QString vinculoTipo; // VINCULO_TIPO_DOC
    QString vinculo; // VINCULO_DOC
};

// What the screen loaded, or what the action read before its question: the count of changes, the state. A count
// that differs from the stored one refuses the change, naming what happened since.
struct VendaVista {
    std::optional<int> versao;
    std::optional<EstadoVenda> estado;
    QString tipo, numero; // how the refusal names a document deleted meanwhile
    bool naTela = true; // "depois de aberta nesta tela"; false: "depois de escolhida nesta tela"
};

// The document changed, was deleted or is in a state the change may not start from: nothing is written.
class VendaRecusada : public Erro {
public:
    using Erro::Erro;
};

// Locks the header of the document `chave` in the unit and reads it. Raises VendaRecusada when it is gone, when the
// view's count or state is not the stored one, or when `mudanca` may not start from the stored state. A lock another
// workstation's committed change made stale is taken again, on what that change left.
VendaGuardada Trava_Venda_Guardada(
    TDescTransacao& transacao, qint64 chave, MudancaVenda mudanca, const VendaVista& vista = {});

// The header locked and read, with no change asked (nothing when the row is gone): for a writer that changes the
// document only when its state allows, and otherwise leaves it as it is.
std::optional<VendaGuardada> Le_Venda_Travada(TDescTransacao& transacao, qint64 chave);

// The settlements of a sale's receivables, through its door. The last one paid settles a closed sale ("Q" and the day
// of the payment); a settlement cancelled takes a settled sale back to closed ("F"), never further. A sale in any
// other state (open, cancelled, settled already) is left as it is.
void Quita_Venda_Guardada(TDescTransacao& transacao, qint64 chave, const QDate& pagamento);
void Desfaz_Quitacao_Venda_Guardada(TDescTransacao& transacao, qint64 chave);

// Raises VendaRecusada when `mudanca` may not start from the stored state (a second change the same unit makes).
void Exige_Mudanca_Venda(const VendaGuardada& guardada, MudancaVenda mudanca);

// The state the change leaves (the table's), for a document the door let through.
EstadoVenda Estado_Apos_Mudanca(const VendaGuardada& guardada, MudancaVenda mudanca);

// Writes the change on the locked header: "UPDATE VEN_BASIC SET <atribuicoes>, VERSAO = VERSAO + 1 WHERE
// CHAVE_TABELA = ?", the values of the assignments first. A STATUS the table gives is written by the caller in
// `atribuicoes` (Status_Venda(Estado_Apos_Mudanca(...))).
void Grava_Mudanca_Venda(
    TDescTransacao& transacao, const VendaGuardada& guardada, const QString& atribuicoes, const QVariantList& valores);

// "A O.S. OS01-1", "O pedido PED01-7": the document named as the refusals name it.
QString Nome_Documento_Venda(const QString& tipo, const QString& numero);

// The refusal of a change the stored state does not allow, when nobody changed the document meanwhile.
QString Texto_Mudanca_Nao_Permitida(const VendaGuardada& guardada, MudancaVenda mudanca);
// The refusal of a document that changed since it was seen: "A O.S. OS01-1 foi fechada em outra estação depois de
// aberta nesta tela. Nada foi gravado." (`agora` std::nullopt: deleted).
QString Texto_Venda_Mudou(const QString& tipo, const QString& numero, std::optional<EstadoVenda> vista,
    std::optional<EstadoVenda> agora, bool naTela);

} // namespace pellurix
