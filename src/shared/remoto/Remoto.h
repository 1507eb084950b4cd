#pragma once

#include "shared/core/Decimal.h"
#include "shared/remoto/BaseRemota.h"

#include <QString>

// The remote installation mode: a workstation that cannot reach the store's server sends its finished
// sales to the store's cashier through the web MySQL base, and the cashier reads their plans there.
namespace pellurix::remoto {

// Where the data of the sale being handled live: "LOCAL" (initial) or "REMOTO"; callers set it first.
QString& sOrigemDados();
inline const QString kOrigemLocal = QStringLiteral("LOCAL");
inline const QString kOrigemRemota = QStringLiteral("REMOTO");

// "OK" in sInstalacaoRemota.
bool Instalacao_Remota();
// The firm's client code in the base (CONFIG "FTP-CodigoClienteNorvadesk"), digits only without leading zeros,
// "0" when none (zeros alone included).
QString Codigo_Cliente_Norvadesk();

// False, with the box that names the setting, when the firm's client code is not configured: the sale
// would otherwise be filed under the code every such firm shares.
bool Confere_Codigo_Cliente_Remoto();

// True at once outside a remote installation; otherwise connects with the retry ("Não" answers false).
bool Conecta_MySQL_Remoto();
// False at once outside a remote installation; an error is shown and answers false.
bool Desconecta_MySQL_Remoto();
// The rows of a statement on the connected base (values bound); false with the error text.
bool Executa_Select_MySQL(const QString& sql, const QVariantList& valores, LinhasRemotas& linhas, QString& erro);

// Sends the local sale to the cashier: an earlier copy is removed and the header, items and payment lines
// inserted in one transaction of the base, so the cashier sees the whole sale or nothing.
bool Envia_Venda_Caixa_MySQL(int chave);
// Removes the firm's rows of the sale (after its coupon), in one transaction.
bool Exclui_Venda_Remota_MySQL(int chave);

bool Plano_E_Cartao(int plano, const QString& origem);
bool Plano_E_Cheque_Consulta(int plano);
bool Plano_E_Cartao_Ou_Cheque_Consulta(int plano);
bool Plano_E_Dinheiro(int plano);
void Natureza_Plano_Pagamento(int plano, QString& natureza);
Decimal Total_Itens_Venda(int chave, const QString& origem);

// Uploads by FTP are not made by an installation: both answer false and their callers go on.
bool Envia_Arquivo_Impressao_FTP(const QString& arquivo);
bool Envia_Arquivo_FTP(const QString& arquivo, const QString& pastaRemota);

} // namespace pellurix::remoto
