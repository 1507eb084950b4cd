/*
 * Builds the field list for cheque printing from a single table with one row per printed item. The
 * table is walked three times, for the print flags, the columns and the lines, with the city name
 * placed between columns and lines. The last pass follows a separate order table instead of the
 * row order.
 */
#include "config/AbasFormularios.h"
#include "config/DeclaracaoCampos.h"

namespace pellurix {

namespace {
using namespace declaracao;

constexpr const char* kAbaAbaCheque = "Cheque";
constexpr const char* kGrupo = " Configurar cheque ";

// One printed item, with stored key and control name side by side for the flag, the column and the
// line. The keys are spelled out because they follow no common suffix: the numeric value uses
// "ValorNumerico" for its flag but "Numero" for its positions.
struct ItemCheque {
    const char* imprime;
    const char* caixa;
    const char* legenda;
    const char* coluna;
    const char* controleColuna;
    const char* linha;
    const char* controleLinha;
};

const ItemCheque kItens[] = {
    { "Cheque-I_ValorNumerico", "CBValorNumerico", "Valor Numérico ------------------->", "Cheque-C_Numero", "C_VrNumC",
        "Cheque-L_Numero", "C_VrNumL" },
    { "Cheque-I_ValorPorExtensoLin1", "CBValorPorExtensoLin1", "Valor por extenso- linha 1 --->", "Cheque-C_Extenso1",
        "C_VrExt1C", "Cheque-L_Extenso1", "C_VrExt1L" },
    { "Cheque-I_ValorPorExtensoLin2", "CBValorPorExtensoLin2", "Valor por extenso, linha 2 --->", "Cheque-C_Extenso2",
        "C_VrExt2C", "Cheque-L_Extenso2", "C_VrExt2L" },
    { "Cheque-I_Nominal", "CBNominal", "Nominal ------------------------------>", "Cheque-C_Nominal", "C_NominalC",
        "Cheque-L_Nominal", "C_NominalL" },
    { "Cheque-I_Local", "CBLocal", "Local ---------------------------------->", "Cheque-C_Local", "C_LocalChC",
        "Cheque-L_Local", "C_LocalChL" },
    { "Cheque-I_DataDia", "CBDataDia", "Data (Dia) --------------------------->", "Cheque-C_DataDia", "C_DataDiaChC",
        "Cheque-L_DataDia", "C_DataDiaChL" },
    { "Cheque-I_DataMes", "CBDataMes", "Data (Mes) -------------------------->", "Cheque-C_DataMesChC", "C_DataMesChC",
        "Cheque-L_DataMesChL", "C_DataMesChL" },
    { "Cheque-I_DataAno2Digitos", "CBDataAno2Digitos", "Data (Ano de dois dígitos) -->", "Cheque-C_DataAno2DigChC",
        "C_DataAno2DigChC", "Cheque-L_DataAno2DigChL", "C_DataAno2DigChL" },
    { "Cheque-I_DataAno4Digitos", "CBDataAno4Digitos", "Data (Ano de quatro dígitos)", "Cheque-C_DataAno4DigChC",
        "C_DataAno4DigChC", "Cheque-L_DataAno4DigChL", "C_DataAno4DigChL" },
};

// The lines are written in their own order: the place's line last.
const int kOrdemLinhas[] = { 0, 1, 2, 3, 5, 6, 7, 8, 4 };
} // namespace

QList<CampoConfig> Campos_Aba_Cheque()
{
    QList<CampoConfig> campos;
    for (const ItemCheque& i : kItens)
        campos << imprime(i.imprime, i.caixa, i.legenda, kAbaAbaCheque, kGrupo);
    for (const ItemCheque& i : kItens)
        campos << posicao(i.coluna, i.controleColuna, i.legenda, 1, kAbaAbaCheque, kGrupo);
    campos << texto("Cheque-T_Local", "C_LocalChTx", "Local (nome da cidade)", kAbaAbaCheque, 25, kGrupo);
    // Each number is an index into kItens, where 4 is the place. A row added to the table also
    // needs its index in kOrdemLinhas, or it gets a flag and a column but no line field.
    for (const int n : kOrdemLinhas) {
        CampoConfig linha = posicao(kItens[n].linha, kItens[n].controleLinha, kItens[n].legenda, 2, kAbaAbaCheque, kGrupo, "10");
        // Set before the field is appended, because the list keeps its own copy and a later change
        // to the local would not reach it.
        linha.limite = 2;
        campos << linha;
    }
    return campos;
}

} // namespace pellurix
