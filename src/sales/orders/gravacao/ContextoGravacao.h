#pragma once

#include "sales/orders/gravacao/PedidoParaGravar.h"
#include "shared/config/ConfigFixada.h"
#include "shared/logs/LogDiversos.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

// What one save of a new document decides before its unit of work opens (settings, rights, shift,
// questions) and what the steps inside it share. Nothing inside the unit of work asks the user.
namespace pellurix {

struct TDescTransacao;

// A step inside the unit of work failed: the save rolls back, then tells the user this text.
struct FalhaGravacao : std::exception {
    QString texto;
    QString titulo;
    FalhaGravacao(QString t, QString ti)
        : texto(std::move(t))
        , titulo(std::move(ti))
    {
    }
    const char* what() const noexcept override { return "falha na gravacao do pedido"; }
};

struct ContextoGravacao {
    explicit ContextoGravacao(const PedidoParaGravar& p)
        : pedido(p)
    {
    }

    const PedidoParaGravar& pedido;
    // The settings, each read once for the whole save.
    const Config_Fixada configFixada;
    // The save log's switch, read once for the whole save and its hundreds of log lines.
    const Log_Pedido_Fixado logFixado;
    QString sigla; // "PED" / "ORC"
    QString prefixoLog; // "ARQ_LOG=<save log>" when the save log is on, else empty
    QString colunaEstoque; // "ESTOQUE_ATUAL_FILIAL<n>" of the stock branch
    QString codigoVendedor; // "001"
    QString codigoEntregador; // "001"
    QString turno;
    QTime hora; // the database server's time
    bool quitarAVista = false; // settled at once (STATUS "Q")
    bool baixarEstoque = false; // Pedido-Bx_Estoque_Pedido "S" (orders only)
    bool vendaSemEstoqueProibida = false; // GERAL-PERMITIR_VENDER_SEM_TER_NO_ESTOQUE "N"
    bool proibirEstoqueNegativo = false; // the same and no marker file
    QString produtoGorjeta; // the waiter's charge: like a service, it moves no stock
    bool faturado = false; // Pedido-Faturar_Dcto_Emitido "S"
    bool nuncaGerarReceber = false; // Geral-NuncaGerarContasReceber "S"
    bool custoMedio = false; // Produtos-CustoLucroVenda 1: profit over CUSTO_MEDIO, else PCO_CUSTO
    std::function<void(const QString&)> andamento;

    // Drawn inside each try.
    int chave = 0;
    QString numero;
    // Found by the detail writers, for the mirror file: unit cost and description complement by item.
    mutable QHash<int, std::optional<Decimal>> custosItens;
    mutable QHash<int, QString> complementosItens;
    QList<qint64> transferenciasFeitas; // written in this try
    // The stock movements of the items, for their audit lines once the document has its number:
    // "PROD=<code> ANT=<before> VENDA=<sold> ATU=<after>".
    mutable QStringList auditoriaItens;

    bool pedido_() const { return pedido.tipo == TipoPedido::Pedido; }
    // The table argument of a logged write: "<prefix>|<tag>|<TABLE>", or the bare table without a log.
    QString tabela(const char* tag, const QString& nome) const;
    void mostrar(const QString& linha) const;
    void log(const QString& id, const QString& texto) const;
};

} // namespace pellurix
