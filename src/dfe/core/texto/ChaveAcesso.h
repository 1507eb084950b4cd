#pragma once

#include <QDate>
#include <QString>

// The 44-character access key of a fiscal document: state (2), YYMM (4), issuer CNPJ or CPF (14), model
// (2), series (3), number (9), emission type (1), numeric code (8), check digit (1). Positions are counted
// from 1. Keys are judged on their digits, so masks and blanks do not matter; an issuer with an
// alphanumeric CNPJ keeps its letters (positions 7-18), which count as their code minus 48 in the check.
namespace pellurix::dfe {

// The characters a key is judged on: its letters and digits when they form a key with an alphanumeric
// CNPJ (after the letters of a document's Id, "NFe"), otherwise its digits alone (so "NFe3524..." and
// "3524 ..." both give the 44 digits).
QString CaracteresChave(const QString& chave);
// An event's Id without its "ID" (event type, key, sequence), letters and digits only: what names its
// files, the letters of an alphanumeric CNPJ kept.
QString CaracteresIdEvento(const QString& id);
// The CNPJ or CPF as the key and the XML take it: a text shaped as an alphanumeric CNPJ upper-cased
// without its mask, otherwise the digits.
QString DocumentoSemMascara(const QString& documento);

// Modulo 11 with the weights 4329876543298765432987654329876543298765432; false unless the 43
// characters given are digits (or letters of an alphanumeric CNPJ).
bool CalcularDigitoChave(const QString& chave43, int& digito);
QString GerarChaveAcesso(int codigoUF, const QDate& emissao, const QString& cnpjCpf, int serie, int numero,
    int tipoEmissao, int codigoNumerico, int modelo, int digitoExtra = -1);
// Check digit, state, YYMM and the issuer's CPF or CNPJ; never raises.
bool ValidarChave(const QString& chave);

// The numeric code of a new document, drawn from the system's cryptographic generator: uniform below
// 99999999 (8 digits) or 9999999 (7), never the document number nor a repeated digit or ascending run.
int GerarCodigoDFe(int numeroDocumento, int digitos = 8);
bool ValidarCodigoDFe(int codigo, int numeroDocumento, int digitos = 8);

QString FormatarChaveAcesso(const QString& chave); // groups of four separated by blanks
QString FormatarNumeroDocumento(const QString& numero); // "000.001.234"

int ExtrairUFChaveAcesso(const QString& chave);
QString ExtrairModeloChaveAcesso(const QString& chave);
int ExtrairSerieChaveAcesso(const QString& chave);
int ExtrairTipoEmissaoChaveAcesso(const QString& chave);
// Raises EDfxDFeException when the model is not a number.
int ExtrairCodigoChaveAcesso(const QString& chave);
int ExtrairDigitoChaveAcesso(const QString& chave);
// The issuer's CPF (11) or CNPJ (14), by model, series and emission type.
QString ExtrairCNPJCPFChaveAcesso(const QString& chave);

} // namespace pellurix::dfe
