#pragma once

#include "finance/receivables_payables/retorno/RegistrosRetorno.h"
#include "shared/core/Erros.h"

#include <QStringList>

// Reading a bank return file whole before anything acts on it: Windows-1252 text, every line of exactly 400
// characters (its line end aside), the bank named by the header, each record read by that bank's layout.
namespace pellurix::retorno {

inline constexpr int kTamanhoRegistro = 400;

// Why a file cannot be read; the message names the file and the line.
class ErroArquivoRetorno : public Erro {
public:
    using Erro::Erro;
};

// The file's records; `primeiraOrdem` numbers its first transaction record (the report runs the numbering
// on from one file to the next). Raises ErroArquivoRetorno.
ArquivoRetorno Le_Arquivo_Retorno(const QString& caminho, int primeiraOrdem = 1);

// The files a path names: the file itself, or with "*" and "?" in its name every matching file of its
// folder, matched without regard to case and taken in name order. Empty for a blank path.
QStringList Arquivos_Do_Caminho(const QString& caminho);

} // namespace pellurix::retorno
