/* A fake of the Bematech library for the tests of the type-1 driver: every command is written to a
   journal with its arguments, and the answers (power, return code, status bytes, fiscal flags, the
   texts of the reading functions) are scripted through the FalsoEcf_ functions. Built by the test
   build only; the program never ships it. Compiled with SEM_GAVETA it lacks Bematech_FI_AcionaGaveta. */
#include "falso_comum.h"

static int ligada = 1;
static int ack = 6, st1 = 0, st2 = 0;
static int flags = 0;

static void reinicia_proprio(void)
{
    ligada = 1;
    ack = 6;
    st1 = 0;
    st2 = 0;
    flags = 0;
}

EXPORTA void FalsoEcf_Ligada(int resposta)
{
    ligada = resposta;
}
EXPORTA void FalsoEcf_Status(int a, int s1, int s2)
{
    ack = a;
    st1 = s1;
    st2 = s2;
}
EXPORTA void FalsoEcf_Flags(int f)
{
    flags = f;
}

/* ---- the library ---- */

EXPORTA int CHAMADA Bematech_FI_VerificaImpressoraLigada(void)
{
    return ligada;
}
EXPORTA int CHAMADA Bematech_FI_RetornoImpressora(int* a, int* s1, int* s2)
{
    *a = ack;
    *s1 = st1;
    *s2 = st2;
    return 1;
}
EXPORTA int CHAMADA Bematech_FI_FlagsFiscais(int* f)
{
    anota("Bematech_FI_FlagsFiscais", 0, 0);
    *f = flags;
    return retorno;
}
EXPORTA int CHAMADA Bematech_FI_VendeItem(char* codigo, char* descricao, char* aliquota, char* tipoQuantidade,
    char* quantidade, int casas, char* valor, char* tipoDesconto, char* desconto)
{
    size_t usado = strlen(diario);
    snprintf(diario + usado, sizeof diario - usado, "Bematech_FI_VendeItem(%s|%s|%s|%s|%s|%d|%s|%s|%s)\n", codigo,
        descricao, aliquota, tipoQuantidade, quantidade, casas, valor, tipoDesconto, desconto);
    return retorno;
}
EXPORTA int CHAMADA Bematech_FI_ProgramaAliquota(char* aliquota, int icms)
{
    char indicador[4];
    const char* args[2];
    snprintf(indicador, sizeof indicador, "%d", icms);
    args[0] = aliquota;
    args[1] = indicador;
    anota("Bematech_FI_ProgramaAliquota", 2, args);
    return retorno;
}

COMANDO(Bematech_FI_ResetaImpressora, 0, void)
COMANDO(Bematech_FI_AbrePortaSerial, 0, void)
COMANDO(Bematech_FI_FechaPortaSerial, 0, void)
COMANDO(Bematech_FI_AbreCupom, 1, char* a)
COMANDO(Bematech_FI_IniciaFechamentoCupom, 3, char* a, char* b, char* c)
COMANDO(Bematech_FI_EfetuaFormaPagamento, 2, char* a, char* b)
COMANDO(Bematech_FI_TerminaFechamentoCupom, 1, char* a)
COMANDO(Bematech_FI_CancelaCupom, 0, void)
COMANDO(Bematech_FI_LeituraX, 0, void)
COMANDO(Bematech_FI_ReducaoZ, 2, char* a, char* b)
COMANDO(Bematech_FI_LeituraMemoriaFiscalData, 2, char* a, char* b)
COMANDO(Bematech_FI_Sangria, 1, char* a)
COMANDO(Bematech_FI_Suprimento, 2, char* a, char* b)
COMANDO(Bematech_FI_EstornoFormasPagamento, 3, char* a, char* b, char* c)
#ifndef SEM_GAVETA
COMANDO(Bematech_FI_AcionaGaveta, 0, void)
#endif
COMANDO(Bematech_FI_ProgramaHorarioVerao, 0, void)
LEITURA(Bematech_FI_VerificaTruncamento)
COMANDO(Bematech_FI_ProgramaTruncamento, 0, void)
COMANDO(Bematech_FI_ProgramaArredondamento, 0, void)
COMANDO(Bematech_FI_ProgramaFormaPagamentoMFD, 2, char* a, char* b)
LEITURA(Bematech_FI_NumeroCupom)
LEITURA(Bematech_FI_NumeroReducoes)
LEITURA(Bematech_FI_NumeroSerie)
LEITURA(Bematech_FI_VendaBruta)
LEITURA(Bematech_FI_GrandeTotal)
COMANDO(Bematech_FI_AbreComprovanteNaoFiscalVinculado, 3, char* a, char* b, char* c)
COMANDO(Bematech_FI_UsaComprovanteNaoFiscalVinculado, 1, char* a)
COMANDO(Bematech_FI_FechaComprovanteNaoFiscalVinculado, 0, void)
COMANDO(Bematech_FI_RelatorioGerencial, 1, char* a)
COMANDO(Bematech_FI_FechaRelatorioGerencial, 0, void)
