#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The start-up check of the database's version and keys, the catalogue look-ups and the one-off rate
// maintenance. The system never creates its tables at run time: the upgrade steps it carries bring an older
// database forward, and the check verifies that the keys it relies on are in place.
namespace pellurix {

struct RestricaoEsperada {
    const char* restricao;
    const char* campo;
};
struct TabelaVerificada {
    const char* tabela;
    std::vector<RestricaoEsperada> restricoes;
};
// The tables of the check in check order, each with its expected (constraint, column) pairs.
const std::vector<TabelaVerificada>& Tabelas_Estrutura_Banco();

// The catalogue rows of one table's keys, read from the main connection: column and constraint names
// as stored (padded with blanks).
struct RestricaoLida {
    QString campo;
    QString restricao;
};
using RestricoesTabela = QList<RestricaoLida>;
RestricoesTabela Le_Restricoes_Tabela(const QString& tabela);
RestricoesTabela Le_Restricoes_Tabela(const QString& tabela, const QSqlDatabase& db);
// True at the first row whose constraint name contains `restricao` and whose column contains `campo`.
bool Existe_Restricao_Campo(const RestricoesTabela& linhas, const QString& restricao, const QString& campo);

// The first expected pair missing from the database of the connection, in check order.
struct FaltaEstrutura {
    QString tabela;
    QString restricao;
    QString campo;
};
std::optional<FaltaEstrutura> Primeira_Falta_Estrutura(const QSqlDatabase& db);

// The text of the box for a missing key ("|" breaks the lines).
QString Mensagem_Estrutura_Banco(
    const QString& arquivo, const QString& restricao, const QString& tabela, const QString& campo);

// First reads the database's structure version and brings the database to the program's
// (Atualiza_Estrutura_Banco): a database newer than the program, or an upgrade that failed, ends the start
// after its box (false). Then verifies every key pair in order; at the first missing one shows the error box
// and mails the support (when an address is set), then stops; the start goes on (true). A catalogue error (a
// lost connection) is not caught.
bool Verifica_Estrutura_Banco();
// The progress window of the check (the windows library installs it).
struct AndamentoEstrutura {
    std::function<void(const QString&, int)> mostrar; // text, maximum
    std::function<void(const QString&, int)> atualizar; // text, position
    std::function<void()> fechar;
};
void definirAndamentoEstrutura(AndamentoEstrutura andamento);
bool Mostra_Erro_Banco(const QString& texto, const QString& titulo);

// The support mail of the check: sent through the e-mail subsystem, which installs the sender.
using EnvioEmailSuporte = std::function<bool(
    const QString& destinatario, const QString& assunto, const QString& corpo, const QString& anexos)>;
void definirEnvioEmailSuporte(EnvioEmailSuporte envio);
// Address of the vendor's support mailbox (branch 1's "GERAL-EMAIL_SUPORTE_TECNICO"); none when empty.
QString Email_Suporte_Tecnico();
bool Envia_Email_Suporte(const QString& anexos, const QString& corpo);

// kind 0: column `nome` of `tabela`; 1: index `nome` on `tabela`; 2: generator `nome`. Names as stored.
bool Existe_Objeto_Banco(const QString& nome, const QString& tabela, int tipo);

// The 2024 ICMS rate change of DF (from 21/01/2024) and GO (from 01/04/2024), once per branch.
bool Atualiza_Aliquotas_ICMS_2024();

} // namespace pellurix
