#pragma once

#include <QString>

// Routines shared by the XML writer and reader and by the readers of the web-service answers; the key
// checks are those of ChaveAcesso.h under the names these callers use.
namespace pellurix::dfe::dfxAuxiliar {

// The number's digits padded with "0" to the width; a longer number keeps its LAST characters.
QString IntToStrZero(qint64 numero, int largura);
bool SomenteNumeros(const QString& texto); // not empty and all 0-9
// First position (from 1), not before inicio, at which the sought text begins; 0 when none.
qsizetype PosDesde(const QString& procurado, const QString& texto, qsizetype inicio = 1);

// Check digit of the first 43 digits of the text; false unless exactly 43 digits were given.
bool CalcularDigitoChave(const QString& texto, int& digito);
bool ValidarChaveAcesso(const QString& chave);
bool ValidarAnoMes(const QString& anoMes);
bool ValidarCodigoUF(int codigo);
bool ValidarCNPJ(const QString& cnpj);
bool ValidarCPF(const QString& cpf);
QString ExtrairModeloChave(const QString& chave);
int ExtrairSerieChave(const QString& chave);
int ExtrairTipoEmissaoChave(const QString& chave);
QString ExtrairDocumentoEmitenteChave(const QString& chave);

} // namespace pellurix::dfe::dfxAuxiliar
