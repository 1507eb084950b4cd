#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

// "Listagem de NCM, Código de Barras e Tributações": the products of the logged branch whose NCM or barcode is
// missing or wrong, with the branch's tax data, and the two review files ("Enviados\", CSV and fixed-width TXT)
// an accountant corrects them from. Nothing is written to the database.
namespace pellurix {

struct LinhaListagemNCM {
    QString codigo;
    QString nome;
    QString codigoBarra; // as stored
    QString codBarra; // "( BRANCO )", "( INVALIDO )" or the barcode
    QString codigoMercosul; // as stored
    QString ncm; // "( BRANCO )", "( NAO_CADASTRADO )" or the NCM
    Decimal aliqIcms;
    Decimal reducaoBc;
    QString codigoTributo;
    QString csosn;
    QString cst;
    Decimal aliqIpi;
    Decimal custo;
    Decimal venda;
    Decimal estoque; // the logged branch's stock
    int filial = 0;
    QString desativado;
};

// The rows of the logged branch that have a tax row and a price of group 1, by name, the service product
// (000000001.98) left out; only those with a wrong NCM or barcode unless `validos`; deactivated products only
// with `desativados`.
QList<LinhaListagemNCM> Lista_NCM_CodBarras(bool validos, bool desativados);

enum class CorListagem { Correto, Invalido, Desativado };
CorListagem Cor_Linha_Listagem(const LinhaListagemNCM& linha);

// "1" (Simples): the CSOSN column; any other regime the CST.
bool Listagem_Usa_CSOSN();

// The file lines (without line ends). `csosn` picks the tax-situation column; `filial` names the stock column.
QStringList Linhas_CSV_Listagem(const QList<LinhaListagemNCM>& linhas, bool csosn, int filial);
QStringList Linhas_TXT_Listagem(const QList<LinhaListagemNCM>& linhas, bool csosn, int filial);

inline const QString kArquivoCsvListagem
    = QStringLiteral("Arq_PlanilhaExcel_de_Produtos_com_NCM_CodBarras_Para_Conferencia.csv");
inline const QString kArquivoTxtListagem = QStringLiteral("Arq_TXT_de_Produtos_com_NCM_CodBarras_Para_Conferencia.txt");

// Writes the lines, Windows-1252 with CR LF, as the file of that name in the program's "Enviados\" folder
// (created when missing), replacing an older one whole. The path written; empty after a failure (told).
QString Grava_Arquivo_Listagem(const QString& nome, const QStringList& linhas);

// After a file is written: the box with its path, then the destination address asked (an invalid one asked
// again); empty when the user gives none.
QString Pede_Email_Listagem(const QString& caminho, bool csv);

// The message that carries the file.
inline const QString kAssuntoListagem
    = QStringLiteral("Lista de produtos para conferéncia de NCM/Cod_Barras Válidos/Tributos");
QString Corpo_Email_Listagem();

} // namespace pellurix
