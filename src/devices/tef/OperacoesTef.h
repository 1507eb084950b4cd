#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// The TEF operations of a sale's card and cheque lines: preparing a transaction, the card sale (CRT), the
// cheque consultation (CHQ), the cancellation (CNC), the approval turned into a receipt image, the records
// kept for recovery ("TransaTEF.INI", "FormasPG_TEF.tmp"), confirmation (CNF) and non-confirmation (NCN).
namespace pellurix::tef {

inline const QString kArquivoTransacoes = QStringLiteral("TransaTEF.INI");
inline const QString kArquivoFormas = QStringLiteral("FormasPG_TEF.tmp");
// TransaTEF.INI [DadosTransacao]: the coupon document key of the sale the last recorded transaction pays.
inline const QString kChaveVendaDoCartao = QStringLiteral("TEF-Ultimo_Doc_Chave");

void TEF_DefineNumeroTransacao(int n);
void TEF_LimpaTransacoes();
// Fills entry `linha` (1-based) of the per-sale table and makes it the current TEF line.
void definirParcelaTef(int linha, int chaveVenda, const QString& nomePlano, const QString& indiceEcf,
    const QDate& vencimento, const Decimal& valor, int tipoTransacao);

bool TEF_InicializaTransacao(int rede);
int TEF_EfetuaPagamento(int codigoPlano, const QString& nomePlano, int transacao, int rede, const Decimal& valor,
    const QString& numeroCupom);
bool TEF_PagamentoCartao(
    const QString& nomePlano, const QString& numeroCupom, int rede, int transacao, const Decimal& valor);
bool TEF_PagamentoCheque(const QString& numeroCupom, int rede, const Decimal& valor);
bool TEF_CancelaTransacao(int transacao);
int TEF_ProcessaAprovacao(int transacao);
bool TEF_RegistraTransacao(const QString& header);
QString TEF_NumeroCV(const QString& rede, const QString& header, const Decimal& valor);
bool TEF_GravaUltimaAdministradora(const QString& rede);
bool TEF_ConfirmaTransacao(int transacao);
int TEF_NaoConfirmaTransacao(int transacao);
int TEF_FinalizaArquivos(int transacao);
int TEF_ContaFormasPagamento(bool tef, int chaveVenda);
int TEF_AdministradoraDaVenda(int chaveVenda);
int TEF_TipoGerenciador(const QString& rede);
int TEF_AdministradoraDoGerenciador(int tipo);
bool TEF_LiberaImpressora(bool liberar);
void TEF_ApagaComprovantes(int quantidade, int transacao);

// The plan's nature begins with "CARTAO" / is "CHQ C/CONS." (PLANOS_PG).
bool Plano_E_Cartao(int codigoPlano);
bool Plano_E_Cheque_Consulta(int codigoPlano);

// The network name of the last transaction recorded ("TransaTEF.INI" [DadosOperacao]).
QString ultimaAdministradoraOperada();

} // namespace pellurix::tef
