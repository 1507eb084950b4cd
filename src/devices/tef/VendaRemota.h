#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

// A sale kept in the remote installation's base, as the TEF payments and the coupon read it. The remote
// installation's interface installs it; where that mode is not built there is none, and the routines refuse
// a remote sale with a message. Reads raise Erro on failure (the callers retry).
namespace pellurix::tef {

struct PagamentoRemoto {
    int codigoPlano = 0;
    QString natureza;
    QString indiceEcf;
    QString nomeEcf;
    Decimal valor;
    QDate vencimento;
    int ordem = 0;
    QString administradoraTef;
};

struct ItemRemoto {
    int ordem = 0;
    QString codigoProduto;
    QString nomeProduto;
    QString codigoTributo;
    Decimal quantidade;
    Decimal valorTotal;
};

struct VendaRemotaLida {
    Decimal totalLiquido;
    Decimal recebido;
    QString cpfCnpj;
    QString nomeCliente;
    // The sale's discount minus its freight, as the remote base computes them.
    Decimal descontoMenosFrete;
    std::vector<ItemRemoto> itens;
    std::vector<PagamentoRemoto> pagamentos; // by CODIGO_PLANO
};

class BaseRemotaVenda {
public:
    virtual ~BaseRemotaVenda() = default;
    // The sale of the key for this client (CONFIG "FTP-CodigoClienteNorvadesk"), its lines by CODIGO_PLANO.
    virtual VendaRemotaLida venda(int chave) = 0;
    virtual std::vector<PagamentoRemoto> pagamentos(int chave) = 0;
    // Exclui_Venda_Caixa_MySQL.
    virtual bool excluirVenda(int chave) = 0;
};

void definirBaseRemotaVenda(std::unique_ptr<BaseRemotaVenda> base);
// Null where the remote mode is not built.
BaseRemotaVenda* baseRemotaVenda();
// The box of a remote sale where the remote mode is not built.
void avisarRemotoIndisponivel();

} // namespace pellurix::tef
