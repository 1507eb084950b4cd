#pragma once

#include "shared/estoque/MovimentoEstoque.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

namespace pellurix {

struct TDescTransacao;

// The stock ledger (MOV_ESTOQUE) in the caller's unit of work: every change of a stock column is a row naming its
// document, line and reason, written with it, so the column is the sum of its rows and a reversal can undo what the
// document moved instead of what today's settings, holder or recipe would move. One prepared insert serves every row
// of the unit.
class RazaoEstoque {
public:
    explicit RazaoEstoque(TDescTransacao& transacao);
    ~RazaoEstoque();
    RazaoEstoque(const RazaoEstoque&) = delete;
    RazaoEstoque& operator=(const RazaoEstoque&) = delete;

    TDescTransacao& transacao() const { return m_transacao; }
    // Adds the line's delta to its column of `filial` ("col = coalesce(col, 0) + ?": another workstation's movement
    // in between is never overwritten) and records the movement.
    void mover(const LinhaEstoque& linha, int filial, const OrigemEstoque& origem);
    // Records a movement whose column the caller's own statement moved by the line's delta (one that also guards the
    // stock or answers it).
    void anotar(const LinhaEstoque& linha, int filial, const OrigemEstoque& origem);

private:
    struct Insercao;
    TDescTransacao& m_transacao;
    std::unique_ptr<Insercao> m_insercao;
};

// What a document's rows moved of one stock row on one of its lines, summed (reversals included).
struct MovimentoGuardado {
    int linha = 0;
    QString tabela;
    QString codigo;
    int filial = 0;
    Decimal exato;
    Decimal delta;
};

// Whether the ledger holds the document's movements: every document of a database the ledger began with, and those
// saved after it began in one an earlier version started (MOV_ESTOQUE_INICIO). An older document moved stock the ledger
// never saw: it is reversed by the stock rule as it stands now.
// Both read in the unit in use (TransacaoEmUso), or as committed outside one.
bool Documento_No_Razao(const DocumentoEstoque& documento);
// The document's movements still standing (a line and stock row whose rows sum to nothing is left out).
QList<MovimentoGuardado> Movimentos_Do_Documento(const DocumentoEstoque& documento);
// The stock rows of the movements taken in the one order every stock writer uses (Trava_Estoques_Em_Ordem).
void Trava_Estoques_Dos_Movimentos(TDescTransacao& transacao, const QList<MovimentoGuardado>& movimentos);
// Undoes every movement of the document still standing, whatever the settings, holders and recipes are now: each
// row's opposite is recorded for `motivo` and its column moved back, the rows taken in the stock writers' order first.
// A document that moved nothing gives nothing back.
void Desfaz_Movimentos_Documento(RazaoEstoque& razao, const DocumentoEstoque& documento, MotivoEstoque motivo);
// Gives back `parte` of `total` units of a document's line (a return of part of a sale line): each stock row keeps
// the share of the line's movement that stays, and its column moves by the difference of the rounded cumulative
// quantities, so a line returned unit by unit ends exactly where it began.
void Devolve_Parte_Da_Linha(RazaoEstoque& razao, const DocumentoEstoque& documento, int linha, const Decimal& parte,
    const Decimal& total, MotivoEstoque motivo);

// Every product's (`tabela` PRODUTOS) or sub-product's stock of `filial` set to zero, each column's value recorded as
// taken out for `origem`, in one statement each (a register's "zero the stock").
void Zera_Estoques_Da_Filial(TDescTransacao& transacao, const QString& tabela, int filial, const OrigemEstoque& origem);

// A product deleted for good takes its ledger rows with it (its stock columns go with its row).
void Apaga_Razao_Do_Produto(TDescTransacao& transacao, const QString& codigo);

// The moment the ledger began in a database an earlier version started; none when it holds every movement.
std::optional<QDateTime> Inicio_Razao_Estoque();
// What the ledger moved of the products' rows of `filial` from `desde` on, by product code (read outside any unit).
QHash<QString, Decimal> Movimentos_Produtos_Desde(const QDateTime& desde, int filial);

// A purge deletes documents of `tipo` whose keys `selecaoChaves` selects (one column, its values bound in order): their
// ledger rows go with them, and each stock row and branch they moved keeps their sum in one carried-forward row ("SAL",
// at the moment of the latest row it replaces), so every column still equals its ledger.
void Transporta_Movimentos_Estoque(TDescTransacao& transacao, TipoDocEstoque tipo, const QString& selecaoChaves,
    const QVariantList& valores);

} // namespace pellurix
