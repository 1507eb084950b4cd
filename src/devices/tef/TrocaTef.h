#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// The file exchange with the card network's standard manager: the request "REQ\IntPos.001" handed over
// in its folder, the status "RESP\IntPos.Sts" that acknowledges it and the answer "RESP\IntPos.001", one
// field a line ("000-000 = CRT"). One exchange at a time; the answer of an approved sale stays in the
// manager's folder until it is confirmed or not confirmed.
namespace pellurix::tef {

QString TEF_NomeAdministradora(int indice);
int TEF_IndiceAdministradora(const QString& nome);

// The identification counter "Tefserial.conf" [SERIAL] NSU.
int TEF_LeNSU();
int TEF_ProximoNSU(bool avancar);

// Selects the manager of the network (kept until the next selection); index 5 keeps the previous one.
void selecionarGerenciador(int rede);

int TEF_EnviaSolicitacao(const QString& header, int transacao);
int TEF_AguardaStatus(const QString& header, qint64 identificacao);
int TEF_AguardaResposta(const QString& header, qint64 identificacao, int transacao);
int TEF_CopiaResposta(bool flag, int transacao);
// The answer a confirmation or non-confirmation names (1 when there is one): the transaction's own copy, taken when its
// approval was processed, else the manager's; the manager's folder holds the last answer only, another card's once a
// second card of the sale was approved.
int TEF_RespostaDaTransacao(int transacao);
void TEF_ArmazenaCampo(const QString& header, const QString& chave, const QString& valor);
// The request line of the key for the header; empty when the header does not write it.
QString TEF_GravaCampo(const QString& header, const QString& chave);
bool TEF_VerificaGerenciadorAtivo(int transacao);
bool TEF_VerificaPastasGerenciadores();
bool TEF_ApagaArquivosTroca(int transacao);

// Files of the exchange.
QString arquivoRespostaGerenciador(); // manager's RESP\IntPos.001
QString arquivoRespostaLocal(int transacao); // mirror's RESP\IntPos.nnn
QString arquivoBackupResposta(int transacao); // work folder's IntPos.nnn
QString arquivoImagem(int transacao); // TEF<nnn>_<nnn>.Imp
QString arquivoImagemTemporaria(int transacao); // TEF<nnn>.Imp
QString arquivoParcelas(int transacao); // TEF<nnn>Parc.txt
QString arquivoNaTrabalho(const QString& nome);

// A line's key and value as the manager's files carry them.
QString chaveDaLinha(const QString& linha);
QString valorDaLinha(const QString& linha);
// The amount of field 003-000: two decimals, every separator removed (12,50 -> "1250").
QString valorSemVirgula(const Decimal& valor);

// Ends a manager this program started (by its process id); a manager started by anyone else is left alone.
void encerrarGerenciadoresIniciados();

} // namespace pellurix::tef
