#pragma once

#include "purchases/DocumentoCompra.h"
#include "purchases/EstoqueCompra.h"
#include "shared/core/Erros.h"
#include "shared/estados/EstadosDocumentos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace pellurix {
struct TDescTransacao;
}

// A purchase as it is stored when a save or a delete of it starts: its header row locked for the unit of work, the
// count of its saves, and the lines it posted. What the unit reverses is this, never the screen's copy, and a screen
// whose copy is older than it is refused, naming who changed or deleted the document meanwhile.
namespace pellurix::compras {

struct CompraGuardada {
    qint64 chave = 0;
    QString tipo; // "NF" posted its lines; "OC" posted nothing
    int filialEstoque = 0; // the branch its lines were posted to
    QString numeroDoc;
    QDate data;
    QList<ItemCarregado> itens; // as stored, each in filialEstoque
    // A product line as stored, in line order.
    struct LinhaDeCusto {
        QString codigo;
        Decimal custo; // unit cost
        bool deuPrimeiroCusto = false; // it gave its product the first average cost
        int ordem = 0;
        // What it met of its product when it came in (none for lines stored before that was recorded).
        std::optional<Decimal> medioAnterior;
        std::optional<Decimal> pcoAnterior;
    };
    QList<LinhaDeCusto> custos;
    bool entrouCustoMedio = true; // its lines entered the average cost (as every purchase stored before the mark)

    bool postouEstoque() const { return tipo == kTipoCompra; }
};

// A save or delete refused on what is stored, in words, under its box's title: nothing is written.
class CompraRecusada : public Erro {
public:
    CompraRecusada(const QString& texto, QString titulo)
        : Erro(texto)
        , m_titulo(std::move(titulo))
    {
    }
    const QString& titulo() const { return m_titulo; }

private:
    QString m_titulo;
};

// The document changed or was deleted on another workstation after this screen loaded it.
class CompraDesatualizada : public CompraRecusada {
public:
    explicit CompraDesatualizada(const QString& texto)
        : CompraRecusada(texto, QStringLiteral("COMPRA ALTERADA EM OUTRA ESTAÇÃO"))
    {
    }
};

// Locks the header of the purchase `chave` in the unit and reads it with its lines. Raises CompraDesatualizada when
// the purchase is gone or was saved since the screen loaded it (`versaoCarregada`, the count the screen read), naming
// the user. Its payables are locked too, and its state (EstadosDocumentos) read from them: a purchase with a payment
// done (paid here or on another workstation since the screen loaded it) is refused for `mudanca` (CompraRecusada:
// "Esta compra tem duplicatas pagas..."); a settlement on another workstation waits for this unit.
CompraGuardada Trava_Compra_Guardada(
    pellurix::TDescTransacao& transacao, qint64 chave, int versaoCarregada, MudancaCompra mudanca);

// The stored lines of a purchase that posted them taken back, each from the branch it was posted to: what its
// ledger rows say they moved (a purchase saved before the ledger began: its lines by the stock rule as it stands).
void Estorna_Compra_Guardada(pellurix::RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria,
    const CompraGuardada& guardada, MovimentoCompra movimento);

// The stock rows a save or delete moves, taken in the one order every stock writer uses.
void Trava_Estoques_Compra(
    pellurix::TDescTransacao& transacao, const QList<ItemCompra>& novas, const QList<ItemCarregado>& guardadas);

// The average cost of every product of the stored lines and of the new ones (at `filialNova`), once the stored lines
// left (when they entered it) and the new ones came in; read before either moves the stock. A delete passes no new lines.
QHash<QString, Decimal> Custos_Medios_Refeitos(pellurix::TDescTransacao& transacao, const CompraGuardada& guardada,
    const QList<ItemCompra>& novas, int filialNova);

// Writes the average costs of `refeitos` into the products, but for the codes in `exceto` (written with their line).
void Grava_Custos_Medios(
    pellurix::TDescTransacao& transacao, const QHash<QString, Decimal>& refeitos, const QStringList& exceto = {});

// A supplier NF-e is posted by one purchase only: raises Erro naming the purchase that holds `chaveNFe` (other than
// `chaveCompra`), marked as a repeat or not. An empty key passes, and so does the original (unmarked) purchase saved
// again with the key it holds beside the repeats marked when the key became unique.
void Exige_Chave_NFe_Livre(pellurix::TDescTransacao& transacao, const QString& chaveNFe, qint64 chaveCompra);
// The same refusal's text, read as committed (empty when no other purchase holds the key).
QString Recusa_Chave_NFe_Ocupada(const QString& chaveNFe, qint64 chaveCompra);
// The refusal of a save the unique index refused because another workstation posted the key at the same moment:
// the purchase that holds it once that one is committed, else that the note is being posted elsewhere right now.
QString Recusa_Chave_NFe_Concorrente(const QString& chaveNFe, qint64 chaveCompra);
// The database refused the save on the purchases' unique access key.
bool Violou_Chave_NFe_Unica(const std::exception& erro);

// The audit line of a delete, which names its user to a screen that still shows the purchase.
QString Historico_Exclusao_Compra(qint64 chave);

} // namespace pellurix::compras
