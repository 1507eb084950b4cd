#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

// A sale kept in the remote installation's base, as the TEF payments and the coupon read it: by default the
// web MySQL base of the remote mode (only this firm's rows); tests install their own. Reads raise Erro on
// failure (the callers retry).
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

// The sale over the web MySQL base of the remote mode.
std::unique_ptr<BaseRemotaVenda> Base_Remota_Venda_Web();
// Installs a base; nullptr goes back to the web one.
void definirBaseRemotaVenda(std::unique_ptr<BaseRemotaVenda> base);
BaseRemotaVenda* baseRemotaVenda();
// The box of a remote sale where no base can serve it.
void avisarRemotoIndisponivel();

} // namespace pellurix::tef
