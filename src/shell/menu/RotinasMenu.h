#pragma once

#include <QDate>
#include <QHash>
#include <QString>

// What the main window does besides showing itself: the housekeeping when it is created and shown, the
// version comparison, the texts of its status line and the database-name advice. No window here.
namespace pellurix {

// ---- versions ----

enum class SituacaoVersoes {
    Iguais,
    SistemaDesatualizado, // the program is newer than the installer or the database
    ExecutavelDesatualizado, // the program is older than one of them
};
SituacaoVersoes Compara_Versoes(const QString& instalador, const QString& banco, const QString& programa);

// Compares the installer's (DIVERSOS/VERSAO_SISTEMA of ConfigIB.ini, written when empty or older), the
// database's (GERAL-VERSAO_BANCO of branch 1) and the program's version; on a mismatch tells it and asks
// the technician's master password. False when the program must not go on.
bool Verifica_Versoes();

// ---- status line ----

// "CNPJ:<cnpj>/[<branch name>] [<company name>]"
QString Texto_Status_Empresa();
// " 05 de janeiro de 2024"
QString Texto_Status_Data(const QDate& data);

// ---- housekeeping ----

// Creation: the two order and NFC-e keys of the logged branch written "N" when missing; the program's
// title as VERSAO_PELLURIX (a failure is told, the start goes on); the remote version line.
void Prepara_Configuracao_Menu(const QString& titulo);

// Show: the PROCON notice of a company of the Federal District (questions that may write the footer or
// the NF-e observation).
void Aviso_Procon();

// Show, each statement in a transaction of its own: invoice states never set become empty.
void Limpa_Status_NF();
// Show: sales rows without key deleted; the consumer client's document emptied (a failure is told).
void Limpezas_Documentos();
// Show: the assistant's date, old recovery logs, the CSOSN suggestion of purchase returns and the
// generic NCM.
void Manutencoes_Banco();

// Show: the TEF timings of the user's local settings (milliseconds; seconds for the message pause),
// each with its default when missing, not a number or zero.
QHash<QString, int> Le_Tempos_TEF();

// The database-name advice: true when the path (any case) holds both ".DLL" and "ZOZE".
bool Nome_Banco_Recomendado(const QString& database);

} // namespace pellurix
