#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A stock transfer between two branches: its header (TRF_BASIC), its lines (TRF_ITENS) and the moves of
// the branches' stock columns they make. Saving, altering and cancelling run in one unit of work each, and
// every stock write adds or subtracts in the statement itself, so a sale that another workstation commits
// meanwhile is never overwritten.
namespace pellurix::estoque {

struct CabecalhoTransferencia {
    qint64 chave = 0; // 0: not saved yet
    QString numeroNF;
    QDate data;
    int origem = 0;
    int destino = 0;
    QString tipoTransf;
    int solicitadoPor = 0;
    int executadoPor = 0;
    QString obs;
    QString status; // "A" (or empty, for rows written before) active; "C" cancelled
    QDate dataCancelamento;
    int canceladaPor = 0;
    qint64 chaveVenda = 0;
    QString pedido; // number of the order that made it (NR_PED_ORC_OS); empty when none
    QString apelidoOrigem, apelidoDestino;

    bool cancelada() const { return !status.trimmed().isEmpty() && status.trimmed() != QLatin1String("A"); }
};

// A line of the list on the screen. The four stock fields preview the move; the save reads them again.
struct ItemTransferencia {
    QString codigo;
    QString nome;
    Decimal qtde;
    Decimal estoqAntOrigem, estoqAtuOrigem, estoqAntDestino, estoqAtuDestino;
    Decimal qtdeTotal; // origin's stock when the item was listed
    qint64 chave = 0;
    int ordem = 0;
    Decimal vrTotCusto, vrTotVenda;
    int tag = 0; // 1: more than the origin holds
    Decimal vendido; // sold at the destination, for imported items
};

struct Transferencia {
    CabecalhoTransferencia cab;
    QList<ItemTransferencia> itens;
};

// The field a refusal puts the focus on.
enum class CampoTransferencia { Nenhum, Origem, Destino, Solicitante, Itens, Quantidade, Codigo, Data };

struct FalhaTransferencia {
    QString texto;
    QString titulo;
    CampoTransferencia campo = CampoTransferencia::Nenhum;
    int linha = -1; // the item row, where one is at fault
};

enum class ModoGravacao { Inclusao, Alteracao };

// A branch code as typed ("01" -> 1); 0 for an empty text or one that is not a number.
int Filial_Digitada(const QString& texto);
// APELIDO of the branch; empty when it is not registered.
QString Apelido_Filial(int filial);
bool Filial_Cadastrada(int filial);

// The checks made before the question "Deseja realmente gravar...": both branches given and different.
std::optional<FalhaTransferencia> Verifica_Filiais_Transferencia(const CabecalhoTransferencia& cab);
// The checks after it: items listed, a date, branches, requester and executor registered, every quantity.
std::optional<FalhaTransferencia> Verifica_Transferencia(const Transferencia& transferencia);

// What the real-time log names of the workstation; the tests fix it.
struct EstacaoDoLog {
    QString ip;
    QString maquina;
    QString usuarioWindows;
};
void definirEstacaoDoLog(std::function<EstacaoDoLog()> fonte);

// Saves a new transfer (a key from the generator the order's automatic transfers share, STATUS "A") or the
// alteration of a stored one (its stock given back, its header and lines written again), moves the stock,
// commits, and answers the real-time log text. The items receive the before and after stocks read inside
// the unit of work. An altered transfer that another workstation cancelled or tied to an order is refused
// with Erro; any failure rolls the whole save back and raises.
QStringList Grava_Transferencia(Transferencia& transferencia, ModoGravacao modo);

// The mirror of a save: "LogPellu\EspelhoLog_Transf\TRF_" + the key in 7 digits + the first free letter
// A..Z + ".txt" (the "Z" file is overwritten once all exist). The error text when it cannot be written.
QString Grava_Espelho_Log(qint64 chave, const QStringList& linhas);
QString Arquivo_Espelho_Log(qint64 chave);

// Cancels a stored transfer from the transfer screen: its stock given back, STATUS "C", canceller and date,
// an audit line per item, in one unit of work. Raises when it is tied to an order or already cancelled.
void Cancela_Transferencia_Tela(qint64 chave);

// The stored transfer with its lines (names from PRODUTOS, the origin's stock as QTDETOTAL) and the number of
// the order that made it. A key without a row gives a header whose key is 0.
Transferencia Carrega_Transferencia(qint64 chave);
// NR_PED_ORC_OS of the newest order whose TRANSF_AUTO is the key, else of the order CHAVE_VENDA names.
QString Pedido_Da_Transferencia(qint64 chave, qint64 chaveVenda);

} // namespace pellurix::estoque
